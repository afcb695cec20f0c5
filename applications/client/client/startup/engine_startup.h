#ifndef APPLICATIONS_CLIENT_CLIENT_STARTUP_ENGINE_STARTUP_H_
#define APPLICATIONS_CLIENT_CLIENT_STARTUP_ENGINE_STARTUP_H_

#include <functional>
#include <string>

struct CefSettings;

// The browser process's preparation of the engine, before it is initialised.
namespace engine_startup {

// The user's `language` from the settings file (section "default"); "zh-CN" when the file, the
// section or the key is missing, and, with a line on standard error, when the text is not a plain
// language tag (letters, digits and hyphens).
std::string ReadLanguage();

// Engine settings: no sandbox, our user agent, `language` as locale and accept-language list,
// engine logging off, a 10-frame stack for uncaught exceptions; all else the engine's defaults.
CefSettings MakeSettings(const std::string& language);

// Hands the host framework its locale, the engine switches the pages need and the navigation
// filter.
void ConfigureFramework(const std::string& language,
                        std::function<bool(std::wstring)> navigationFilter);

}  // namespace engine_startup

#endif  // APPLICATIONS_CLIENT_CLIENT_STARTUP_ENGINE_STARTUP_H_
