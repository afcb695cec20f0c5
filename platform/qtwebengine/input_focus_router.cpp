#include "platform/qtwebengine/input_focus_router.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <X11/Xlib.h>

namespace vesk {
namespace {

// A window may vanish between the check and the call; that must not end the process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

InputFocusRouter::InputFocusRouter() {
  if (qApp) qApp->installEventFilter(this);
}

InputFocusRouter::~InputFocusRouter() {
  if (display_) XCloseDisplay(display_);
}

void InputFocusRouter::addPageView(QWidget* view) {
  pageViews_.removeAll(nullptr);
  pageViews_.append(view);
}

void InputFocusRouter::focusPage(QWidget* view) {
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
  if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
  QWidget* window = static_cast<QWidget*>(watched)->window();
  if (!window->windowHandle() || window->windowHandle() == QGuiApplication::focusWindow())
    return false;
  if (isPageView(window) || pageHoldsKeyboard()) setInputFocus(window);
  return false;
}

void InputFocusRouter::setInputFocus(QWidget* window) {
  if (!display_) display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  const Window target = static_cast<Window>(window->winId());
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, target, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(display_, target, RevertToParent, CurrentTime);
  XSync(display_, False);
  XSetErrorHandler(previous);
}

}  // namespace vesk
