#ifndef PLATFORM_QTWEBENGINE_ENGINE_ENGINE_CONTEXT_H_
#define PLATFORM_QTWEBENGINE_ENGINE_ENGINE_CONTEXT_H_

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/cef_ref_ptr.h"
#include "platform/qtwebengine/pages/input_focus_router.h"

class CefClearCacheCallback;
class QWebEngineProfile;
struct CefSettings;

namespace vesk {

class ArchiveSchemeHandler;
class DialogRelay;
class ScriptBridge;

// The engine's state between CefInitialize and CefShutdown: the profile every page uses, the
// handler of the built-in pages and the page side with the program's extensions.
class EngineContext {
 public:
  // Null outside CefInitialize ... CefShutdown.
  static EngineContext* instance();
  static void start(const CefSettings& settings);
  static void stop();

  ~EngineContext();

  QWebEngineProfile* profile() const { return profile_; }
  // Views of live pages; whatever is left when the engine stops is destroyed before the profile.
  void adoptView(QWidget* view);
  InputFocusRouter& focusRouter() { return focusRouter_; }
  // Clears the HTTP cache, then tells `callback`.
  void clearCache(int type, CefRefPtr<CefClearCacheCallback> callback);

 private:
  explicit EngineContext(const CefSettings& settings);

  QWebEngineProfile* profile_;
  std::unique_ptr<ArchiveSchemeHandler> handler_;
  std::unique_ptr<ScriptBridge> bridge_;
  std::unique_ptr<DialogRelay> relay_;
  QList<QPointer<QWidget>> views_;
  InputFocusRouter focusRouter_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_ENGINE_CONTEXT_H_
