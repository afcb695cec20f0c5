// A window's zoom without the window: the menu row against the host's own steps, what is stored,
// and the row's step for any level the host reports.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidgetAction>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "applications/client/panora/settings/settings.h"
#include "applications/client/panora/zoom/zoom_action.h"
#include "applications/client/panora/zoom/zoom_controller.h"
#include "platform/values/zoom_levels.h"
#include "tests/window/recording_context.h"

namespace {

using Calls = std::vector<std::string>;

class ZoomControllerTest : public ::testing::Test {
 protected:
  ZoomControllerTest() { settings.SetZoomLevel(0); }

  QWidget* row() { return static_cast<QWidgetAction*>(zoom.menuRow())->defaultWidget(); }
  QPushButton* button(const char* name) { return row()->findChild<QPushButton*>(name); }
  QString shown() { return row()->findChild<QLabel*>(QStringLiteral("label_zoom_scale"))->text(); }

  test::RecordingContext context;
  Settings settings;
  std::optional<int> currentPage;
  ZoomController zoom{&context, &settings, [this] { return currentPage; }};
};

TEST_F(ZoomControllerTest, RowFollowsThePageAndStoresItsSteps) {
  // Without a page the row moves alone and nothing is stored.
  zoom.refresh();
  button("btn_zoom_in")->click();
  EXPECT_EQ(shown(), QStringLiteral("110%"));
  EXPECT_TRUE(context.take().empty());
  EXPECT_EQ(Settings().GetZoomLevel(), 0.0);

  currentPage = 1;
  context.browser(1)->host->zoomLevel = -0.5;
  zoom.refresh();
  EXPECT_EQ(shown(), QStringLiteral("90%"));
  button("btn_zoom_in")->click();
  EXPECT_EQ(context.take(), Calls{"UpdateZoom 1 1"});
  EXPECT_EQ(Settings().GetZoomLevel(), 0.0);
  EXPECT_EQ(shown(), QStringLiteral("100%"));
}

TEST_F(ZoomControllerTest, RowShowsThePagesZoomAtEveryStepOfTheHost) {
  currentPage = 1;
  const double& level = context.browser(1)->host->zoomLevel;
  auto pagePercent = [&] {
    return QStringLiteral("%1%").arg(qRound(100 * vesk::zoomFactorFromLevel(level)));
  };

  // Down to 25 %, up to 500 %, down again: after each press and after reopening the menu the
  // row names the page's zoom, and the stored level gives the page's zoom at the next start.
  std::vector<QPushButton*> presses(6, button("btn_zoom_out"));
  presses.insert(presses.end(), 15, button("btn_zoom_in"));
  presses.insert(presses.end(), 15, button("btn_zoom_out"));
  zoom.refresh();
  for (size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE(i);
    presses[i]->click();
    EXPECT_EQ(shown(), pagePercent());
    zoom.refresh();
    EXPECT_EQ(shown(), pagePercent());
    EXPECT_NEAR(vesk::zoomFactorFromLevel(Settings().GetZoomLevel()),
                vesk::zoomFactorFromLevel(level), 1e-9);
  }
  EXPECT_EQ(shown(), QStringLiteral("25%"));
}

TEST(ZoomIndex, NamesTheNearestStepOfTheHostsZoom) {
  // Every preset factor of the host, as the level the host reports for it.
  const double presets[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.9, 1.0, 1.1,
                            1.25, 1.5,     1.75, 2.0,    2.5,  3.0, 4.0, 5.0};
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(zoomIndexForLevel(vesk::zoomLevelFromFactor(presets[index])), index)
        << ZOOM_VALUE[index].toStdString();
  }
  // Levels between the steps and beyond the ends.
  const std::pair<double, int> cases[] = {
      {0.2, 6}, {-0.2, 6}, {-0.6, 5}, {0.5, 7}, {-3.6, 2}, {-20, 0}, {12, 15}, {1e300, 15}, {-1e300, 0}};
  for (const auto& c : cases) EXPECT_EQ(zoomIndexForLevel(c.first), c.second) << c.first;
}

}  // namespace
