// The notice box in its three forms, its answers, and the cache-cleared notice.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "applications/client/panora/settings/clear_cache_callback.h"
#include "applications/client/panora/dialogs/message_dialog.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_ref_ptr.h"
#include "tests/window/modal_answer.h"

namespace {

// Finds a push button anywhere under the dialog by object name. It returns null when no button has
// that name, so every caller that dereferences the result depends on the dialog building that
// button.
QPushButton* button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The found label is dereferenced at once, so a wrong name crashes the test instead of failing one
// expectation.
QString labelText(QWidget* dialog, const char* name) {
  return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

enum class Form { Plain, Yes, YesNo };

// Maps each form to the matching MessageDialog constructor overload. Every form uses the same
// "Title" and "Info", so the text checks are identical across forms.
std::unique_ptr<MessageDialog> makeDialog(Form form, int* result) {
  switch (form) {
    case Form::Plain:
      return std::make_unique<MessageDialog>(result, "Title", "Info");
    case Form::Yes:
      return std::make_unique<MessageDialog>(result, "Title", "Info", "Sure");
    case Form::YesNo:
      return std::make_unique<MessageDialog>(result, "Title", "Info", "Sure", "Never");
  }
  // Reached only for a value outside the enum, and every caller dereferences what it returns.
  return nullptr;
}

class MessageDialogTest : public ::testing::Test {
 protected:
  // Registers the expected shared-display warnings before any window appears. Setting en-US makes
  // the tooltip checks compare against "Close" and "Minimize".
  void SetUp() override {
    test::expectSharedDisplayRaces();
    Translator::getInstance()->SetLanguage("en-US");
  }
};

// In Plain the button row is hidden and both texts are empty. Yes shows only the yes button, and
// YesNo shows both buttons.
TEST_F(MessageDialogTest, EachFormShowsItsButtonsAndTexts) {
  const struct {
    Form form;
    bool buttonRow;
    bool yes;
    bool no;
    QString yesText;
    QString noText;
  } cases[] = {
      {Form::Plain, false, false, false, "", ""},
      {Form::Yes, true, true, false, "Sure", ""},
      {Form::YesNo, true, true, true, "Sure", "Never"},
  };
  for (const auto& c : cases) {
    int result = 0;
    std::unique_ptr<MessageDialog> dialog = makeDialog(c.form, &result);
    dialog->show();
    // Failures are tagged with the enum value: 0 for Plain, 1 for Yes, 2 for YesNo.
    SCOPED_TRACE(static_cast<int>(c.form));
    EXPECT_EQ(labelText(dialog.get(), "label_title"), "Title");
    EXPECT_EQ(labelText(dialog.get(), "label_info"), "Info");
    EXPECT_EQ(dialog->findChild<QWidget*>("container_btn")->isVisible(), c.buttonRow);
    EXPECT_EQ(button(dialog.get(), "btn_yes")->isVisible(), c.yes);
    EXPECT_EQ(button(dialog.get(), "btn_no")->isVisible(), c.no);
    EXPECT_EQ(button(dialog.get(), "btn_yes")->text(), c.yesText);
    EXPECT_EQ(button(dialog.get(), "btn_no")->text(), c.noText);
    // Minimize stays hidden in every form, yet its tooltip is still set and checked.
    EXPECT_FALSE(button(dialog.get(), "minimize_button")->isVisible());
    EXPECT_TRUE(button(dialog.get(), "close_button")->isVisible());
    EXPECT_EQ(button(dialog.get(), "close_button")->toolTip(), "Close");
    EXPECT_EQ(button(dialog.get(), "minimize_button")->toolTip(), "Minimize");
  }
}

TEST_F(MessageDialogTest, IsAFixedFramelessModalBoxWithNoLeftOfYes) {
  int result = 0;
  MessageDialog dialog(&result, "Title", "Info", "Sure", "Never");
  dialog.show();
  // Child geometry is only settled once the window is exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  EXPECT_EQ(dialog.size(), QSize(480, 240));
  // Equal minimum and maximum sizes keep the box from being resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dialog.isModal());
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
  // With no layout, children keep fixed geometry, which is why exact sizes and positions can be
  // asserted.
  EXPECT_EQ(dialog.layout(), nullptr);

  QFrame* border = dialog.findChild<QFrame*>("frame_border");
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->geometry(), QRect(0, 0, 480, 240));
  QWidget* titleBar = dialog.findChild<QWidget*>("widget_title");
  QWidget* info = dialog.findChild<QWidget*>("label_info");
  QWidget* buttonRow = dialog.findChild<QWidget*>("container_btn");
  EXPECT_EQ(titleBar->height(), 32);
  EXPECT_EQ(buttonRow->height(), 56);
  EXPECT_LT(titleBar->y(), info->y());
  EXPECT_LT(info->y(), buttonRow->y());
  EXPECT_EQ(buttonRow->geometry().bottom(), border->contentsRect().bottom());
  EXPECT_LT(button(&dialog, "btn_no")->x(), button(&dialog, "btn_yes")->x());
}

TEST_F(MessageDialogTest, TheStyleSheetDrawsTheInfoIcon) {
  int result = 0;
  MessageDialog dialog(&result, "Title", "Info");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QLabel* icon = dialog.findChild<QLabel*>("label_icon");
  // The pixel loop below counts over this 32 by 32 picture, 1024 pixels.
  ASSERT_EQ(icon->size(), QSize(32, 32));

  // Without its picture the label is one flat colour.
  const QImage picture = icon->grab().toImage();
  // The top-left pixel is taken as the background, and any pixel of another colour counts as
  // painted.
  const QColor corner = picture.pixelColor(0, 0);
  int painted = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      painted += picture.pixelColor(x, y) != corner ? 1 : 0;
  // A single differing row or column gives exactly 32, so more than 32 needs the icon picture
  // itself.
  EXPECT_GT(painted, 32);
}

TEST_F(MessageDialogTest, AnswersWriteTheResultAndCloseLeavesIt) {
  const struct {
    Form form;
    const char* button;
    int result;
    int code;
  } cases[] = {
      {Form::YesNo, "btn_yes", 1, QDialog::Accepted},
      {Form::YesNo, "btn_no", 0, QDialog::Accepted},
      {Form::Yes, "btn_yes", 1, QDialog::Accepted},
      {Form::YesNo, "close_button", 7, QDialog::Rejected},
      {Form::Plain, "close_button", 7, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Neither answer writes 7 (yes writes 1, no writes 0), so finding 7 afterwards shows that
    // closing left the result untouched.
    int result = 7;
    std::unique_ptr<MessageDialog> dialog = makeDialog(c.form, &result);
    // The answer is armed before exec, which blocks in its own loop until the dialog closes.
    test::ModalAnswer answer(
        [&](QWidget* shown) { QTest::mouseClick(button(shown, c.button), Qt::LeftButton); });
    // No still returns Accepted, with result 0; only the close button gives Rejected.
    EXPECT_EQ(dialog->exec(), c.code);
    EXPECT_TRUE(answer.acted());
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(MessageDialogTest, TheCacheNoticeHasOnlyYesAndClosesOnIt) {
  scoped_refptr<ClearCacheCallback> callback(new ClearCacheCallback);
  QString title;
  QString info;
  // Each starts opposite to its expected value, so an answer that never ran fails the checks.
  bool noShown = true;
  bool buttonsShown = false;
  test::ModalAnswer answer([&](QWidget* shown) {
    title = labelText(shown, "label_title");
    info = labelText(shown, "label_info");
    noShown = button(shown, "btn_no")->isVisible();
    buttonsShown = shown->findChild<QWidget*>("container_btn")->isVisible();
    QPushButton* yes = button(shown, "btn_yes");
    EXPECT_EQ(yes->text(), "Yes");
    QTest::mouseClick(yes, Qt::LeftButton);
  });
  // OnFinished runs the modal notice and returns only after the answer clicks yes.
  callback->OnFinished();

  EXPECT_TRUE(answer.acted());
  EXPECT_EQ(title, "Notification");
  EXPECT_EQ(info, "Clear cache success!");
  EXPECT_TRUE(buttonsShown);
  EXPECT_FALSE(noShown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Only the test's reference is left, so showing the notice kept none.
  EXPECT_TRUE(callback->HasOneRef());
}

}  // namespace
