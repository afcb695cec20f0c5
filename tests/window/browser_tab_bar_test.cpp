// The tab strip: tab widths, moving a one-tab window, tearing a tab off, releases, no menu, close
// buttons in a crowded strip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "tests/window/mouse_input.h"

namespace {

// Re-exports the constructors and the protected tabSizeHint, so the width test can call them
// directly.
class ExposedTabBar : public BrowserTabBar {
 public:
  using BrowserTabBar::BrowserTabBar;
  using BrowserTabBar::tabSizeHint;
};

// The rows agree with 160 pixels held back from the window's width and the rest split evenly among
// the tabs, truncated and capped at 200. For example, (1000 − 160) / 5 = 168, (1000 − 160) / 7 =
// 120, (300 − 160) / 3 = 46, and (1000 − 160) / 4 = 210, which becomes 200.
TEST(BrowserTabBarWidth, TabsShareTheWindowWidthUpTo200) {
  const struct {
    int windowWidth;
    int tabs;
    int expected;
  } cases[] = {{1000, 4, 200}, {1000, 5, 168}, {1000, 7, 120}, {300, 3, 46}, {1000, 0, 200}};
  for (const auto& c : cases) {
    QWidget window;
    window.resize(c.windowWidth, 400);
    ExposedTabBar bar(&window);
    for (int i = 0; i < c.tabs; ++i)
      bar.addTab(QString("tab %1").arg(i));
    // tabSizeHint(0) is asked even for the row with no tabs, and must then give the 200 cap.
    EXPECT_EQ(bar.tabSizeHint(0).width(), c.expected) << c.windowWidth << " / " << c.tabs;
  }
  // Without a parent window there is no width to share, so the single tab gets the full 200.
  ExposedTabBar orphan;
  orphan.addTab("alone");
  EXPECT_EQ(orphan.tabSizeHint(0).width(), 200);
}

class BrowserTabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window sits at a known screen position, so its frame position can be compared after
    // drags.
    window.setGeometry(200, 200, 1000, 300);
    bar = new BrowserTabBar(&window);
    bar->setGeometry(40, 10, 700, 32);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void addTabs(int n) {
    for (int i = 0; i < n; ++i)
      bar->addTab(QString("tab %1").arg(i));
  }

  QPoint tabCentre(int index) const { return bar->tabRect(index).center(); }

  QWidget window;
  BrowserTabBar* bar = nullptr;
};

// With one tab, a press and move shifts the whole window by the pointer's offset, (40, 25), while
// the tab keeps its place in the bar. Once the window is maximised, the same drag leaves it where
// it is.
TEST_F(BrowserTabBarTest, DraggingTheOnlyTabMovesTheWindowUnlessMaximised) {
  addTabs(1);
  const QPoint start = window.frameGeometry().topLeft();
  test::sendMouse(bar, QEvent::MouseButtonPress, tabCentre(0));
  test::sendMouse(bar, QEvent::MouseMove, tabCentre(0) + QPoint(40, 25), Qt::NoButton);
  EXPECT_EQ(window.frameGeometry().topLeft(), start + QPoint(40, 25));
  EXPECT_EQ(bar->tabRect(0).center(), tabCentre(0));
  test::sendMouse(bar, QEvent::MouseButtonRelease, tabCentre(0), Qt::LeftButton, Qt::NoButton);

  window.setWindowState(Qt::WindowMaximized);
  const QPoint maximised = window.frameGeometry().topLeft();
  test::sendMouse(bar, QEvent::MouseButtonPress, tabCentre(0));
  test::sendMouse(bar, QEvent::MouseMove, tabCentre(0) + QPoint(40, 25), Qt::NoButton);
  EXPECT_EQ(window.frameGeometry().topLeft(), maximised);
}

// Each pair of rows sits on either side of one edge. The tab stays while the pointer is no more
// than 100 pixels left of the contents and less than the window's width plus 100 to the right.
// Vertically it stays from half a bar height above the top through the next 2h − 1 rows. One pixel
// further out emits draggedOut.
TEST_F(BrowserTabBarTest, TabLeavingTheTearOffRectangleIsDraggedOut) {
  addTabs(3);
  const int h = bar->height();
  const int w = window.width();
  const QRect c = bar->contentsRect();
  const struct {
    QPoint point;
    bool out;
  } cases[] = {
      {{c.left() - 100, 10}, false},      {{c.left() - 101, 10}, true},
      {{c.left() + w + 99, 10}, false},   {{c.left() + w + 100, 10}, true},
      {{20, c.top() - h / 2}, false},     {{20, c.top() - h / 2 - 1}, true},
      {{20, c.top() - h / 2 + 2 * h - 1}, false}, {{20, c.top() - h / 2 + 2 * h}, true},
  };
  for (const auto& k : cases) {
    // A new spy for each row, so the count belongs to this drag alone.
    QSignalSpy draggedOut(bar, &BrowserTabBar::draggedOut);
    test::sendMouse(bar, QEvent::MouseButtonPress, tabCentre(1));
    test::sendMouse(bar, QEvent::MouseMove, k.point, Qt::NoButton);
    ASSERT_EQ(draggedOut.count(), k.out ? 1 : 0) << k.point.x() << "," << k.point.y();
    // Releasing ends this drag, so the next row's press starts a fresh one.
    test::sendMouse(bar, QEvent::MouseButtonRelease, k.point, Qt::LeftButton, Qt::NoButton);
  }
}

// The emitted index comes from the press: pressing tab 2 and dragging 200 pixels down reports 2.
TEST_F(BrowserTabBarTest, TheDraggedOutIndexIsThePressedTab) {
  addTabs(3);
  QSignalSpy draggedOut(bar, &BrowserTabBar::draggedOut);
  test::sendMouse(bar, QEvent::MouseButtonPress, tabCentre(2));
  test::sendMouse(bar, QEvent::MouseMove, tabCentre(2) + QPoint(0, 200), Qt::NoButton);
  ASSERT_EQ(draggedOut.count(), 1);
  EXPECT_EQ(draggedOut.at(0).at(0).toInt(), 2);
}

// For a rebuilt bar with one tab and with three, a left click reports one draggedRelease and a
// right click reports none.
TEST_F(BrowserTabBarTest, EveryLeftReleaseIsReported) {
  for (int tabs : {1, 3}) {
    bar->setParent(nullptr);
    delete bar;
    bar = new BrowserTabBar(&window);
    bar->setGeometry(40, 10, 700, 32);
    // A child added to an already visible window stays hidden until it is shown.
    bar->show();
    addTabs(tabs);
    QSignalSpy released(bar, &BrowserTabBar::draggedRelease);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, tabCentre(0));
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, tabCentre(0));
    EXPECT_EQ(released.count(), 1) << tabs;
  }
}

// Scans the tab's left half, column by column, for the first pixel more than 80 grey levels darker
// than the background sampled near the tab's top-left. Text beginning under 30 pixels in, on a tab
// at least 150 wide, shows it starts at the left rather than in the middle.
TEST_F(BrowserTabBarTest, TabTextIsDrawnAtTheLeftOfItsTab) {
  addTabs(1);
  bar->setTabText(0, "WWWW");
  const QImage image = bar->grab().toImage();
  const QRect tab = bar->tabRect(0);
  ASSERT_GE(tab.width(), 150);
  const QRgb background = image.pixel(tab.left() + 2, tab.top() + 2);
  int firstInk = -1;
  for (int x = tab.left(); x < tab.left() + tab.width() / 2 && firstInk < 0; ++x) {
    for (int y = tab.top(); y <= tab.bottom(); ++y) {
      if (qGray(image.pixel(x, y)) + 80 < qGray(background)) {
        firstInk = x - tab.left();
        break;
      }
    }
  }
  EXPECT_GE(firstInk, 0) << "no text in the tab's left half";
  EXPECT_LT(firstInk, 30);
}

TEST_F(BrowserTabBarTest, RightClickOpensNoMenu) {
  addTabs(2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, tabCentre(0), bar->mapToGlobal(tabCentre(0)));
  QApplication::sendEvent(bar, &event);
  // The event stays unaccepted and no popup becomes active, so the bar opens no menu of its own.
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace

namespace {

// A strip laid out and styled as in a browser window 1440 pixels wide, with `tabs` tabs that have
// icons.
class TabStripInWindow {
 public:
  explicit TabStripInWindow(int tabs) {
    QFile sheet(":/resources/light.qss");
    // If the resource cannot be opened, the strip is simply left unstyled.
    if (sheet.open(QIODevice::ReadOnly)) window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    window.setGeometry(100, 100, 1440, 300);
    bar = new BrowserTabBar(&window);
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    for (int i = 0; i < tabs; ++i)
      bar->addTab(QIcon(icon), QString("tab %1").arg(i));
    // The bar is sized after the tabs with icons are added, so its height comes from their size
    // hint.
    bar->setGeometry(4, 4, 1280, bar->sizeHint().height());
    window.show();
  }

  // Clicks through the window as the pointer does, so a button over the point gets the click.
  void clickAt(const QPoint& inBar) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&window, inBar));
  }

  // Which tabs show their close button.
  QList<int> tabsWithCloseButton() const {
    QList<int> shown;
    for (int i = 0; i < bar->count(); ++i) {
      // A close button may sit on either side, depending on the style; the right side is tried
      // first.
      QWidget* button = bar->tabButton(i, QTabBar::RightSide);
      if (!button) button = bar->tabButton(i, QTabBar::LeftSide);
      if (button && button->isVisible()) shown.append(i);
    }
    return shown;
  }

  QWidget window;
  BrowserTabBar* bar = nullptr;
};

// Only tabs lying wholly inside the bar are clicked, and there must be at least 40 of them. Each
// is clicked at three points in its left half: near the edge, a quarter in, and just left of
// centre. Each click must select it without any close request.
TEST(CrowdedTabBar, AClickInTheLeftHalfOfEveryOtherVisibleTabSelectsIt) {
  TabStripInWindow strip(51);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip.window));
  QList<int> visible;
  for (int i = 0; i < strip.bar->count(); ++i) {
    if (strip.bar->rect().contains(strip.bar->tabRect(i))) visible.append(i);
  }
  ASSERT_GE(visible.size(), 40);
  // Each tab is clicked while another one is current; the last one, current at first, at the end.
  strip.bar->setCurrentIndex(visible.last());
  QSignalSpy closeRequests(strip.bar, &QTabBar::tabCloseRequested);
  for (int i : visible) {
    const QRect tab = strip.bar->tabRect(i);
    const int previous = strip.bar->currentIndex();
    // In this crowded strip, only the current tab shows its close button.
    EXPECT_EQ(strip.tabsWithCloseButton(), QList<int>{previous});
    for (int x : {tab.left() + 1, tab.left() + tab.width() / 4, tab.center().x() - 1}) {
      // Going back to the previous tab before each click makes every one of the three clicks a
      // switch.
      strip.bar->setCurrentIndex(previous);
      strip.clickAt(QPoint(x, tab.center().y()));
      ASSERT_EQ(closeRequests.count(), 0) << "a click at " << x << " in tab " << i << " closed it";
      EXPECT_EQ(strip.bar->currentIndex(), i) << x;
    }
  }
}

TEST(CrowdedTabBar, ClicksThatBringANarrowTabForwardNeverCloseIt) {
  TabStripInWindow strip(50);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip.window));
  strip.bar->setCurrentIndex(49);
  QSignalSpy closeRequests(strip.bar, &QTabBar::tabCloseRequested);
  const QRect tab = strip.bar->tabRect(10);
  ASSERT_LT(tab.width(), 40);
  const QPoint centre = tab.center();
  // The real cursor is moved over the tab and waited for, so the pointer the bar sees stands where
  // the clicks land.
  QCursor::setPos(strip.bar->mapToGlobal(centre));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == strip.bar->mapToGlobal(centre); }));
  strip.clickAt(centre);
  ASSERT_EQ(strip.bar->currentIndex(), 10);
  QWidget* button = strip.bar->tabButton(10, QTabBar::RightSide);
  // The tab is under 40 pixels wide, and once it is current its close button covers the point just
  // clicked.
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->geometry().contains(centre)) << "the button is not under the pointer";

  // Neither a further click nor a double-click on the button that just appeared under an unmoved
  // pointer may close the tab.
  strip.clickAt(centre);
  QTest::mouseDClick(strip.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     strip.bar->mapTo(&strip.window, centre));
  EXPECT_EQ(closeRequests.count(), 0);

  // Once the pointer has left it, the button closes its tab.
  QTest::mouseMove(strip.window.windowHandle(), strip.bar->mapTo(&strip.window, QPoint(2, 150)));
  QTest::mouseMove(strip.window.windowHandle(), strip.bar->mapTo(&strip.window, centre));
  strip.clickAt(centre);
  EXPECT_EQ(closeRequests.count(), 1);
}

// Six tabs each show a close button, while 40 show only the current one's. Removing tabs back down
// to six must restore all six buttons, so their visibility follows the tab count both ways.
TEST(CrowdedTabBar, RoomyTabsEachShowTheirCloseButton) {
  TabStripInWindow strip(6);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip.window));
  EXPECT_EQ(strip.tabsWithCloseButton(), (QList<int>{0, 1, 2, 3, 4, 5}));
  // Crowding the strip and thinning it out again.
  for (int i = 6; i < 40; ++i) strip.bar->addTab(QString("tab %1").arg(i));
  strip.bar->setCurrentIndex(3);
  EXPECT_EQ(strip.tabsWithCloseButton(), QList<int>{3});
  while (strip.bar->count() > 6) strip.bar->removeTab(strip.bar->count() - 1);
  EXPECT_EQ(strip.tabsWithCloseButton(), (QList<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
