/*
 * Filters every event of the application to steer keyboard input between the program's window and
 * its page views. A mouse press records whether it landed in a page view and, when the clicked
 * window is not the focused one, moves the X input focus into it if it is a page view or if a page
 * holds the keyboard now. Key events that later reach other windows are copied to the clicked
 * page, or its focus proxy, and swallowed. The X display connection is opened on first use and
 * closed with the router.
 */
#include "platform/qtwebengine/input_focus_router.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

#include <X11/Xlib.h>
// Xlib's event-type macros would rename Qt's key events.
#undef KeyPress
#undef KeyRelease

namespace vesk {
namespace {

// A window may vanish between the check and the call; that must not end the process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

InputFocusRouter::InputFocusRouter() {
  // Installed on the application object, so the filter sees the events of every object; without
  // one, nothing is routed.
  if (qApp) qApp->installEventFilter(this);
}

InputFocusRouter::~InputFocusRouter() {
  if (display_) XCloseDisplay(display_);
}

void InputFocusRouter::addPageView(QWidget* view) {
  // Destroyed views leave null pointers behind; they are dropped whenever a view is added, so the
  // list does not fill with dead entries.
  pageViews_.removeAll(nullptr);
  pageViews_.append(view);
}

void InputFocusRouter::focusPage(QWidget* view) {
  // With no focused window the program is in the background; a view whose window already has the
  // focus needs nothing.
  if (QGuiApplication::focusWindow() && view && view->windowHandle() != QGuiApplication::focusWindow())
    setInputFocus(view);
}

bool InputFocusRouter::isPageView(const QWidget* window) const {
  for (const QPointer<QWidget>& view : pageViews_) {
    if (view == window) return true;
  }
  return false;
}

bool InputFocusRouter::pageHoldsKeyboard() const {
  const QWindow* focused = QGuiApplication::focusWindow();
  for (const QPointer<QWidget>& view : pageViews_) {
    if (view && view->windowHandle() == focused) return true;
  }
  return false;
}

bool InputFocusRouter::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  QWidget* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    return forwardToClickedPage(widget, event);
  if (event->type() != QEvent::MouseButtonPress) return false;
  QWidget* window = widget->window();
  // Any press outside a page clears the clicked page, which stops key forwarding.
  clickedPage_ = isPageView(window) ? window : nullptr;
  if (!window->windowHandle() || window->windowHandle() == QGuiApplication::focusWindow())
    return false;
  if (isPageView(window) || pageHoldsKeyboard()) setInputFocus(window);
  return false;
}

bool InputFocusRouter::forwardToClickedPage(QWidget* receiver, QEvent* event) {
  // Dialogs and menus keep their own keys.
  if (!clickedPage_ || !clickedPage_->isVisible() || isPageView(receiver->window()) ||
      QApplication::activeModalWidget() || QApplication::activePopupWidget())
    return false;
  // The copy goes to the target and the original is swallowed by returning true.
  QWidget* target = clickedPage_->focusProxy() ? clickedPage_->focusProxy() : clickedPage_.data();
  QKeyEvent copy(*static_cast<QKeyEvent*>(event));
  QCoreApplication::sendEvent(target, &copy);
  return true;
}

void InputFocusRouter::setInputFocus(QWidget* window) {
  // A page never shown has no window of its view yet; asking for its id would make one.
  const Window target = static_cast<Window>(window->internalWinId());
  // A zero id means the view has no native window.
  if (!target) return;
  if (!display_) display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XWindowAttributes attributes;
  // A window that has gone makes the call fail and return zero; only a viewable window can take
  // the focus.
  if (XGetWindowAttributes(display_, target, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(display_, target, RevertToParent, CurrentTime);
  // Flushes the requests while the ignoring handler is still installed, so their errors reach it
  // and not the previous handler.
  XSync(display_, False);
  XSetErrorHandler(previous);
}

}  // namespace vesk
