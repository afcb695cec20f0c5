#ifndef PLATFORM_APPLICATION_ARGUMENTS_H_
#define PLATFORM_APPLICATION_ARGUMENTS_H_

#include <string>
#include <vector>

#include "platform/vesk_export.h"

struct CefMainArgs;
struct CefSettings;

namespace vesk {

// The engine's switches for `settings`, one argument each ("--name" or "--name=value"): those
// handed to the framework, then the locale, no sandbox and logging off as the settings ask.
std::vector<std::string> EngineSwitches(const CefSettings& settings);

// The arguments of the browser process's application object: the engine reads its switches from
// there, never from a text it would split. The program's own arguments followed by
// EngineSwitches(settings). Make it after the framework has its switches and locale, and keep it
// as long as the application object, which refers to it.
class VESK_EXPORT ApplicationArguments {
 public:
  ApplicationArguments(const CefMainArgs& args, const CefSettings& settings);
  ApplicationArguments(const ApplicationArguments&) = delete;
  ApplicationArguments& operator=(const ApplicationArguments&) = delete;

  int argc() const { return static_cast<int>(texts_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace vesk

#endif  // PLATFORM_APPLICATION_ARGUMENTS_H_
