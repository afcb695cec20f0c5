#ifndef APPLICATIONS_CLIENT_PANORA_TABS_BROWSER_TAB_BAR_H_
#define APPLICATIONS_CLIENT_PANORA_TABS_BROWSER_TAB_BAR_H_

#include <QTabBar>

#include <memory>

class BrowserTabBarPrivate;

// The tab strip of a browser window. Its only tab drags the whole window; a tab pulled away
// from a strip of several is reported with draggedOut().
class BrowserTabBar : public QTabBar {
  Q_OBJECT

 public:
  // The parent is the browser window, whose width shares out the tab widths.
  explicit BrowserTabBar(QWidget* parent = nullptr);
  ~BrowserTabBar() override;

 signals:
  void draggedOut(int index);
  void draggedRelease();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  QSize tabSizeHint(int index) const override;
  void tabLayoutChange() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The area a dragged tab may roam in this strip's coordinates before it is torn off.
  QRect tearOffRect() const;
  // In a crowded strip only the current tab shows its close button, so that a click on any
  // other tab selects it; a button that appears under the pointer acts only once the pointer has
  // left it, so a second click or a double click on a tab just brought forward keeps it.
  void showCloseButtonsWhereRoomy();

  std::unique_ptr<BrowserTabBarPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_TABS_BROWSER_TAB_BAR_H_
