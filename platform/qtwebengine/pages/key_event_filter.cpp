/*
 * Events from the view serve only to attach this filter to each widget child as it is polished.
 * Key presses and releases from those children go to the browser, and focus arriving in one is
 * reported to it.
 */
#include "platform/qtwebengine/pages/key_event_filter.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/key_event_translation.h"
#include "platform/qtwebengine/pages/engine_browser.h"

namespace vesk {

KeyEventFilter::KeyEventFilter(EngineBrowser* browser, QObject* view)
    : QObject(view), browser_(browser), view_(view) {}

bool KeyEventFilter::eventFilter(QObject* watched, QEvent* event) {
  // Nothing from the view itself is filtered; its events all pass on.
  if (watched == view_) {
    // The engine's input widget arrives as a child once the page has a renderer.
    if (event->type() == QEvent::ChildPolished) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) child->installEventFilter(this);
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // The browser's answer becomes the filter's answer: true swallows the key before the child
      // sees it.
      return browser_->keyEvent(toCefKeyEvent(*static_cast<QKeyEvent*>(event)));
    case QEvent::FocusIn:
      browser_->gotFocus();
      return false;
    default:
      return false;
  }
}

}  // namespace vesk
