#ifndef APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_ACTION_H_
#define APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_ACTION_H_

#include <QString>
#include <QWidgetAction>

#include <memory>

// Labels of the zoom steps, from "25%" to "500%"; index 6 is "100%".
extern const QString ZOOM_VALUE[16];

class ZoomActionPrivate;

// The zoom row of the window's menu: a caption, "+", the current step as a percentage, "-".
// The buttons move the step first and then tell the window, which asks the page to follow.
class ZoomAction : public QWidgetAction {
  Q_OBJECT

 public:
  explicit ZoomAction(QObject* parent = nullptr);
  ~ZoomAction() override;

  int GetZoomIndex() const;
  // Clamps into the table and shows the step; emits nothing.
  void SetZoomIndex(int index);

 signals:
  void zoomdIn(int index);
  void zoomdOut(int index);

 private:
  std::unique_ptr<ZoomActionPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_ACTION_H_
