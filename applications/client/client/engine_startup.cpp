/*
 * Prepares the engine start from one language setting: ReadLanguage reads it from the client's
 * config.ini in the application data folder, MakeSettings puts it into the engine settings beside
 * a fixed user agent, and ConfigureFramework hands it to the framework along with command-line
 * switches and a navigation filter.
 */
#include "applications/client/client/engine_startup.h"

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

}  // namespace

std::string ReadLanguage() {
  base::files::IniFile settings(base::utils::GetAppDataDirector() + "/client/config.ini");
  std::string language;
  // A missing file or key yields kDefaultLanguage.
  settings.GetStringValueOrDefault("default", "language", &language, kDefaultLanguage);
  return language;
}

CefSettings MakeSettings(const std::string& language) {
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.user_agent = kUserAgent;
  // The same language serves as the interface locale and as the list sent in Accept-Language.
  settings.locale = language;
  settings.accept_language_list = language;
  // Engine logging is turned off entirely.
  settings.log_severity = LOGSEVERITY_DISABLE;
  // A positive frame count makes the engine capture stack traces of uncaught script exceptions.
  settings.uncaught_exception_stack_size = kUncaughtExceptionStackFrames;
  return settings;
}

void ConfigureFramework(const std::string& language,
                        std::function<bool(std::wstring)> navigationFilter) {
  vesk::QuvUtil::SetLocale(language);
  vesk::QuvUtil::AddToCommandLineSwitch("enable-media-stream");
  vesk::QuvUtil::AddToCommandLineSwitch("enable-experimental-web-platform-features");
  vesk::QuvUtil::AddToCommandLineSwitch("enable-usermedia-screen-capturing");
  // The filter is moved into the framework, which consults it before navigations.
  vesk::QuvUtil::SetBeforeNavUrlBlockFilter(std::move(navigationFilter));
}

}  // namespace engine_startup
