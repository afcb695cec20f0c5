#ifndef PLATFORM_QTWEBENGINE_INPUT_FOCUS_ROUTER_H_
#define PLATFORM_QTWEBENGINE_INPUT_FOCUS_ROUTER_H_

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

struct _XDisplay;

namespace vesk {

// A page's native window lives inside the program's window, where the window manager never gives
// it the keyboard: typed keys would keep going to the program's window. The router moves the X
// input focus itself: into a page when it is clicked or focused, and back to the program's window
// when that is clicked while a page holds the keyboard. Where a window manager takes the X focus
// back all the same, keys that reach the program's window after a click into a page are handed
// to that page.
class InputFocusRouter : public QObject {
 public:
  InputFocusRouter();
  ~InputFocusRouter() override;
  InputFocusRouter(const InputFocusRouter&) = delete;
  InputFocusRouter& operator=(const InputFocusRouter&) = delete;

  void addPageView(QWidget* view);
  // Gives `view` the keyboard while the program has it; a program in the background keeps out.
  void focusPage(QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isPageView(const QWidget* window) const;
  bool forwardToClickedPage(QWidget* receiver, QEvent* event);
  bool pageHoldsKeyboard() const;
  void setInputFocus(QWidget* window);

  _XDisplay* display_ = nullptr;
  QList<QPointer<QWidget>> pageViews_;
  // The page last clicked, until a click lands elsewhere.
  QPointer<QWidget> clickedPage_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_INPUT_FOCUS_ROUTER_H_
