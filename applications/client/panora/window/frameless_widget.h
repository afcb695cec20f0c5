#ifndef APPLICATIONS_CLIENT_PANORA_WINDOW_FRAMELESS_WIDGET_H_
#define APPLICATIONS_CLIENT_PANORA_WINDOW_FRAMELESS_WIDGET_H_

#include <QFlags>
#include <QPointF>
#include <QWidget>

#include <memory>

class FramelessWidgetPrivate;

// A top-level window without a system frame: moved by dragging its drag widget, resized by
// dragging any of its four edges.
class FramelessWidget : public QWidget {
  Q_OBJECT

 public:
  enum EdgeFlag { Left = 1, Right = 2, Top = 4, Bottom = 8 };
  Q_DECLARE_FLAGS(Edges, EdgeFlag)

  explicit FramelessWidget(QWidget* parent = nullptr);
  ~FramelessWidget() override;

  void setDragWidget(QWidget* widget);
  void setAdjustable(bool adjustable);

  // The edges a point in widget coordinates lies on.
  Edges detectEdge(const QPointF& pos) const;
  void updateCursor(Edges edges);
  // Sets the geometry for the pointer's whole travel since the press.
  void handleResize(const QPointF& globalPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<FramelessWidgetPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FramelessWidget::Edges)

#endif  // APPLICATIONS_CLIENT_PANORA_WINDOW_FRAMELESS_WIDGET_H_
