/*
 * Builds the argument list the engine is started with: the program's own argv followed by switches
 * derived from CefSettings and FrameworkState, kept as owned strings with a C-style pointer array
 * over them.
 */
#include "platform/application_arguments.h"

#include "platform/cef_main_args.h"
#include "platform/cef_settings.h"
#include "platform/framework/framework_state.h"

namespace vesk {

std::vector<std::string> EngineSwitches(const CefSettings& settings) {
  std::vector<std::string> switches;
  for (const std::string& commandSwitch : FrameworkState::instance().switches)
    switches.push_back("--" + commandSwitch);
  std::string locale = settings.locale.ToString();
  // An empty settings locale falls back to the framework's locale; if both are empty no --lang
  // switch is added.
  if (locale.empty()) locale = FrameworkState::instance().locale;
  if (!locale.empty()) switches.push_back("--lang=" + locale);
  if (settings.no_sandbox) switches.push_back("--no-sandbox");
  if (settings.log_severity == LOGSEVERITY_DISABLE) {
    switches.push_back("--disable-logging");
    switches.push_back("--log-level=3");
  }
  return switches;
}

ApplicationArguments::ApplicationArguments(const CefMainArgs& args, const CefSettings& settings)
    : texts_(args.argv, args.argv + args.argc) {
  for (std::string& commandSwitch : EngineSwitches(settings))
    texts_.push_back(std::move(commandSwitch));
  // Pointers are taken only after every string is appended, because a later push_back could move
  // the strings and leave earlier pointers dangling; the trailing nullptr keeps argv[argc] null,
  // e.g. {"app", "--no-sandbox", nullptr}.
  for (std::string& text : texts_) pointers_.push_back(&text[0]);
  pointers_.push_back(nullptr);
}

}  // namespace vesk
