// The window's dialogs as the program and the menu reach them: page dialogs through the window's
// events, the About box and the cache clears of the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "applications/client/panora/window/browser_view_impl.h"
#include "applications/client/panora/dialogs/message_dialog.h"
#include "applications/client/panora/dialogs/page_dialogs.h"
#include "applications/client/panora/dialogs/page_question_dialog.h"
#include "applications/client/panora/settings/settings.h"
#include "tests/fakes/fake_file_dialog_callback.h"
#include "tests/fakes/fake_js_dialog_callback.h"
#include "tests/fakes/fake_x509_certificate.h"
#include "tests/window/browser_view_test_doubles.h"
#include "tests/window/modal_answer.h"

namespace {

// Keeps every callback the window hands over for a cache clear.
class CacheContext : public test::RecordingContext {
 public:
  // Keeps the pointer itself, so the test can compare identities between clears and call
  // OnFinished later.
  void ClearCache(scoped_refptr<CefClearCacheCallback> callback) override {
    callbacks.push_back(callback);
  }
  std::vector<scoped_refptr<CefClearCacheCallback>> callbacks;
};

class BrowserViewDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::expectSharedDisplayRaces();
    // Theme and language are set before the view is created; the English texts compared below
    // depend on the language.
    Settings settings;
    settings.SetTheme(QStringLiteral("light"));
    settings.SetLanguage(QStringLiteral("en-US"));
    view = std::make_unique<BrowserViewImpl>(&context);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }

  // Looks for the entry by its visible text in the menu behind menu_button. ADD_FAILURE fails the
  // test but returns null, so the caller's ASSERT_NE stops it.
  QAction* menuEntry(const QString& text) {
    QMenu* menu = view->findChild<QPushButton*>(QStringLiteral("menu_button"))->menu();
    for (QAction* action : menu->actions()) {
      if (action->text() == text)
        return action;
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
  }

  // Opens tabs for the pages `ids`, each titled "Page <id>".
  void openPages(std::initializer_list<int> ids) {
    for (int id : ids) {
      view->addTab(L"http://a.example/");
      // Tabs are later found by id through getTabbarIndexByData, so each tab is tied to its page
      // here.
      view->OnBrowserCreated(context.browser(id));
      view->OnSetTitle(context.browser(id), L"Page " + std::to_wstring(id));
    }
  }

  // A dialog of page `id`: whether the window took it, and whether it was suppressed.
  struct Asked {
    bool taken;
    bool suppressed;
    scoped_refptr<fakes::FakeJSDialogCallback> callback;
  };
  // Sends an alert or another dialog type from page id with the message Hello. Records the return
  // value and the suppressed out-parameter, which both start false.
  Asked alert(int id, cef_jsdialog_type_t type = JSDIALOGTYPE_ALERT) {
    Asked asked{false, false, new fakes::FakeJSDialogCallback};
    asked.taken = view->OnJSDialog(context.browser(id), "https://origin.test/", type, "Hello",
                                   "", asked.callback, asked.suppressed);
    return asked;
  }

  std::vector<PageQuestionDialog*> openDialogs() const {
    std::vector<PageQuestionDialog*> open;
    // Hidden dialogs are skipped, so the result lists only the dialogs on screen.
    for (PageQuestionDialog* dialog : view->findChildren<PageQuestionDialog*>()) {
      if (dialog->isVisible()) open.push_back(dialog);
    }
    return open;
  }

  CacheContext context;
  std::unique_ptr<BrowserViewImpl> view;
};

// Two clears hand over the very same callback object, and its OnFinished shows a notice titled
// Notification, which is answered with its yes button.
TEST_F(BrowserViewDialogsTest, EveryCacheClearGetsTheWindowsOneNotice) {
  QAction* clear = menuEntry("Clear cache");
  ASSERT_NE(clear, nullptr);
  clear->trigger();
  clear->trigger();
  ASSERT_EQ(context.callbacks.size(), 2u);
  ASSERT_NE(context.callbacks[0], nullptr);
  EXPECT_EQ(context.callbacks[0].get(), context.callbacks[1].get());

  QString title;
  // The answer is armed before OnFinished, the call that shows the notice.
  test::ModalAnswer answer([&](QWidget* shown) {
    title = shown->findChild<QLabel*>("label_title")->text();
    QTest::mouseClick(shown->findChild<QPushButton*>("btn_yes"), Qt::LeftButton);
  });
  context.callbacks[0]->OnFinished();
  EXPECT_TRUE(answer.acted());
  EXPECT_EQ(title, "Notification");
}

// About shows a MessageDialog parented to the view, titled About software. Its button row is
// hidden, so it is closed through the close_button of its title bar.
TEST_F(BrowserViewDialogsTest, AboutIsANoticeOverTheWindowClosedByItsTitleBar) {
  QAction* about = menuEntry("About");
  ASSERT_NE(about, nullptr);
  bool isNotice = false;
  QWidget* parent = nullptr;
  QString title;
  bool buttonRow = true;
  test::ModalAnswer answer([&](QWidget* shown) {
    isNotice = qobject_cast<MessageDialog*>(shown) != nullptr;
    parent = shown->parentWidget();
    title = shown->findChild<QLabel*>("label_title")->text();
    buttonRow = shown->findChild<QWidget*>("container_btn")->isVisible();
    QTest::mouseClick(shown->findChild<QPushButton*>("close_button"), Qt::LeftButton);
  });
  about->trigger();
  EXPECT_TRUE(answer.acted());
  EXPECT_TRUE(isNotice);
  EXPECT_EQ(parent, view.get());
  EXPECT_EQ(title, "About software");
  EXPECT_FALSE(buttonRow);
}

TEST_F(BrowserViewDialogsTest, PageEventsOpenTheirDialogs) {
  for (int id : {1, 2}) {
    view->addTab(L"http://a.example/");
    view->OnBrowserCreated(context.browser(id));
  }
  view->OnSetTitle(context.browser(1), L"First page");
  view->OnSetTitle(context.browser(2), L"Second page");
  // Tab 2 is brought to the front, so page 1 asks from a tab behind while page 2 asks from the tab
  // in front.
  view->selectTab(view->getTabbarIndexByData(2));
  // The background tab's dialog stands above the window and names its tab; the one in front
  // needs no name.
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    scoped_refptr<fakes::FakeJSDialogCallback> jsCallback(new fakes::FakeJSDialogCallback);
    // suppress starts true, and only OnJSDialog's return value is checked in this test.
    bool suppress = true;
    EXPECT_TRUE(view->OnJSDialog(context.browser(id), "https://origin.test/",
                                 JSDIALOGTYPE_CONFIRM, "Sure?", "", jsCallback, suppress));
    PageQuestionDialog* dialog = nullptr;
    // The dialog is polled for up to 5 seconds rather than assumed visible when OnJSDialog
    // returns.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          dialog = view->findChild<PageQuestionDialog*>();
          return dialog && dialog->isVisible();
        },
        5000));
    // The dialog's window is transient for the view's window, so it stands above it.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), view->windowHandle());
    QLabel* tab = dialog->findChild<QLabel*>("page_dialog_tab");
    if (id == 1) {
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(tab->text(), QString::fromUtf8("From the tab \u201cFirst page\u201d"));
    } else {
      EXPECT_EQ(tab, nullptr);
    }
    // Yes answers the confirm, which must reach the callback as exactly one successful answer.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Yes)->click();
    ASSERT_EQ(jsCallback->answers.size(), 1u);
    EXPECT_TRUE(jsCallback->answers[0].success);
    // Deleted so the next round's findChild can find only the new dialog.
    delete dialog;
  }

  // Closing the chooser without a choice leaves the callback's continued list empty, while
  // OnFileDialog still returns true.
  scoped_refptr<fakes::FakeFileDialogCallback> fileCallback(new fakes::FakeFileDialogCallback);
  QWidget* chooserParent = nullptr;
  {
    test::ModalAnswer answer([&](QWidget* shown) {
      chooserParent = shown->parentWidget();
      EXPECT_NE(qobject_cast<QFileDialog*>(shown), nullptr);
      shown->close();
    });
    EXPECT_TRUE(view->OnFileDialog(context.browser(1), FILE_DIALOG_OPEN, "page title", "",
                                   {"image/*"}, fileCallback));
    EXPECT_TRUE(answer.acted());
  }
  EXPECT_EQ(chooserParent, view.get());
  EXPECT_TRUE(fileCallback->continued.empty());

  // One fake certificate is offered. OnSelectClientCertificate returns 0, and the dialog shown
  // meanwhile is answered with its OK button.
  const std::vector<scoped_refptr<CefX509Certificate>> certificates = {
      new fakes::FakeX509Certificate(new fakes::FakeX509CertPrincipal("Ann", {}),
                                     new fakes::FakeX509CertPrincipal("CA", {}))};
  {
    test::ModalAnswer answer([](QWidget* shown) {
      for (QPushButton* button : shown->findChildren<QPushButton*>()) {
        if (button->text() == "OK")
          QTest::mouseClick(button, Qt::LeftButton);
      }
    });
    EXPECT_EQ(view->OnSelectClientCertificate(context.browser(1), false, "host.test", 443,
                                              certificates),
              0);
    EXPECT_TRUE(answer.acted());
  }
}

TEST_F(BrowserViewDialogsTest, APageHasOneDialogAtATimeAndTheUserMayStopItAsking) {
  openPages({1, 2});
  const Asked first = alert(1);
  ASSERT_TRUE(first.taken);
  ASSERT_EQ(openDialogs().size(), 1u);
  // A page's first dialog offers no stop checkbox.
  EXPECT_EQ(openDialogs()[0]->findChild<QCheckBox*>("page_dialog_stop"), nullptr);
  // While it is open the page asks in vain, whatever its frame; another page still may ask.
  const Asked busy = alert(1);
  EXPECT_FALSE(busy.taken);
  // A refused ask is also reported as suppressed through the out-parameter.
  EXPECT_TRUE(busy.suppressed);
  const Asked otherPage = alert(2);
  EXPECT_TRUE(otherPage.taken);
  EXPECT_EQ(openDialogs().size(), 2u);
  // Ends page 2's dialog, so the one dialog still on screen, openDialogs()[0], is page 1's.
  page_dialogs::EndJSDialogs(2);

  openDialogs()[0]->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
  // Close answers the alert exactly once.
  ASSERT_EQ(first.callback->answers.size(), 1u);
  // The page's next dialog offers to stop it; stopped, it asks in vain.
  ASSERT_TRUE(alert(1).taken);
  ASSERT_EQ(openDialogs().size(), 1u);
  QCheckBox* stop = openDialogs()[0]->findChild<QCheckBox*>("page_dialog_stop");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text(), "Prevent this page from creating more dialogs");
  // The box is ticked before Close, and the stop takes hold from that close on.
  stop->setChecked(true);
  openDialogs()[0]->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
  const Asked stopped = alert(1);
  EXPECT_FALSE(stopped.taken);
  EXPECT_TRUE(stopped.suppressed);
  EXPECT_TRUE(openDialogs().empty());

  // A new document may ask again, and its dialogs end with it, cancelled.
  view->OnResetDialogState(context.browser(1));
  const Asked renewed = alert(1, JSDIALOGTYPE_CONFIRM);
  ASSERT_TRUE(renewed.taken);
  ASSERT_EQ(openDialogs().size(), 1u);
  EXPECT_EQ(openDialogs()[0]->findChild<QCheckBox*>("page_dialog_stop"), nullptr);
  // Resetting while the confirm is open ends it with an unsuccessful answer and takes it off the
  // screen.
  view->OnResetDialogState(context.browser(1));
  ASSERT_EQ(renewed.callback->answers.size(), 1u);
  EXPECT_FALSE(renewed.callback->answers[0].success);
  EXPECT_TRUE(openDialogs().empty());
}

TEST_F(BrowserViewDialogsTest, ADialogNamesItsTabOnlyWhileTheTabIsBehind) {
  openPages({1, 2});
  view->selectTab(view->getTabbarIndexByData(2));
  ASSERT_TRUE(alert(1).taken);
  ASSERT_EQ(openDialogs().size(), 1u);
  PageQuestionDialog* dialog = openDialogs()[0];
  // The label may exist but be hidden, so its visibility within the dialog decides, not its
  // presence.
  const auto tabLine = [dialog] {
    QLabel* tab = dialog->findChild<QLabel*>("page_dialog_tab");
    return tab && tab->isVisibleTo(dialog) ? tab->text() : QString();
  };
  EXPECT_EQ(tabLine(), QString::fromUtf8("From the tab \u201cPage 1\u201d"));
  view->selectTab(view->getTabbarIndexByData(1));
  // With page 1's tab in front, the line goes away; sending tab 1 behind again brings it back.
  EXPECT_EQ(tabLine(), "");
  view->selectTab(view->getTabbarIndexByData(2));
  EXPECT_EQ(tabLine(), QString::fromUtf8("From the tab \u201cPage 1\u201d"));
}

}  // namespace
