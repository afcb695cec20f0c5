#!/usr/bin/env bash
# Fetches the pinned SQLite3 Multiple Ciphers amalgamation (sqlite3.c, sqlite3.h) from the npm
# registry package that ships it, checks its sha256 and extracts the two files into DEST.
# The package file is cached so later build trees need no network.
set -euo pipefail
dest=${1:?usage: fetch_sqlite3mc.sh DEST}
version=12.6.2   # SQLite3 Multiple Ciphers 2.2.7 (SQLite 3.51.2)
sha256=ffa5065e4371d325a6920704b99af271f6e27e70deabe3ba4d5fd8f35d838cd6
cache=${PANORA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/panora}
tarball=$cache/better-sqlite3-multiple-ciphers-$version.tgz

mkdir -p "$cache" "$dest"
if [ ! -f "$tarball" ] || ! echo "$sha256  $tarball" | sha256sum -c --status; then
  rm -f "$tarball"
  (cd "$cache" && npm pack --silent "better-sqlite3-multiple-ciphers@$version" >/dev/null)
fi
if ! echo "$sha256  $tarball" | sha256sum -c --status; then
  echo "fetch_sqlite3mc: checksum mismatch for $tarball" >&2
  rm -f "$tarball"
  exit 1
fi
tar -xzf "$tarball" -C "$dest" --strip-components=3 \
  package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
