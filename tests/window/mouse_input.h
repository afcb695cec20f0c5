#ifndef TESTS_WINDOW_MOUSE_INPUT_H_
#define TESTS_WINDOW_MOUSE_INPUT_H_

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace test {

// Delivers one mouse event straight to a widget, with a real global position and the buttons
// held during a move, which QTest's helpers do not carry in Qt 5.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton) {
  QMouseEvent event(type, local, widget->window()->mapFromGlobal(widget->mapToGlobal(local)),
                    widget->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace test

#endif  // TESTS_WINDOW_MOUSE_INPUT_H_
