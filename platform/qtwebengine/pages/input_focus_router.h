#ifndef PLATFORM_QTWEBENGINE_PAGES_INPUT_FOCUS_ROUTER_H_
#define PLATFORM_QTWEBENGINE_PAGES_INPUT_FOCUS_ROUTER_H_

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

struct _XDisplay;

namespace vesk {

// A page's native window lives inside the program's window, where the window manager never gives
// it the keyboard: typed keys would keep going to the program's window. The router moves the X
// input focus itself: into a page when it is clicked or focused, and back to the program's window
// when that is clicked while a page holds, or may be about to hold, the keyboard. Where a window
// manager takes the X focus back all the same, keys that reach the program's window after a click
// into a page, or after the program gave a page the keyboard, are handed to that page.
class InputFocusRouter : public QObject {
 public:
  InputFocusRouter();
  ~InputFocusRouter() override;
  InputFocusRouter(const InputFocusRouter&) = delete;
  InputFocusRouter& operator=(const InputFocusRouter&) = delete;

  void addPageView(QWidget* view);
  // Gives `view` the keyboard; the X focus moves only while the program has it, so a program in
  // the background keeps out.
  void focusPage(QWidget* view);
  // `view` lets go of the keyboard: keys reaching the program's window stay there.
  void releasePage(QWidget* view);
  // The user clicked into `view` last, or the program gave it the keyboard since.
  bool holdsKeyboard(const QWidget* view) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isPageView(const QWidget* window) const;
  bool forwardToKeyboardPage(QWidget* receiver, QEvent* event);
  // The page's native window lies inside `window`.
  bool holdsPage(const QWidget* window, const QWidget* page);
  bool openDisplay();
  bool pageHoldsKeyboard() const;
  void setInputFocus(QWidget* window);

  _XDisplay* display_ = nullptr;
  QList<QPointer<QWidget>> pageViews_;
  // The page last clicked or given the keyboard, until a click lands elsewhere or it lets go.
  QPointer<QWidget> keyboardPage_;
  // The X focus was asked for a page since the last press.
  bool pageFocusAsked_ = false;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_INPUT_FOCUS_ROUTER_H_
