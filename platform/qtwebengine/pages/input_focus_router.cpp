#include "platform/qtwebengine/pages/input_focus_router.h"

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
  if (!view) return;
  // The X focus may still end on the program's window (a click on a tab is finished by Qt and
  // the window manager after this): its keys are the page's, as after a click into the page.
  keyboardPage_ = view;
  const QWindow* focused = QGuiApplication::focusWindow();
  if (focused && view->windowHandle() != focused) {
    setInputFocus(view);
    pageFocusAsked_ = true;
  }
}

void InputFocusRouter::releasePage(QWidget* view) {
  if (keyboardPage_ == view) keyboardPage_ = nullptr;
}

bool InputFocusRouter::holdsKeyboard(const QWidget* view) const {
  return view && keyboardPage_ == view;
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
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    return forwardToKeyboardPage(widget, event);
  }
  if (event->type() != QEvent::MouseButtonPress) return false;
  QWidget* window = widget->window();
  // The X focus asked for a page before this press may reach Qt only after it, whatever Qt
  // counts as focused yet: the press takes the keyboard where the user clicked all the same.
  const bool pageMayHoldKeyboard = !isPageView(window) && (keyboardPage_ || pageFocusAsked_);
  pageFocusAsked_ = false;
  keyboardPage_ = isPageView(window) ? window : nullptr;
  if (!window->windowHandle()) return false;
  if (window->windowHandle() == QGuiApplication::focusWindow() && !pageMayHoldKeyboard)
    return false;
  if (isPageView(window) || pageHoldsKeyboard() || pageMayHoldKeyboard) setInputFocus(window);
  return false;
}

bool InputFocusRouter::forwardToKeyboardPage(QWidget* receiver, QEvent* event) {
  // Dialogs, menus and other windows keep their own keys.
  if (!keyboardPage_ || !keyboardPage_->isVisible() || isPageView(receiver->window()) ||
      QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
      !holdsPage(receiver->window(), keyboardPage_))
    return false;
  QWidget* target =
      keyboardPage_->focusProxy() ? keyboardPage_->focusProxy() : keyboardPage_.data();
  QKeyEvent copy(*static_cast<QKeyEvent*>(event));
  QCoreApplication::sendEvent(target, &copy);
  return true;
}

bool InputFocusRouter::holdsPage(const QWidget* window, const QWidget* page) {
  // The page hangs in the program's window through native windows Qt knows only by their ids:
  // asked of the X server.
  const Window outer = static_cast<Window>(window->internalWinId());
  Window step = static_cast<Window>(page->internalWinId());
  if (!outer || !step || !openDisplay()) return false;
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  Window root = 0;
  while (step && step != outer && step != root) {
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, step, &root, &parent, &children, &count)) parent = 0;
    if (children) XFree(children);
    step = parent;
  }
  XSetErrorHandler(previous);
  return step && step == outer;
}

bool InputFocusRouter::openDisplay() {
  if (!display_) display_ = XOpenDisplay(nullptr);
  return display_ != nullptr;
}

void InputFocusRouter::setInputFocus(QWidget* window) {
  // A page never shown has no window of its view yet; asking for its id would make one.
  const Window target = static_cast<Window>(window->internalWinId());
  if (!target) return;
  if (!openDisplay()) return;
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, target, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(display_, target, RevertToParent, CurrentTime);
  XSync(display_, False);
  XSetErrorHandler(previous);
}

}  // namespace vesk
