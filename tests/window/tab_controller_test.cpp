// A window's tabs without the window: pages asked for and bound when made, which tab comes
// forward (shown before the one it replaces is hidden), closing, and the window's end.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "applications/client/panora/window/embed_window.h"
#include "applications/client/panora/tabs/tab_controller.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "applications/client/panora/settings/translator.h"
#include "tests/support/wait.h"
#include "tests/window/recording_context.h"

namespace {

using Calls = std::vector<std::string>;

// Waits for the controller's own timers (the 10 ms close, the 100 ms deferred tab).

class TabControllerTest : public ::testing::Test {
 protected:
  TabControllerTest() {
    Translator::getInstance()->SetLanguage(QStringLiteral("en-US"));
    window.resize(800, 600);
    pageArea.resize(800, 500);
    pageArea.create();
  }

  void open(int id, const std::wstring& url = L"http://a.example/") {
    tabs.addTab(url);
    tabs.pageCreated(context.browser(id));
  }

  test::RecordingContext context;
  QWidget window;
  BrowserTabBar* strip = new BrowserTabBar(&window);
  EmbedWindow pageArea;
  TabController tabs{&context, &window, strip, &pageArea};
  // The page of every tab reported in front, in order.
  std::vector<int> shownPages;
  QMetaObject::Connection recordShown = QObject::connect(
      &tabs, &TabController::tabShown,
      [this](const TabRecord& tab) { shownPages.push_back(tab.page.browserId); });
};

TEST_F(TabControllerTest, BindsWaitingTabsAndShowsBeforeHiding) {
  tabs.addTab(L"http://one.example/");
  tabs.addTab(L"http://two.example/");
  tabs.addTab(L"http://three.example/");
  EXPECT_EQ(context.take(), (Calls{"NewPage http://one.example/", "NewPage http://two.example/",
                                   "NewPage http://three.example/"}));
  EXPECT_EQ(strip->count(), 0);

  for (int id : {1, 2, 3}) tabs.pageCreated(context.browser(id));
  EXPECT_EQ(context.take(), (Calls{"ShowPage 1", "ShowPage 2", "HidePage 1", "ShowPage 3",
                                   "HidePage 2"}));
  EXPECT_EQ(shownPages, (std::vector<int>{1, 2, 3}));
  // Each page made takes the address asked for in its turn.
  EXPECT_EQ(tabs.find(1)->page.url, L"http://one.example/");
  EXPECT_EQ(tabs.find(2)->page.url, L"http://two.example/");
  EXPECT_EQ(tabs.find(3)->page.url, L"http://three.example/");
  ASSERT_EQ(strip->count(), 3);
  EXPECT_EQ(strip->currentIndex(), tabs.indexOf(3));
  EXPECT_EQ(tabs.currentPage(), 3);
  EXPECT_EQ(strip->tabText(0), QStringLiteral("新标签页"));
  EXPECT_EQ(strip->tabButton(0, QTabBar::RightSide)->toolTip(), QStringLiteral("Close Tab"));

  // No page waits any more: a further creation report gets no tab here.
  tabs.pageCreated(context.browser(4));
  EXPECT_EQ(strip->count(), 3);
  EXPECT_TRUE(context.take().empty());
}

TEST_F(TabControllerTest, ClosingSelectsTheMostRecentlyActiveTabAndFinallyTheWindow) {
  // In front in the order 1, 2, 3, 2, 1: page 2 was in front last before page 1.
  for (int id : {1, 2, 3}) open(id);
  tabs.selectTab(tabs.indexOf(2));
  tabs.selectTab(tabs.indexOf(1));
  context.take();

  // Closing asks the page; the tab stays until the page is reported closed.
  tabs.closeTab(tabs.indexOf(1));
  EXPECT_EQ(context.take(), Calls{"ClosePage 1"});
  EXPECT_EQ(strip->count(), 3);

  tabs.pageClosed(context.browser(1));
  EXPECT_EQ(context.take(), Calls{"ShowPage 2"});
  EXPECT_EQ(strip->currentIndex(), tabs.indexOf(2));

  // A background tab goes without touching the current one.
  tabs.pageClosed(context.browser(3));
  EXPECT_TRUE(context.take().empty());
  EXPECT_EQ(strip->count(), 1);

  // A page this window does not hold changes nothing.
  tabs.pageClosed(context.browser(77));
  EXPECT_EQ(strip->count(), 1);

  tabs.pageClosed(context.browser(2));
  EXPECT_EQ(strip->count(), 0);
  EXPECT_TRUE(tabs.empty());
  EXPECT_EQ(tabs.currentPage(), std::nullopt);
  EXPECT_TRUE(context.closedViews.empty());
  ASSERT_TRUE(test::waitUntil([&] { return !context.closedViews.empty(); }));
  EXPECT_EQ(context.closedViews, std::vector<unsigned long>{window.winId()});
}

TEST_F(TabControllerTest, TabsMovedInTheStripKeepTheirPages) {
  for (int id : {1, 2, 3}) open(id);
  strip->moveTab(0, 2);
  EXPECT_EQ(tabs.indexOf(1), 2);
  EXPECT_EQ(tabs.indexOf(2), 0);
  std::vector<int> order;
  for (const TabRecord* tab : tabs.records()) order.push_back(tab->page.browserId);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
  context.take();
  tabs.closeTab(2);
  tabs.selectTab(0);
  EXPECT_EQ(context.take(), (Calls{"ClosePage 1", "ShowPage 2", "HidePage 3"}));
}

TEST_F(TabControllerTest, LoadWithoutTabOpensOneLater) {
  tabs.load(L"http://later.example/");
  EXPECT_TRUE(context.take().empty());
  ASSERT_TRUE(test::waitUntil([&] { return !context.calls.empty(); }));
  EXPECT_EQ(context.take(), Calls{"NewPage http://later.example/"});

  tabs.pageCreated(context.browser(5));
  context.take();
  tabs.load(L"http://now.example/");
  EXPECT_EQ(context.take(), Calls{"LoadURL 5 http://now.example/"});
}

}  // namespace
