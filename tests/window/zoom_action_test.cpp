// The zoom row: its steps, their bounds, and SetZoomIndex's silent clamp.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "applications/client/panora/zoom/zoom_action.h"

namespace {

// Presses the buttons inside a ZoomAction's default widget, found by object name, and checks the
// index each press signals, the percentage label and how SetZoomIndex clamps. Each test gets a
// fresh action, which starts at index 6, shown as 100%.
class ZoomActionTest : public ::testing::Test {
 protected:
  QPushButton* button(const char* name) { return action.defaultWidget()->findChild<QPushButton*>(name); }
  QString shown() { return action.defaultWidget()->findChild<QLabel*>("label_zoom_scale")->text(); }

  ZoomAction action;
};

TEST_F(ZoomActionTest, PlusStepsUpTo500PercentThenDoesNothing) {
  EXPECT_EQ(shown(), "100%");
  QSignalSpy zoomedIn(&action, &ZoomAction::zoomdIn);
  for (int press = 0; press < 9; ++press)
    button("btn_zoom_in")->click();
  ASSERT_EQ(zoomedIn.count(), 9);
  // From index 6, nine presses reach the last index, 15, and each signal carries the index after
  // its step: 7 through 15.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(zoomedIn.at(i).at(0).toInt(), 7 + i);
  EXPECT_EQ(shown(), "500%");

  // At index 15, a further press neither emits nor moves.
  button("btn_zoom_in")->click();
  EXPECT_EQ(zoomedIn.count(), 9);
  EXPECT_EQ(action.GetZoomIndex(), 15);
}

TEST_F(ZoomActionTest, MinusStepsDownAndStopsAtTheFirstStep) {
  QSignalSpy zoomedOut(&action, &ZoomAction::zoomdOut);
  button("btn_zoom_out")->click();
  ASSERT_EQ(zoomedOut.count(), 1);
  // One step down from 6 emits 5, shown as 90%.
  EXPECT_EQ(zoomedOut.at(0).at(0).toInt(), 5);
  EXPECT_EQ(shown(), "90%");

  action.SetZoomIndex(0);
  // At index 0, the press emits nothing, so the count stays at one.
  button("btn_zoom_out")->click();
  EXPECT_EQ(zoomedOut.count(), 1);
  EXPECT_EQ(shown(), "25%");
}

TEST_F(ZoomActionTest, SetZoomIndexClampsAndEmitsNothing) {
  QSignalSpy zoomedIn(&action, &ZoomAction::zoomdIn);
  QSignalSpy zoomedOut(&action, &ZoomAction::zoomdOut);
  const struct {
    int index;
    int stored;
    const char* label;
  } cases[] = {{-3, 0, "25%"}, {16, 15, "500%"}, {9, 9, "150%"}, {7, 7, "110%"}};
  for (const auto& c : cases) {
    action.SetZoomIndex(c.index);
    EXPECT_EQ(action.GetZoomIndex(), c.stored) << c.index;
    EXPECT_EQ(shown(), c.label) << c.index;
  }
  EXPECT_EQ(zoomedIn.count() + zoomedOut.count(), 0);
}

}  // namespace
