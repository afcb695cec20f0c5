#ifndef APPLICATIONS_CLIENT_PANORA_DIALOGS_POPUP_WIDGET_H_
#define APPLICATIONS_CLIENT_PANORA_DIALOGS_POPUP_WIDGET_H_

#include <QWidget>

namespace base {

// A frameless pop-up that closes itself when the pointer has left it shortly after a press.
class PopupWidget : public QWidget {
  Q_OBJECT

 public:
  // How long after a press the pointer's place decides.
  static constexpr int kPointerCheckDelayMs = 100;

  explicit PopupWidget(QWidget* parent = nullptr);

 public slots:
  void checkMousePosition();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace base

#endif  // APPLICATIONS_CLIENT_PANORA_DIALOGS_POPUP_WIDGET_H_
