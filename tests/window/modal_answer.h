#ifndef TESTS_WINDOW_MODAL_ANSWER_H_
#define TESTS_WINDOW_MODAL_ANSWER_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include "tests/support/test_environment.h"

namespace test {

// Window tests share one display: while Qt looks up the window under the pointer or moves the
// focus, another test's window may vanish, and X reports it gone. Nothing here is at fault.
inline void expectSharedDisplayRaces() {
  expectQtWarning(QStringLiteral("(TranslateCoords)"));
  expectQtWarning(QStringLiteral("(SetInputFocus)"));
}

// Answers the next modal dialog: from inside the dialog's own event loop it waits for the dialog
// to be on screen, as a user would see it, and hands it to `act`, once. A dialog still
// open five seconds after its answer fails the test and is closed, so a wrong answer cannot hang
// it. It stops when destroyed, so a dialog that never came cannot be answered in a later test.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      if (acted_) {
        timer_.stop();
        if (answered_ && answered_->isVisible()) {
          ADD_FAILURE() << "the dialog stayed open after its answer";
          answered_->close();
        }
        return;
      }
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
        return;
      acted_ = true;
      answered_ = dialog;
      timer_.start(5000);
      act_(dialog);
    });
    timer_.start();
  }

  bool acted() const { return acted_; }

 private:
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  QPointer<QWidget> answered_;
  bool acted_ = false;
};

}  // namespace test

#endif  // TESTS_WINDOW_MODAL_ANSWER_H_
