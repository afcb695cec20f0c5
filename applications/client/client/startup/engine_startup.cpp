/*
 * Reads the user's language from the settings file, checks it and turns it into the engine
 * settings and the host framework's configuration for the browser process, before the engine
 * starts. One checked tag from ReadLanguage feeds both MakeSettings and ConfigureFramework, so the
 * same text becomes the engine locale, the accept-language list and the framework locale. Nothing
 * here keeps state between calls.
 */
#include "applications/client/client/startup/engine_startup.h"

#include <iostream>
#include <utility>

#include "base/ini_file.h"
#include "base/file_util.h"
#include "platform/cef_settings.h"
#include "platform/quv_util.h"

namespace engine_startup {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Kestova/4.0.4240.221 Chrome/133.0.4240.198 Safari/537.36";
constexpr char kDefaultLanguage[] = "zh-CN";
constexpr int kUncaughtExceptionStackFrames = 10;

// Letters, digits and hyphens only ("zh-CN", "en-US"): the language becomes engine switches.
bool isPlainLanguageTag(const std::string& text) {
  // An empty tag is rejected too, so it also falls back to the default.
  if (text.empty()) return false;
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

std::string ReadLanguage() {
  const std::string path = base::utils::ConfigFilePath();
  base::files::IniFile settings(path);
  std::string language;
  settings.GetStringValueOrDefault("default", "language", &language, kDefaultLanguage);
  // For example "en_US" fails on the underscore and becomes "zh-CN" with a line on standard error,
  // while "en-US" passes unchanged.
  if (isPlainLanguageTag(language)) return language;
  std::cerr << path << ": the language \"" << language << "\" is not a language tag; using "
            << kDefaultLanguage << " instead.\n";
  return kDefaultLanguage;
}

CefSettings MakeSettings(const std::string& language) {
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.user_agent = kUserAgent;
  settings.locale = language;
  settings.accept_language_list = language;
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.uncaught_exception_stack_size = kUncaughtExceptionStackFrames;
  return settings;
}

void ConfigureFramework(const std::string& language,
                        std::function<bool(std::wstring)> navigationFilter) {
  vesk::QuvUtil::SetLocale(language);
  vesk::QuvUtil::AddToCommandLineSwitch("enable-media-stream");
  vesk::QuvUtil::AddToCommandLineSwitch("enable-experimental-web-platform-features");
  vesk::QuvUtil::AddToCommandLineSwitch("enable-usermedia-screen-capturing");
  vesk::QuvUtil::SetBeforeNavUrlBlockFilter(std::move(navigationFilter));
}

}  // namespace engine_startup
