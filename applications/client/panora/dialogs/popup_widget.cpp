#include "applications/client/panora/dialogs/popup_widget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>

namespace base {

PopupWidget::PopupWidget(QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

void PopupWidget::checkMousePosition() {
  if (!rect().contains(mapFromGlobal(QCursor::pos())))
    close();
}

void PopupWidget::mousePressEvent(QMouseEvent*) {
  // The press is not handed on: the base class would close the popup at once on a press
  // outside it, whereas here the pointer decides a moment later.
  QTimer::singleShot(kPointerCheckDelayMs, this, &PopupWidget::checkMousePosition);
}

}  // namespace base
