// The browser window against a recording browser context: its build, tabs and their order,
// moves between windows, the page events and the services the program asks of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidgetAction>
#include <QWindow>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "applications/client/panora/window/browser_view_impl.h"
#include "applications/client/panora/settings/settings.h"
#include "applications/client/panora/settings/settings_items_json.h"
#include "base/deployment_settings.h"
#include "tests/fakes/fake_navigation_entry.h"
#include "tests/fakes/fake_ssl_status.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait.h"
#include "tests/window/config_file.h"
#include "tests/window/browser_view_test_doubles.h"

namespace {

using Calls = std::vector<std::string>;

// Waits for the window's own timers (the 10 ms close, the 100 ms deferred tab).

using BrowserWindowTest = test::WindowFixture;

TEST_F(BrowserWindowTest, BuildsItsGeometryWidgetsAndMenu) {
  BrowserViewImpl* view = newWindow();
  // The three window rectangles in this file each leave equal margins on a 1920 by 1080 screen:
  // 240 + 1440 + 240 across and 135 + 810 + 135 down here, and 760 + 400 + 760 across for the
  // sign-in and compact sizes in WindowStatesAndBlockedNavigation.
  EXPECT_EQ(view->geometry(), QRect(240, 135, 1440, 810));
  EXPECT_EQ(view->objectName(), QStringLiteral("browser_view"));
  EXPECT_EQ(view->getBrowserContext(), &context_);

  const std::pair<const char*, const char*> buttons[] = {
      {"newtab_button", "New tab"},        {"minimize_button", "Minimize"},
      {"maximize_button", "Maximize"},     {"close_button", "Close"},
      {"back_button", "Go back"},          {"forward_button", "Go forward"},
      {"reload_button", "Reload"},         {"home_button", "Home page"},
      {"download_button", "Downloads"},    {"theme_button", "Switch themes"},
      {"menu_button", "Customize and control"}};
  // Each button is looked up by object name, must carry its tool tip and shows no text, so the
  // tool tip is the only label the test can check.
  for (const auto& b : buttons) {
    auto* button = view->findChild<QPushButton*>(QString::fromLatin1(b.first));
    ASSERT_NE(button, nullptr) << b.first;
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.second)) << b.first;
    EXPECT_TRUE(button->text().isEmpty());
  }
  for (const char* name : {"title_bar", "tool_bar", "browser_tab_bar", "address_edit"})
    EXPECT_NE(view->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

  QMenu* menu = view->findChild<QPushButton*>(QStringLiteral("menu_button"))->menu();
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  // Separators are written as "-" and other entries as text followed by the shortcut, so the list
  // below fixes both the order and the shortcuts in one comparison.
  for (QAction* action : menu->actions())
    entries << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + action->shortcut().toString());
  // The empty entry between two separators is an action with neither text nor shortcut; "Open a
  // new tab" and "Exit" are the only entries with shortcuts.
  EXPECT_EQ(entries, (QStringList{"Open a new tabCtrl+T", "Print", "-", "", "-", "Downloads",
                                  "Clear cache", "-", "Settings", "About", "-", "ExitCtrl+Q"}));
}

// No tab is opened, so clearing the cache must not depend on a current page.
TEST_F(BrowserWindowTest, CacheClearingKeepsOneCallbackAndNeedsNoTab) {
  BrowserViewImpl* view = newWindow();
  QMenu* menu = view->findChild<QPushButton*>(QStringLiteral("menu_button"))->menu();
  QAction* clear = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QLatin1String("Clear cache")) clear = action;
  }
  ASSERT_NE(clear, nullptr);
  clear->trigger();
  clear->trigger();
  // Two triggers give two recorded requests; the same non-null callback in both shows the window
  // hands over one callback rather than making one per request.
  ASSERT_EQ(context_.clearCacheCallbacks.size(), 2u);
  EXPECT_NE(context_.clearCacheCallbacks[0], nullptr);
  EXPECT_EQ(context_.clearCacheCallbacks[0], context_.clearCacheCallbacks[1]);
}

TEST_F(BrowserWindowTest, ClosingTheWindowClosesItsPagesFirst) {
  // The window's requests to close pages, taken from the context's record.
  const auto closeCalls = [this] {
    Calls closes;
    // take() empties the record, so each call of closeCalls sees only the requests made since the
    // last one. rfind with position 0 is a starts-with test for the two prefixes.
    for (const std::string& call : context_.take())
      if (call.rfind("ClosePage", 0) == 0 || call.rfind("DelPage", 0) == 0) closes.push_back(call);
    return closes;
  };
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  openTab(view, 2);
  // Drops the calls recorded while the tabs were opened, so the first closeCalls sees only what
  // closing asks for.
  context_.take();
  // The pages are asked one after another: a page the user stays on keeps itself, the pages
  // after it and the window.
  view->OnCloseView();
  // Only page 1 is asked at first and the window stays up while it answers.
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(closeCalls(), Calls{"ClosePage 1"});
  // A refusal ends the round: page 2 is never asked.
  view->OnBrowserCloseRefused(context_.browser(1));
  EXPECT_TRUE(closeCalls().empty());

  // A fresh attempt starts again from page 1, and each confirmed close asks the next page until
  // none is left.
  view->OnCloseView();
  EXPECT_EQ(closeCalls(), Calls{"ClosePage 1"});
  view->OnBrowserClosed(context_.browser(1));
  EXPECT_EQ(closeCalls(), Calls{"ClosePage 2"});
  view->OnBrowserClosed(context_.browser(2));
  EXPECT_TRUE(closeCalls().empty());
  // With every page closed, the window's own close goes through and hides it.
  view->close();
  EXPECT_FALSE(view->isVisible());
}

TEST_F(BrowserWindowTest, AddressFieldLoadsWhatWasTyped) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  context_.take();
  const std::string search = base::files::DeploymentSettings::instance().webSearchHost();
  const std::pair<const char*, std::string> cases[] = {
      {"example.com/path", "LoadURL 1 http://example.com/path"},
      {"two words", "LoadURL 1 https://" + search + "/s?ie=UTF-8&wd=two%20words"},
      {"   ", "LoadURL 1 "}};
  for (const auto& c : cases) {
    addressField(view)->setText(QString::fromUtf8(c.first));
    QTest::keyClick(addressField(view), Qt::Key_Return);
    // Each Enter must give exactly one load in tab 1; the case's text is printed on failure.
    EXPECT_EQ(context_.take(), Calls{c.second}) << c.first;
  }
}

TEST_F(BrowserWindowTest, ALoadThatMadeNoPageGivesTheFieldThePagesAddressBack) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  // The tab's own address, which an abandoned load puts back into the field.
  view->OnSetAddress(context_.browser(1), L"http://page.example/");
  QLineEdit* field = addressField(view);
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("files.example/a.zip"));
  QTest::keyClick(field, Qt::Key_Return);
  // The typed address made no page, so the field returns to the last address the page reported.
  view->OnLoadAbandoned(context_.browser(1));
  EXPECT_EQ(field->text(), QStringLiteral("http://page.example/"));

  // Text typed after Enter is the user's again: an abandoned load leaves it.
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, QStringLiteral("x"));
  view->OnLoadAbandoned(context_.browser(1));
  EXPECT_EQ(field->text(), QStringLiteral("http://page.example/x"));
}

TEST_F(BrowserWindowTest, BuiltInPagesAreReusedWithinTheWindow) {
  BrowserViewImpl* first = newWindow();
  BrowserViewImpl* second = newWindow();
  openTab(first, 1, L"chrome://settings/downloads");
  // The frame address is set apart from the tab's opening address; both hold the downloads page
  // here.
  context_.browser(1)->mainFrame->url = "chrome://settings/downloads";
  openTab(first, 2);
  // A web page that put the page's address into its own is not the page.
  const std::wstring spy = L"http://a.example/#chrome://settings/downloads";
  openTab(second, 3, spy);
  // Tab 3's address holds the built-in page's address only after '#', and the test expects no
  // reuse from it.
  context_.browser(3)->mainFrame->url = QString::fromStdWString(spy).toStdString();
  second->OnSetAddress(context_.browser(3), spy);
  context_.take();

  first->findChild<QPushButton*>(QStringLiteral("download_button"))->click();
  // Tab 1 already shows the downloads page, so the button brings it forward over tab 2 instead of
  // opening a new page.
  EXPECT_EQ(context_.take(), (Calls{"ShowPage 1", "HidePage 2"}));

  second->findChild<QPushButton*>(QStringLiteral("download_button"))->click();
  // The second window has only the look-alike page and does not reach into the first window, so a
  // new downloads page is made.
  EXPECT_EQ(context_.take(), Calls{"NewPage chrome://settings/downloads"});
}

TEST_F(BrowserWindowTest, AddressReportsKeepTheTabAndTheField) {
  BrowserViewImpl* view = newWindow();
  // The current page takes the keyboard only from a window that has it.
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  openTab(view, 1);
  openTab(view, 2);
  fakes::FakeBrowser* page = context_.browser(2);
  page->host->visibleEntry = new fakes::FakeNavigationEntry(
      CefString(), new fakes::FakeSSLStatus(SSL_CONNECTION_VERSION_TLS1_3, SSL_CONTENT_NORMAL_CONTENT));

  // A new page takes the keyboard with each address it reports, and when its tab comes back.
  EXPECT_TRUE(page->host->focusCalls.empty());
  const std::wstring longest = L"http://a.example/" + std::wstring(5119 - 17, L'x');
  view->OnSetAddress(page, longest);
  EXPECT_EQ(addressField(view)->text().size(), 5119);
  EXPECT_EQ(page->host->focusCalls, std::vector<bool>{true});

  // Too long to keep: shown, but the tab keeps its previous address.
  view->OnSetAddress(page, longest + L"y");
  // At 5120 characters the field shows the address, but returning to the tab shows the
  // 5119-character one again.
  EXPECT_EQ(addressField(view)->text().size(), 5120);
  view->selectTab(tabIndex(view, 1));
  view->selectTab(tabIndex(view, 2));
  EXPECT_EQ(addressField(view)->text().toStdWString(), longest);

  // Error pages, data: URLs and any text holding "chrome-error:" are not shown; the field keeps
  // the last kept address.
  for (const wchar_t* errorPage : {L"chrome-error://chromewebdata/",
                                   L"data:text/html;base64,PGh0bWw+", L"x chrome-error: y"}) {
    view->OnSetAddress(page, errorPage);
    EXPECT_EQ(addressField(view)->text().toStdWString(), longest);
  }
  // Three focus requests in all: the error-page reports add none to those made earlier.
  EXPECT_EQ(page->host->focusCalls, (std::vector<bool>{true, true, true}));

  // A background page keeps its address without touching the field.
  view->OnSetAddress(context_.browser(1), L"http://b.example/");
  EXPECT_EQ(addressField(view)->text().toStdWString(), longest);
  view->selectTab(tabIndex(view, 1));
  EXPECT_EQ(addressField(view)->text(), QStringLiteral("http://b.example/"));
}

TEST_F(BrowserWindowTest, WhatIsTypedInTheFieldStaysWithItsTab) {
  BrowserViewImpl* view = newWindow();
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  QLineEdit* field = addressField(view);

  // Typed before the window's first page was made: the page's own address does not cut in.
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(field, QStringLiteral("typed.example"));
  // The page is made after the text was typed, so its report must not replace the text or take the
  // keyboard from the field.
  openTab(view, 1, L"https://portal.example.org/");
  view->OnSetAddress(context_.browser(1), L"https://portal.example.org/");
  EXPECT_EQ(field->text().toStdString(), "typed.example");
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(context_.browser(1)->host->focusCalls.empty());
  context_.take();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(context_.take(), Calls{"LoadURL 1 http://typed.example"});

  // Left half typed for another tab and come back to: the text and the keyboard are there again.
  openTab(view, 2);
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("half"));
  // Leaving tab 2 stores "half" with it; tab 1 shows its own address, and its page, not the field,
  // gets the keyboard.
  view->selectTab(tabIndex(view, 1));
  EXPECT_EQ(field->text().toStdString(), "https://portal.example.org/");
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(context_.browser(1)->host->focusCalls.back(), true);
  view->selectTab(tabIndex(view, 2));
  EXPECT_EQ(field->text().toStdString(), "half");
  EXPECT_TRUE(field->hasFocus());
  // Back on tab 2 the field gets the text and the keyboard back, and the page is told false so it
  // does not keep focus.
  EXPECT_EQ(context_.browser(2)->host->focusCalls.back(), false);
}

TEST_F(BrowserWindowTest, TitlesNameTheTabAndTheWindow) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  openTab(view, 2);
  view->OnSetTitle(context_.browser(2), L"Second page");
  view->OnSetTitle(context_.browser(1), L"First page");
  // Tab 2 is in front, being the last opened, so only its title becomes the window title.
  const int second = tabIndex(view, 2);
  EXPECT_EQ(tabBar(view)->tabText(second), QStringLiteral("Second page"));
  EXPECT_EQ(tabBar(view)->tabToolTip(second), QStringLiteral("Second page"));
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Second page"));

  // An empty title leaves the tab's text as it was but clears the window title.
  view->OnSetTitle(context_.browser(2), L"");
  EXPECT_EQ(tabBar(view)->tabText(second), QStringLiteral("Second page"));
  EXPECT_EQ(view->windowTitle(), QString());

  view->selectTab(tabIndex(view, 1));
  EXPECT_EQ(view->windowTitle(), QStringLiteral("First page"));
  // Browser 99 has no tab in this window, so its title changes nothing.
  view->OnSetTitle(context_.browser(99), L"elsewhere");
  EXPECT_EQ(view->windowTitle(), QStringLiteral("First page"));

  // A title that looks like markup is shown as its text, also in the tool tip.
  const QString markup = QStringLiteral("<img src=\"file:///etc/x.png\"><b>Bold</b> & co");
  view->OnSetTitle(context_.browser(2), markup.toStdWString());
  EXPECT_EQ(tabBar(view)->tabText(second), markup);
  // Parsing the tool tip as HTML gives back the raw title, which shows the tool tip carries the
  // markup escaped rather than as tags.
  QTextDocument shown;
  shown.setHtml(tabBar(view)->tabToolTip(second));
  EXPECT_EQ(shown.toPlainText(), markup);
}

TEST_F(BrowserWindowTest, ThemeSwitchIsStoredAndToldOnlyToThisWindowsNavigationPages) {
  const std::string navigation =
      "http://" + base::files::DeploymentSettings::instance().navigationServiceHost() +
      "/admin/navigation";
  BrowserViewImpl* view = newWindow();
  BrowserViewImpl* other = newWindow();
  // Tab 1's address starts with the navigation service's path; tab 2 has the same path on another
  // host; tab 3 is a navigation page in the other window.
  openTab(view, 1, QString::fromStdString(navigation + "/desk").toStdWString());
  openTab(view, 2, L"http://elsewhere.example/admin/navigation");
  openTab(other, 3, QString::fromStdString(navigation).toStdWString());
  // All frames share one address, so which page gets the script is decided by the tab's address,
  // not the frame's.
  for (int id : {1, 2, 3}) context_.browser(id)->mainFrame->url = "http://frame.example/";

  QPushButton* theme = view->findChild<QPushButton*>(QStringLiteral("theme_button"));
  // Each click flips the theme between dark and light and stores it in Settings.
  theme->click();
  EXPECT_EQ(Settings().GetTheme(), QStringLiteral("dark"));
  theme->click();
  EXPECT_EQ(Settings().GetTheme(), QStringLiteral("light"));

  const auto& scripts = context_.browser(1)->mainFrame->scripts;
  ASSERT_EQ(scripts.size(), 2u);
  // Tab 1 gets one script per click, in click order, run at the frame's address; tabs 2 and 3 get
  // none.
  EXPECT_EQ(scripts[0].code, "(function(){ if(window.toggleTheme)window.toggleTheme('dark');})();");
  EXPECT_EQ(scripts[1].code, "(function(){ if(window.toggleTheme)window.toggleTheme('light');})();");
  EXPECT_EQ(scripts[0].scriptUrl, "http://frame.example/");
  EXPECT_TRUE(context_.browser(2)->mainFrame->scripts.empty());
  EXPECT_TRUE(context_.browser(3)->mainFrame->scripts.empty());
}

// A theme config.ini cannot take still applies for this run, and a note below the button says it
// was not saved; a saved one shows none.
TEST_F(BrowserWindowTest, ThemeThatCannotBeSavedStillAppliesAndSaysSo) {
  BrowserViewImpl* view = newWindow();
  QPushButton* theme = view->findChild<QPushButton*>(QStringLiteral("theme_button"));
  QToolTip::hideText();
  // The save is expected to fail and log this warning.
  test::expectQtWarning(QStringLiteral("the setting theme was not saved"));
  {
    // The braces end readOnly's lifetime right after the first click, so only that save meets a
    // read-only config directory.
    test::ReadOnlyDirectory readOnly(QFileInfo(test::configPath()).absolutePath());
    theme->click();
  }
  EXPECT_TRUE(test::waitUntil([] { return QToolTip::isVisible(); })) << "no note";
  EXPECT_EQ(QToolTip::text().toStdString(), "Could not save the theme");
  // The file still holds the old theme, while the window and the application style sheet already
  // use dark.
  EXPECT_TRUE(test::readFile(test::configPath()).contains("theme=light"));
  EXPECT_EQ(view->GetThemeName(), "dark");
  EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(test::readFile(":/resources/dark.qss")));

  // The tip fades out on a timer of its own: it must be gone before the saved change.
  QToolTip::hideText();
  // Waits for the note of the failed save to be gone, so a tip seen after the next click would be
  // a new one.
  ASSERT_TRUE(test::waitUntil([] { return !QToolTip::isVisible(); }));
  theme->click();
  // Leaves time for a note to appear; a saved change must show none.
  QTest::qWait(300);
  EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
  EXPECT_EQ(view->GetThemeName(), "light");
}

TEST_F(BrowserWindowTest, ANewTabShowsItsOwnAddressUnlessTextWasTypedForIt) {
  BrowserViewImpl* view = newWindow();
  QLineEdit* field = addressField(view);
  openTab(view, 1, L"http://one.example/");

  // The field has the keyboard but nothing was typed.
  field->setFocus(Qt::MouseFocusReason);
  // Focus alone is not typing, so the new tab's address replaces the field's text.
  openTab(view, 2, L"http://two.example/");
  EXPECT_EQ(field->text(), QStringLiteral("http://two.example/"));

  // Typed for the tab in front, then a new tab: the text stays with the tab it was typed for.
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("for-two"));
  // Text typed for tab 2 stays with tab 2: tab 3 shows its own address, and selecting tab 2 brings
  // the text back.
  openTab(view, 3, L"http://three.example/");
  EXPECT_EQ(field->text(), QStringLiteral("http://three.example/"));
  view->selectTab(tabIndex(view, 2));
  EXPECT_EQ(field->text(), QStringLiteral("for-two"));

  // Typed and entered while a new tab is on its way: it loads in that tab once made.
  view->addTab(L"http://four.example/");
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("typed.example"));
  context_.take();
  QTest::keyClick(field, Qt::Key_Return);
  // Enter before the page exists loads nothing yet.
  EXPECT_TRUE(context_.take().empty());
  view->OnBrowserCreated(context_.browser(4));
  const Calls calls = context_.take();
  ASSERT_FALSE(calls.empty());
  // The stored text is loaded as the last step once the page is made; earlier calls from making
  // the tab are allowed.
  EXPECT_EQ(calls.back(), "LoadURL 4 http://typed.example");
}

TEST_F(BrowserWindowTest, WindowKeys) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  context_.take();

  // F5 with Shift or Ctrl does nothing; only plain F5 reloads the current page.
  QTest::keyClick(view, Qt::Key_F5, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(context_.take().empty());
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(context_.take(), Calls{"ReLoad 1"});

  // Shift+F11 does not turn full screen on; plain F11 does and Escape leaves it.
  QTest::keyClick(view, Qt::Key_F11, Qt::ShiftModifier);
  EXPECT_FALSE(view->isFullScreen());
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_TRUE(view->isFullScreen());
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(view->isFullScreen());

  // Ctrl+F11 asks to close the current page.
  QTest::keyClick(view, Qt::Key_F11, Qt::ControlModifier);
  EXPECT_EQ(context_.take(), Calls{"ClosePage 1"});
}

TEST_F(BrowserWindowTest, KeysPressedInsideAPage) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  fakes::FakeBrowser* page = context_.browser(1);
  // windows_key_code takes Windows virtual-key codes: 122 is F11, 27 Escape, 116 F5, 70 'F', 65
  // 'A', 84 'T', 81 'Q' and 87 'W'. The return value says whether the window handled the key.
  auto key = [](int code, uint32_t modifiers, cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN) {
    CefKeyEvent event;
    event.type = type;
    event.windows_key_code = code;
    event.modifiers = modifiers;
    return event;
  };

  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(122, 0)));
  EXPECT_TRUE(view->isFullScreen());
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(27, 0)));
  EXPECT_FALSE(view->isFullScreen());
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(116, 0)));
  EXPECT_EQ(page->reloads, 1);
  // Shift+F5, a key-up of F5, Ctrl+Shift+F and Ctrl+A stay with the page: false, with no further
  // reload.
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(116, EVENTFLAG_SHIFT_DOWN)));
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(116, 0, KEYEVENT_KEYUP)));
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(70, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN)));
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(65, EVENTFLAG_CONTROL_DOWN)));
  EXPECT_EQ(page->reloads, 1);

  testing::internal::CaptureStdout();
  // Ctrl+F is handled and prints its key name to standard output.
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(70, EVENTFLAG_CONTROL_DOWN)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ctrl+'F'\n");

  // The window's own shortcuts act from inside a page too; their keys with another modifier
  // stay the page's.
  context_.take();
  // Ctrl+Shift+T and a key-up of Ctrl+T open nothing; a repeated Ctrl+T key-down still opens one
  // new page.
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(84, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN)));
  EXPECT_FALSE(view->OnKeyboardEmitted(page, key(84, EVENTFLAG_CONTROL_DOWN, KEYEVENT_KEYUP)));
  EXPECT_TRUE(context_.take().empty());
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(84, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_REPEAT)));
  const Calls opened = context_.take();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("NewPage ", 0), 0u) << opened[0];
  // Ctrl+Q asks the context to quit the application.
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(81, EVENTFLAG_CONTROL_DOWN)));
  EXPECT_EQ(context_.take(), Calls{"QuitApplication"});

  context_.take();
  // Ctrl+W asks to close the current page.
  EXPECT_TRUE(view->OnKeyboardEmitted(page, key(87, EVENTFLAG_CONTROL_DOWN)));
  EXPECT_EQ(context_.take(), Calls{"ClosePage 1"});
}

TEST_F(BrowserWindowTest, SettingsItemsAndTheirChanges) {
  Settings settings;
  // Values stored before the window exists must show up in its settings items.
  settings.SetLanguage(QStringLiteral("zh-TW"));
  settings.SetHomePage(QStringLiteral("https://home.example/"));
  BrowserViewImpl* view = newWindow();
  EXPECT_EQ(view->GetSettingsItems(),
            settingsItemsJson(QStringLiteral("https://home.example/"), QStringLiteral("zh-TW"),
                              QStringLiteral("light")));
  // The JSON is also checked for its layout: the language list closes and "selected" holds the
  // stored language, indented as shown.
  EXPECT_NE(view->GetSettingsItems().find("      ],\n      \"selected\" : \"zh-TW\"\n"),
            std::string::npos);
  EXPECT_EQ(view->GetThemeName(), "light");

  // The theme cannot be set through this call, and key names are matched with case: "Homepage" is
  // refused. Neither changes the stored values.
  EXPECT_FALSE(view->SetSettingsItem("theme", "dark"));
  EXPECT_FALSE(view->SetSettingsItem("Homepage", "https://x.example/"));
  EXPECT_EQ(settings.GetTheme(), QStringLiteral("light"));
  EXPECT_EQ(settings.GetHomePage(), QStringLiteral("https://home.example/"));

  // Accepted values, a non-ASCII home page among them, are stored at once.
  EXPECT_TRUE(view->SetSettingsItem("homepage", "https://新.example/"));
  EXPECT_TRUE(view->SetSettingsItem("language", "en-US"));
  EXPECT_EQ(settings.GetHomePage(), QStringLiteral("https://新.example/"));
  EXPECT_EQ(settings.GetLanguage(), QStringLiteral("en-US"));

  // The next new tab reads the new home page.
  view->findChild<QPushButton*>(QStringLiteral("newtab_button"))->click();
  EXPECT_EQ(context_.take(), Calls{"NewPage https://新.example/"});
}

TEST_F(BrowserWindowTest, WindowStatesAndBlockedNavigation) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  context_.take();
  // Sign-in hides the tab bar and tool bar, keeps the title bar and shrinks the window to 400 by
  // 250.
  view->SetWindowState(window_state::kSignIn);
  EXPECT_EQ(view->geometry(), QRect(760, 415, 400, 250));
  EXPECT_FALSE(tabBar(view)->isVisible());
  EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("tool_bar"))->isVisible());
  EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("title_bar"))->isVisible());
  view->SetWindowState(window_state::kCompact);
  EXPECT_EQ(view->geometry(), QRect(760, 340, 400, 400));

  // A blocked navigation to the portal callback is handled (true): the page loads the portal home
  // and the window returns to full size with both bars.
  EXPECT_TRUE(view->OnNavigateBlocked(context_.browser(1), L"https://portal/callback?code=1", "",
                                      ""));
  Calls calls = context_.take();
  // Resizes report the page area's new size too.
  calls.erase(std::remove(calls.begin(), calls.end(), "InvalidateView 1"), calls.end());
  EXPECT_EQ(calls,
            Calls{"LoadURL 1 " + base::files::DeploymentSettings::instance().portalHomeUrl()});
  EXPECT_EQ(view->geometry(), QRect(240, 135, 1440, 810));
  EXPECT_TRUE(tabBar(view)->isVisible());
  EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("tool_bar"))->isVisible());
  // A blocked new page is reported as handled too.
  EXPECT_TRUE(view->OnNewPageBlocked(context_.browser(1), L"http://x/"));
}

TEST_F(BrowserWindowTest, LinkInABackgroundPageBringsItForward) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  openTab(view, 2);
  context_.take();
  // An explicit load, a link load that starts a chain, and a link in the page already in front
  // change nothing.
  view->OnLoadStart(context_.browser(1), context_.browser(1)->mainFrame, TT_EXPLICIT);
  view->OnLoadStart(context_.browser(1), context_.browser(1)->mainFrame,
                    static_cast<cef_transition_type_t>(TT_LINK | TT_CHAIN_START_FLAG));
  view->OnLoadStart(context_.browser(2), context_.browser(2)->mainFrame, TT_LINK);
  EXPECT_TRUE(context_.take().empty());
  // A plain link load in background tab 1 brings it forward and hides tab 2.
  view->OnLoadStart(context_.browser(1), context_.browser(1)->mainFrame, TT_LINK);
  EXPECT_EQ(context_.take(), (Calls{"ShowPage 1", "HidePage 2"}));
}

TEST_F(BrowserWindowTest, LoadEndAppliesStoredZoomAndThePassportLayout) {
  // The stored zoom is read from Settings when pages finish loading.
  Settings().SetZoomLevel(1.5);
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  fakes::FakeBrowser* page = context_.browser(1);
  page->mainFrame->url = "http://plain.example/";
  view->OnLoadEnd(page, page->mainFrame, 200);
  EXPECT_EQ(page->host->zoomLevel, 1.5);
  // The zoom is reset to NaN, which never equals 1.5, so the next check proves a 404 load sets it
  // again.
  page->host->zoomLevel = std::nan("");
  view->OnLoadEnd(page, page->mainFrame, 404);
  EXPECT_EQ(page->host->zoomLevel, 1.5);
  // A plain page gets no script.
  EXPECT_TRUE(page->mainFrame->scripts.empty());

  // Reports of pages elsewhere still run their steps.
  fakes::FakeBrowser* stranger = context_.browser(50);
  stranger->mainFrame->url =
      base::files::DeploymentSettings::instance().passportAuthorizeUrl() + "?client_id=x";
  view->OnLoadEnd(stranger, stranger->mainFrame, 200);
  ASSERT_EQ(stranger->mainFrame->scripts.size(), 1u);
  EXPECT_EQ(stranger->mainFrame->scripts[0].scriptUrl, stranger->mainFrame->url);
  EXPECT_EQ(stranger->mainFrame->scripts[0].startLine, 0);
  EXPECT_EQ(stranger->mainFrame->scripts[0].code,
            "(function() { document.getElementsByClassName('vrk-forget')[0].style.display="
            "'none';document.getElementById('loginBtn').style.marginLeft='15%';document."
            "getElementsByClassName('vrk-controls')[3].style.marginLeft = '-10%';})();");
  EXPECT_EQ(stranger->host->zoomLevel, 1.5);
}

TEST_F(BrowserWindowTest, MenuZoomRowActsOnTheCurrentTab) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  openTab(view, 2);
  view->selectTab(tabIndex(view, 1));
  // Tab 1 is current and its zoom level is set before the menu opens.
  context_.browser(1)->host->zoomLevel = -0.5;
  context_.take();
  QMenu* menu = view->findChild<QPushButton*>(QStringLiteral("menu_button"))->menu();
  QWidget* row = nullptr;
  for (QAction* action : menu->actions()) {
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
      row = widgetAction->defaultWidget();
  }
  ASSERT_NE(row, nullptr);
  // The zoom label is filled when the menu is about to show, from the current tab's zoom: -0.5
  // gives "90%".
  emit menu->aboutToShow();
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("label_zoom_scale"))->text(),
            QStringLiteral("90%"));
  row->findChild<QPushButton*>(QStringLiteral("btn_zoom_in"))->click();
  // Zoom-in acts on current tab 1, not on the last opened tab 2.
  EXPECT_EQ(context_.take(), Calls{"UpdateZoom 1 1"});
}

TEST_F(BrowserWindowTest, TabsMoveBetweenWindows) {
  BrowserViewImpl* source = newWindow();
  BrowserViewImpl* target = newWindow();
  QWindow pages[3];
  // Each page gets a real native window so the move can reparent it and XQueryTree can find its
  // parent.
  for (int i = 0; i < 3; ++i) {
    pages[i].create();
    context_.browser(i + 1)->host->windowHandle = pages[i].winId();
  }
  openTab(source, 1);
  openTab(source, 2);
  openTab(target, 3);
  source->OnSetAddress(context_.browser(2), L"https://moved.example/");
  source->OnSetTitle(context_.browser(2), L"Moved page");
  source->selectTab(tabIndex(source, 1));
  source->selectTab(tabIndex(source, 2));
  context_.take();

  // Moving tab 2 reattaches its page, shows it in the target over tab 3, and shows the source's
  // remaining page 1.
  source->detachTab(tabIndex(source, 2), target->GetViewHandle());
  EXPECT_EQ(context_.take(),
            (Calls{"ReattachBrowser 2 window", "ShowPage 2", "HidePage 3", "ShowPage 1"}));
  EXPECT_EQ(tabBar(source)->count(), 1);
  ASSERT_EQ(tabBar(target)->count(), 2);
  // The moved tab becomes current and carries its title, tool tip, address and the window title
  // across.
  const int moved = tabIndex(target, 2);
  EXPECT_EQ(tabBar(target)->currentIndex(), moved);
  EXPECT_EQ(tabBar(target)->tabText(moved), QStringLiteral("Moved page"));
  EXPECT_EQ(tabBar(target)->tabToolTip(moved), QStringLiteral("Moved page"));
  EXPECT_EQ(addressField(target)->text(), QStringLiteral("https://moved.example/"));
  EXPECT_EQ(target->windowTitle(), QStringLiteral("Moved page"));

  // The page's native window now lives in the target's page area.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display, pages[1].winId(), &root, &parent, &children, &count));
  if (children) XFree(children);
  XCloseDisplay(display);
  // The page's native parent is now the target's page container.
  EXPECT_EQ(parent, target->GetContanierHandle());

  // The last tab moved to a new window leaves its old window to close.
  source->detachTab(0, 0);
  ASSERT_EQ(context_.ownedViews.size(), 1u);
  EXPECT_EQ(tabBar(static_cast<BrowserViewImpl*>(context_.ownedViews[0].get()))->count(), 1);
  ASSERT_TRUE(test::waitUntil([&] { return !context_.closedViews.empty(); }));
  EXPECT_EQ(context_.closedViews, std::vector<unsigned long>{source->GetViewHandle()});
}

TEST_F(BrowserWindowTest, SingleTabWindowReleasedOverAnotherTabBarMerges) {
  BrowserViewImpl* single = newWindow();
  BrowserViewImpl* target = newWindow();
  QWindow page;
  page.create();
  context_.browser(1)->host->windowHandle = page.winId();
  openTab(single, 1);
  openTab(target, 2);
  target->move(single->x() + 300, single->y() + 200);
  // Lets the move take effect before positions are read.
  QApplication::processEvents();
  context_.take();
  auto* bar = static_cast<BrowserTabBar*>(tabBar(single));

  // Released over its own tab bar or the desktop: nothing moves.
  QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
  emit bar->draggedRelease();
  QCursor::setPos(5, 5);
  emit bar->draggedRelease();
  EXPECT_TRUE(context_.take().empty());

  const QuvRect r = target->GetAttachRect();
  // Releasing in the middle of the target's attach rect merges the page into it, shown over tab 2.
  QCursor::setPos(r.x + r.width / 2, r.y + r.height / 2);
  emit bar->draggedRelease();
  EXPECT_EQ(context_.take(), (Calls{"ReattachBrowser 1 window", "ShowPage 1", "HidePage 2"}));
  EXPECT_EQ(tabBar(target)->count(), 2);
  // The emptied single-tab window then closes on its timer.
  ASSERT_TRUE(test::waitUntil([&] { return !context_.closedViews.empty(); }));
  EXPECT_EQ(context_.closedViews, std::vector<unsigned long>{single->GetViewHandle()});
}

TEST_F(BrowserWindowTest, AttachRectIsTheTabBarOnScreen) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  QTabBar* bar = tabBar(view);
  // The tab bar's height is only set once layout has run, so the test waits for it.
  ASSERT_TRUE(test::waitUntil([&] { return bar->height() > 0; }));
  const QuvRect rect = view->GetAttachRect();
  const QPoint topLeft = bar->mapToGlobal(QPoint(0, 0));
  // The attach rect is the tab bar's rectangle in global screen coordinates.
  EXPECT_EQ(QRect(rect.x, rect.y, rect.width, rect.height), QRect(topLeft, bar->size()));
  EXPECT_GT(rect.width, 0);
}

TEST_F(BrowserWindowTest, SaveDialogProposesACleanNameInTheDownloadFolder) {
  BrowserViewImpl* view = newWindow();
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  ASSERT_TRUE(QDir().mkpath(downloads));
  // Without a window manager the dialog asks for focus before the server has mapped it.
  test::expectQtWarning(QStringLiteral("(SetInputFocus)"));
  QString proposed;
  // GetSaveFilePath blocks in the modal dialog, so this zero-delay timer runs inside the dialog's
  // event loop, reads the proposed file and cancels.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("File Save"));
    proposed = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  // A cancelled dialog gives an empty path.
  EXPECT_EQ(view->GetSaveFilePath(L"a/b:c?.txt"), std::wstring());
  // The proposed name replaces '/', ':' and '?' with '_': "a/b:c?.txt" becomes "a_b_c_.txt", in
  // the download folder.
  EXPECT_EQ(proposed, downloads + "/a_b_c_.txt");
}

}  // namespace
