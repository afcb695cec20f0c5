#include "applications/client/panora/tabs/browser_tab_bar.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>

#include <algorithm>

namespace {

constexpr int kMaxTabWidth = 200;
// The window's width taken by the new-tab and window buttons, which the tabs share no part of.
constexpr int kTitleBarReserve = 160;
// Narrower tabs cannot show their icon, a little of their title and a close button side by
// side: the button would cover the icon and reach the tab's left half.
constexpr int kMinWidthWithCloseButton = 64;
// How far a tab may stray sideways past the strip before it is torn off.
constexpr int kTearOffMargin = 100;
// Set on a narrow tab's close button that appeared under the pointer: it ignores the mouse until
// the pointer has left it, so the clicks that brought its tab forward do not close it.
const char kWaitsForLeave[] = "waitsForLeave";

// Draws tab texts left-aligned and vertically centred.
class CustomTabStyle : public QProxyStyle {
 public:
  void drawItemText(QPainter* painter, const QRect& rect, int, const QPalette& palette,
                    bool enabled, const QString& text,
                    QPalette::ColorRole textRole) const override {
    painter->save();
    QStyle::drawItemText(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, palette, enabled, text,
                         textRole);
    painter->restore();
  }
};

}  // namespace

class BrowserTabBarPrivate {
 public:
  explicit BrowserTabBarPrivate(QWidget* window) : window(window) {}
  QPoint pressGlobalPosition;
  QPoint pressFrameTopLeft;
  QWidget* window;
};

BrowserTabBar::BrowserTabBar(QWidget* parent)
    : QTabBar(parent), d(std::make_unique<BrowserTabBarPrivate>(parent)) {
  setUsesScrollButtons(true);
  setDrawBase(false);
  setTabsClosable(true);
  setMovable(true);
  setDocumentMode(true);
  setExpanding(true);
  setAttribute(Qt::WA_StyledBackground);
  CustomTabStyle* tabStyle = new CustomTabStyle;
  tabStyle->setParent(this);
  setStyle(tabStyle);
  connect(this, &QTabBar::currentChanged, this, &BrowserTabBar::showCloseButtonsWhereRoomy);
}

BrowserTabBar::~BrowserTabBar() = default;

QSize BrowserTabBar::tabSizeHint(int index) const {
  int width = kMaxTabWidth;
  if (count() > 0 && d->window)
    width = std::min(kMaxTabWidth, (d->window->width() - kTitleBarReserve) / count());
  return QSize(width, QTabBar::tabSizeHint(index).height());
}

void BrowserTabBar::tabLayoutChange() {
  QTabBar::tabLayoutChange();
  showCloseButtonsWhereRoomy();
}

void BrowserTabBar::showCloseButtonsWhereRoomy() {
  const auto side = static_cast<ButtonPosition>(
      style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
  for (int i = 0; i < count(); ++i) {
    QWidget* button = tabButton(i, side);
    if (!button) continue;
    const bool roomy = tabRect(i).width() >= kMinWidthWithCloseButton;
    if (roomy) {
      button->setProperty(kWaitsForLeave, false);
    } else if (i == currentIndex() && button->isHidden()) {
      button->installEventFilter(this);
      button->setProperty(kWaitsForLeave,
                          button->geometry().contains(mapFromGlobal(QCursor::pos())));
    }
    button->setVisible(roomy || i == currentIndex());
  }
}

bool BrowserTabBar::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->property(kWaitsForLeave).toBool()) return QTabBar::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Leave:
      watched->setProperty(kWaitsForLeave, false);
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

QRect BrowserTabBar::tearOffRect() const {
  const QRect contents = contentsRect();
  const int h = height();
  return QRect(contents.left() - kTearOffMargin, contents.top() - h / 2,
               d->window->width() + 2 * kTearOffMargin, 2 * h);
}

void BrowserTabBar::mousePressEvent(QMouseEvent* event) {
  QTabBar::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && count() == 1 && d->window) {
    d->pressGlobalPosition = event->globalPos();
    d->pressFrameTopLeft = d->window->frameGeometry().topLeft();
  }
}

void BrowserTabBar::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && d->window) {
    if (count() == 1) {
      // The only tab stands for the window: dragging it moves the window, never the tab.
      if (d->window->isMaximized()) {
        event->ignore();
        return;
      }
      d->window->move(d->pressFrameTopLeft + (event->globalPos() - d->pressGlobalPosition));
      return;
    }
    const QPoint cursor = event->globalPos() - mapToGlobal(QPoint(0, 0));
    // A press selects its tab, so the current tab is the one being dragged.
    if (!tearOffRect().contains(cursor))
      emit draggedOut(currentIndex());
  }
  QTabBar::mouseMoveEvent(event);
}

void BrowserTabBar::mouseReleaseEvent(QMouseEvent* event) {
  QTabBar::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton)
    emit draggedRelease();
}

void BrowserTabBar::contextMenuEvent(QContextMenuEvent* event) {
  QWidget::contextMenuEvent(event);
}
