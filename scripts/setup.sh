#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Idempotent.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev
  qtbase5-dev libqt5svg5-dev qtwebengine5-dev libqt5webchannel5-dev qttranslations5-l10n
  libjsoncpp-dev libminizip-dev libicu-dev libx11-dev libssl-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth openbox x11-utils xdotool imagemagick zip unzip npm
  fonts-noto-cjk
)
missing=()
for p in "${packages[@]}"; do
  # npm may come with the machine's own Node.js rather than Debian's package.
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
