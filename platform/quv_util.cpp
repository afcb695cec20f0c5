/*
 * Stores the program's hooks and settings in the shared FrameworkState singleton. Each setter
 * replaces the earlier value, except switches, which accumulate in call order. The download
 * helpers compute names and paths without touching that state.
 */
#include "platform/quv_util.h"

#include <QStandardPaths>

#include "platform/framework/framework_state.h"

namespace vesk {

void QuvUtil::SetInjectV8Extention(std::function<void()> hook) {
  FrameworkState::instance().injectExtensions = std::move(hook);
}

void QuvUtil::SetReleaseV8Extention(std::function<void()> hook) {
  FrameworkState::instance().releaseExtensions = std::move(hook);
}

void QuvUtil::SetLocale(std::string locale) {
  FrameworkState::instance().locale = std::move(locale);
}

void QuvUtil::AddToCommandLineSwitch(std::string commandSwitch) {
  FrameworkState::instance().switches.push_back(std::move(commandSwitch));
}

void QuvUtil::SetBeforeNavUrlBlockFilter(std::function<bool(std::wstring)> filter) {
  FrameworkState::instance().navigationFilter = std::move(filter);
}

std::string QuvUtil::PartialDownloadPath(const std::string& fullPath) {
  // Only appends the suffix, so "/tmp/a.zip" gives "/tmp/a.zip.download".
  return fullPath + ".download";
}

std::string QuvUtil::EarlyDownloadFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
}

bool QuvUtil::IsEarlyDownloadFile(const std::string& name) {
  static const std::string prefix = ".org.chromium.Chromium.";
  // Requires exactly six characters after the prefix: the prefix plus "AbC123" matches, while the
  // prefix plus five or seven characters does not.
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

void QuvUtil::SetRenderProcessMessageReceived(RenderProcessMessageReceived hook) {
  FrameworkState::instance().renderProcessMessageReceived = std::move(hook);
}

}  // namespace vesk
