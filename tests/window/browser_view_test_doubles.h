#ifndef TESTS_WINDOW_BROWSER_VIEW_TEST_DOUBLES_H_
#define TESTS_WINDOW_BROWSER_VIEW_TEST_DOUBLES_H_

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "applications/client/panora/window/browser_view_impl.h"
#include "applications/client/panora/settings/settings.h"
#include "tests/window/recording_context.h"

namespace test {

// A test with windows of its own on the recording context and the stored settings they start
// from.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.SetTheme(QStringLiteral("light"));
    settings.SetLanguage(QStringLiteral("en-US"));
    settings.SetZoomLevel(0);
  }

  BrowserViewImpl* newWindow() {
    windows_.push_back(std::make_unique<BrowserViewImpl>(&context_));
    BrowserViewImpl* view = windows_.back().get();
    context_.views.push_back(view);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    return view;
  }
  // Opens a tab and lets the engine report its page `id` created.
  void openTab(BrowserViewImpl* view, int id, const std::wstring& url = L"http://a.example/") {
    view->addTab(url);
    view->OnBrowserCreated(context_.browser(id));
  }
  static QTabBar* tabBar(BrowserViewImpl* view) {
    return view->findChild<QTabBar*>(QStringLiteral("browser_tab_bar"));
  }
  static QLineEdit* addressField(BrowserViewImpl* view) {
    return view->findChild<QLineEdit*>(QStringLiteral("address_edit"));
  }
  static int tabIndex(BrowserViewImpl* view, int id) { return view->getTabbarIndexByData(id); }
  // The colour in the middle of the icon of page `id`'s tab; empty when the tab is not there.
  static QString tabIconColour(BrowserViewImpl* view, int id) {
    const int index = tabIndex(view, id);
    if (index == -1) return QString();
    return tabBar(view)->tabIcon(index).pixmap(16, 16).toImage().pixelColor(8, 8).name();
  }

  RecordingContext context_;
  std::vector<std::unique_ptr<BrowserViewImpl>> windows_;
};

}  // namespace test

#endif  // TESTS_WINDOW_BROWSER_VIEW_TEST_DOUBLES_H_
