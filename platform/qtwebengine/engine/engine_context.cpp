#include "platform/qtwebengine/engine/engine_context.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "platform/cef_browser.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/cef_frame.h"
#include "platform/cef_process_message.h"
#include "platform/cef_settings.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/main_thread_queue.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/dialogs/dialog_relay.h"
#include "platform/qtwebengine/archive_scheme/archive_scheme_handler.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/qtwebengine/scripting/script_bridge.h"

namespace vesk {
namespace {

std::unique_ptr<EngineContext>& current() {
  static std::unique_ptr<EngineContext> context;
  return context;
}

}  // namespace

EngineContext* EngineContext::instance() { return current().get(); }

void EngineContext::start(const CefSettings& settings) {
  if (!current()) current().reset(new EngineContext(settings));
}

void EngineContext::stop() { current().reset(); }

EngineContext::EngineContext(const CefSettings& settings)
    : handler_(new ArchiveSchemeHandler) {
  const QString cachePath = toQString(settings.cache_path);
  // Without a cache path the profile keeps everything in memory, as the engine does.
  if (cachePath.isEmpty()) {
    profile_ = new QWebEngineProfile;
  } else {
    profile_ = new QWebEngineProfile(QStringLiteral("vesk"));
    profile_->setPersistentStoragePath(cachePath);
    profile_->setCachePath(cachePath + QStringLiteral("/Cache"));
  }
  if (!settings.user_agent.empty())
    profile_->setHttpUserAgent(toQString(settings.user_agent));
  if (!settings.accept_language_list.empty())
    profile_->setHttpAcceptLanguage(
        toQString(settings.accept_language_list));
  profile_->installUrlSchemeHandler(kInternalScheme, handler_.get());
  // A page's script opens a new page only on the user's click or key, as in the engine's own
  // pop-up rule: a loop of window.open would otherwise bury the window under tabs.
  profile_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  bridge_.reset(new ScriptBridge(profile_));
  relay_.reset(new DialogRelay(profile_));
  // The page side's receiver is whatever the program's register hook installs.
  ProcessMessageRouter::setReceiver(
      PID_RENDERER, [](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       cef_process_id_t source, CefRefPtr<CefProcessMessage> message) {
        const auto& hook = FrameworkState::instance().renderProcessMessageReceived;
        if (hook) hook(browser, frame, source, message);
      });
  if (FrameworkState::instance().injectExtensions) FrameworkState::instance().injectExtensions();
}

EngineContext::~EngineContext() {
  for (const QPointer<QWidget>& view : views_) delete view.data();
  if (FrameworkState::instance().releaseExtensions) FrameworkState::instance().releaseExtensions();
  ProcessMessageRouter::setReceiver(PID_RENDERER, nullptr);
  relay_.reset();
  bridge_.reset();
  // Pages closed just before may still wait for their deferred deletion; the profile must
  // outlive them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete profile_;
}

void EngineContext::adoptView(QWidget* view) {
  views_.removeAll(nullptr);
  views_.append(view);
  focusRouter_.addPageView(view);
}

void EngineContext::clearCache(int, CefRefPtr<CefClearCacheCallback> callback) {
  profile_->clearHttpCache();
  if (callback) postToMainThread([callback] { callback->OnFinished(); });
}

}  // namespace vesk
