#ifndef PLATFORM_QTWEBENGINE_PAGES_KEY_EVENT_FILTER_H_
#define PLATFORM_QTWEBENGINE_PAGES_KEY_EVENT_FILTER_H_

#include <QObject>

namespace vesk {

class EngineBrowser;

// Watches the widgets the view puts inside itself (the engine's input widget among them) for
// keys and focus, and hands them to the browser.
class KeyEventFilter : public QObject {
  Q_OBJECT

 public:
  // Lives as long as `view`, which the browser outlives.
  KeyEventFilter(EngineBrowser* browser, QObject* view);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EngineBrowser* browser_;
  QObject* view_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_KEY_EVENT_FILTER_H_
