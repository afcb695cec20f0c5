// Moving and resizing a window without a system frame; the popup that closes when left.
#include <gtest/gtest.h>

#include <QCursor>
#include <QEventLoop>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "applications/client/panora/window/frameless_widget.h"
#include "applications/client/panora/dialogs/popup_widget.h"
#include "tests/window/mouse_input.h"

namespace {

using Edges = FramelessWidget::Edges;

// The window sits at (100,100) and is 400×300. The title bar covers window rows 10 to 49, and the
// button lies inside it from (300,15) to (329,44), as a child of the drag widget.
class FramelessWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setGeometry(100, 100, 400, 300);
    titleBar = new QFrame(&window);
    titleBar->setGeometry(0, 10, 400, 40);
    button = new QPushButton(titleBar);
    button->setGeometry(300, 5, 30, 30);
    window.setDragWidget(titleBar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // A left press at a window point, a held move by the given travel, and the release.
  void drag(const QPoint& from, const QPoint& travel, Qt::MouseButton button = Qt::LeftButton) {
    // The move always reports the left button held, so a right-button drag differs only in the
    // button of its press and release.
    test::sendMouse(&window, QEvent::MouseButtonPress, from, button, button);
    test::sendMouse(&window, QEvent::MouseMove, from + travel, Qt::NoButton, Qt::LeftButton);
    test::sendMouse(&window, QEvent::MouseButtonRelease, from + travel, button, Qt::NoButton);
  }

  FramelessWidget window;
  QFrame* titleBar = nullptr;
  QPushButton* button = nullptr;
};

// For 400×300, the left and top bands are 0 to 2, and the right and bottom bands are 398–399 and
// 298–299. Since 2.5 lands outside, the left band ends at 2 inclusive rather than below 3.
TEST_F(FramelessWidgetTest, EdgesAreThreeColumnsOnTheLeftAndTopButTwoOnTheRightAndBottom) {
  const struct {
    QPointF pos;
    Edges edges;
  } cases[] = {
      {{2, 150}, FramelessWidget::Left},  {{3, 150}, Edges()},
      {{397, 150}, Edges()},              {{398, 150}, FramelessWidget::Right},
      {{150, 2}, FramelessWidget::Top},   {{150, 297}, Edges()},
      {{150, 298}, FramelessWidget::Bottom},
      {{0, 0}, FramelessWidget::Left | FramelessWidget::Top},
      {{399, 299}, FramelessWidget::Right | FramelessWidget::Bottom},
      {{2.5, 150}, Edges()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(window.detectEdge(c.pos), c.edges) << c.pos.x() << "," << c.pos.y();
}

TEST_F(FramelessWidgetTest, HoveringSetsTheCursorOfTheEdgesUnlessNotAdjustable) {
  const struct {
    QPoint pos;
    Qt::CursorShape adjustable;
    Qt::CursorShape fixed;
  } cases[] = {
      {{2, 2}, Qt::SizeFDiagCursor, Qt::WaitCursor},   {{398, 298}, Qt::SizeFDiagCursor, Qt::WaitCursor},
      {{398, 2}, Qt::SizeBDiagCursor, Qt::WaitCursor}, {{2, 298}, Qt::SizeBDiagCursor, Qt::WaitCursor},
      {{2, 150}, Qt::SizeHorCursor, Qt::WaitCursor},   {{398, 150}, Qt::SizeHorCursor, Qt::WaitCursor},
      {{150, 298}, Qt::SizeVerCursor, Qt::WaitCursor}, {{150, 150}, Qt::ArrowCursor, Qt::ArrowCursor},
  };
  for (bool adjustable : {true, false}) {
    window.setAdjustable(adjustable);
    for (const auto& c : cases) {
      // Resetting to the wait cursor before each move makes an untouched cursor visible: when not
      // adjustable, edge hovers leave it alone while the interior still sets the arrow.
      window.setCursor(Qt::WaitCursor);
      test::sendMouse(&window, QEvent::MouseMove, c.pos, Qt::NoButton, Qt::NoButton);
      EXPECT_EQ(window.cursor().shape(), adjustable ? c.adjustable : c.fixed)
          << adjustable << " " << c.pos.x() << "," << c.pos.y();
    }
  }
}

TEST_F(FramelessWidgetTest, EdgeDragsResizeFromThePressGeometryHoldingTheMinimum) {
  const struct {
    const char* name;
    QPoint press;
    QPoint travel;
    QRect expected;
  } cases[] = {
      {"bottom-right corner", {398, 298}, {50, 30}, {100, 100, 450, 330}},
      {"top-left corner", {1, 1}, {-20, -10}, {80, 90, 420, 310}},
      {"top-left corner past the minimum", {1, 1}, {1000, 1000}, {400, 300, 100, 100}},
      {"left edge far right", {1, 150}, {1000, 0}, {400, 100, 100, 300}},
      {"right edge far left", {398, 150}, {-1000, 0}, {100, 100, 100, 300}},
      {"top edge far down", {150, 0}, {0, 900}, {100, 300, 400, 100}},
      {"right edge, one column in", {397, 150}, {50, 0}, {100, 100, 400, 300}},
  };
  // Every case starts from the same geometry, and the edge opposite the drag stays put down to a
  // 100×100 minimum. Moving the top-left corner 1000 each way gives a width of 100 against the
  // right edge at 500, so x = 400, and likewise y = 300. A press at x 397 is neither an edge nor
  // on the title bar, so nothing changes.
  for (const auto& c : cases) {
    window.setGeometry(100, 100, 400, 300);
    drag(c.press, c.travel);
    EXPECT_EQ(window.geometry(), c.expected) << c.name;
  }
}

TEST_F(FramelessWidgetTest, EdgeCursorsOffStillResize) {
  // Turning adjustable off changes only the cursors: the right edge still resizes, 400 + 25 = 425.
  window.setAdjustable(false);
  drag({398, 150}, {25, 0});
  EXPECT_EQ(window.width(), 425);
}

TEST_F(FramelessWidgetTest, ResizeFollowsTheTotalTravelNotTheSumOfSteps) {
  test::sendMouse(&window, QEvent::MouseButtonPress, {398, 150});
  for (int x : {420, 450, 430})
    test::sendMouse(&window, QEvent::MouseMove, {x, 150}, Qt::NoButton, Qt::LeftButton);
  // The width is 400 plus the travel from 398 to the last move at 430, which is 32. Adding each
  // move's offset from the press to the current size would instead give 400 + 22 + 52 + 32 = 506.
  EXPECT_EQ(window.width(), 400 + 32);
}

TEST_F(FramelessWidgetTest, OnlyThePressOnTheDragWidgetsOwnAreaMovesTheWindow) {
  const QPoint start = window.pos();
  // Over the button: it is a child of the drag widget, so the window stays.
  drag(button->geometry().center() + titleBar->pos(), {30, 40});
  EXPECT_EQ(window.pos(), start);
  // Below the title bar.
  drag({150, 150}, {30, 40});
  EXPECT_EQ(window.pos(), start);
  // A right-button press on the title bar.
  drag({150, 20}, {30, 40}, Qt::RightButton);
  EXPECT_EQ(window.pos(), start);

  // A left press at (150,20) lies within title-bar rows 10 to 49, so the window moves by the
  // travel exactly and keeps its size.
  drag({150, 20}, {30, 40});
  EXPECT_EQ(window.pos(), start + QPoint(30, 40));
  EXPECT_EQ(window.size(), QSize(400, 300));
}

TEST_F(FramelessWidgetTest, RightPressOnAnEdgeStartsNoResize) {
  drag({398, 150}, {50, 0}, Qt::RightButton);
  EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 300));
}

class PopupTest : public ::testing::TestWithParam<bool> {};

TEST_P(PopupTest, ClosesOnlyWhenThePointerHasLeftShortlyAfterAPress) {
  const bool leave = GetParam();
  base::PopupWidget popup;
  popup.setGeometry(500, 500, 120, 80);
  // The pointer starts inside the popup's (500,500)–(620,580) area, so only the parametrised move
  // takes it out.
  QCursor::setPos(560, 540);
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));

  test::sendMouse(&popup, QEvent::MouseButtonPress, {60, 40});
  // Timers started after the press fire in the order of their delays with the popup's check:
  // one halfway there, one together with it, but after it.
  const int checkDelay = base::PopupWidget::kPointerCheckDelayMs;
  bool visibleHalfway = false;
  QEventLoop afterCheck;
  QTimer::singleShot(checkDelay / 2, &afterCheck, [&] { visibleHalfway = popup.isVisible(); });
  // This quit timer has the same delay as the popup's check and is started after it, so the loop
  // ends just after the check has run.
  QTimer::singleShot(checkDelay, &afterCheck, &QEventLoop::quit);
  if (leave)
    QCursor::setPos(900, 900);
  afterCheck.exec();
  EXPECT_TRUE(visibleHalfway) << "closed before the check";
  EXPECT_EQ(popup.isVisible(), !leave);
}

// Runs once with the pointer staying (false) and once with it leaving (true).
INSTANTIATE_TEST_SUITE_P(PointerLeavesOrStays, PopupTest, ::testing::Bool());

}  // namespace
