#ifndef PLATFORM_FRAMEWORK_FRAMEWORK_STATE_H_
#define PLATFORM_FRAMEWORK_FRAMEWORK_STATE_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/quv_util.h"
#include "platform/archive/resource_archive.h"

namespace vesk {

// What the program handed the framework: hooks, switches, locale, the navigation filter and the
// archives served under "chrome://". One per process, used on the main thread only.
struct FrameworkState {
  static FrameworkState& instance();

  std::function<void()> injectExtensions;
  std::function<void()> releaseExtensions;
  QuvUtil::RenderProcessMessageReceived renderProcessMessageReceived;
  std::string locale;
  std::vector<std::string> switches;
  std::function<bool(std::wstring)> navigationFilter;
  // By page host ("settings").
  std::map<std::string, std::shared_ptr<const ResourceArchive>> archives;
};

}  // namespace vesk

#endif  // PLATFORM_FRAMEWORK_FRAMEWORK_STATE_H_
