// A page's alert, confirm and prompt, its file and folder choosers, and the client-certificate
// chooser, each answered the way a user would.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "applications/client/panora/dialogs/page_dialogs.h"
#include "applications/client/panora/dialogs/page_question_dialog.h"
#include "applications/client/panora/settings/translator.h"
#include "tests/fakes/fake_file_dialog_callback.h"
#include "tests/fakes/fake_js_dialog_callback.h"
#include "tests/fakes/fake_x509_certificate.h"
#include "tests/support/test_environment.h"
#include "tests/window/modal_answer.h"

namespace {

using fakes::FakeFileDialogCallback;
using fakes::FakeJSDialogCallback;

// Base fixture for every chooser test. It loads the test translations and shows an owner window
// that the dialogs are placed against.
class PageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::expectSharedDisplayRaces();
    // Translations come from a data file kept with the tests and are loaded before any dialog
    // builds its texts.
    Translator::getInstance()->loadTranslations(test::sourceDir() +
                                                "/tests/window/data/dialog_texts.json");
    owner.resize(320, 240);
    owner.show();
  }

  // The place names only the owner window; its page and background tab keep their defaults.
  page_dialogs::DialogPlace ownerPlace() {
    page_dialogs::DialogPlace where;
    where.window = &owner;
    return where;
  }

  // The window a page's dialogs belong to.
  QWidget owner;
};

// ---- JavaScript dialogs ----

class JSDialogTest : public PageDialogsTest {
 protected:
  // A page widget fills the owner below a 40-pixel strip. An open JavaScript dialog is expected to
  // disable this widget.
  void SetUp() override {
    PageDialogsTest::SetUp();
    page.setParent(&owner);
    page.setGeometry(0, 40, 320, 200);
    page.show();
  }

  // Deletes any page dialog a failed case left behind. As the window-gone test shows, deleting one
  // re-enables the page.
  void TearDown() override {
    for (PageQuestionDialog* dialog : owner.findChildren<PageQuestionDialog*>())
      delete dialog;
  }

  scoped_refptr<FakeJSDialogCallback> show(cef_jsdialog_type_t type, int browserId = 7,
                                           const QString& message = "Message",
                                           const QString& defaultText = "Default",
                                           const QString& backgroundTab = QString()) {
    scoped_refptr<FakeJSDialogCallback> callback(new FakeJSDialogCallback);
    page_dialogs::DialogPlace place;
    place.window = &owner;
    place.page = &page;
    // An empty background tab means the dialog belongs to the tab in front, and that tab gets no
    // tab label.
    place.backgroundTab = backgroundTab;
    page_dialogs::ShowJSDialog(place, browserId, "https://origin.test/", type,
                               message.toStdU16String(), defaultText.toStdU16String(), false,
                               callback);
    return callback;
  }

  // The page's dialog once it is on screen, as the user sees it.
  PageQuestionDialog* shown() {
    // Polls for up to ten seconds. If several dialogs are exposed, the last one found is returned.
    PageQuestionDialog* found = nullptr;
    const bool appeared = QTest::qWaitFor(
        [&] {
          for (PageQuestionDialog* dialog : owner.findChildren<PageQuestionDialog*>()) {
            if (dialog->isVisible() && dialog->windowHandle() &&
                dialog->windowHandle()->isExposed())
              found = dialog;
          }
          return found != nullptr;
        },
        10000);
    // Returns null when nothing appeared, so every caller asserts before use.
    return appeared ? found : nullptr;
  }

  // The page's own widget, which its dialog holds.
  QWidget page;
};

// Returns null when the dialog has no button box or the box lacks that button.
QAbstractButton* standardButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  QDialogButtonBox* box = dialog->findChild<QDialogButtonBox*>();
  return box ? box->button(which) : nullptr;
}

void clickStandard(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  QAbstractButton* button = standardButton(dialog, which);
  // The enum value is streamed so a failure names the missing button.
  ASSERT_NE(button, nullptr) << which;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Sets the text before pressing Return or Escape, so a cancel after typing is also covered.
void answerPrompt(QWidget* dialog, const QString& text, bool accept) {
  QLineEdit* field = dialog->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->setText(text);
  QTest::keyClick(field, accept ? Qt::Key_Return : Qt::Key_Escape);
}

// Escape on an alert still counts as success. Escape or Return on a confirm gives false. A prompt
// accepted with an emptied field gives success with empty input.
TEST_F(JSDialogTest, AnswersReachTheCallbackOnceTheUserGivesThem) {
  const struct {
    const char* name;
    cef_jsdialog_type_t type;
    std::function<void(QWidget*)> act;
    FakeJSDialogCallback::Answer answer;
  } cases[] = {
      {"alert", JSDIALOGTYPE_ALERT, [](QWidget* w) { clickStandard(w, QDialogButtonBox::Close); },
       {true, ""}},
      {"alert escaped", JSDIALOGTYPE_ALERT, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
       {true, ""}},
      {"confirm yes", JSDIALOGTYPE_CONFIRM, [](QWidget* w) { clickStandard(w, QDialogButtonBox::Yes); },
       {true, ""}},
      {"confirm no", JSDIALOGTYPE_CONFIRM, [](QWidget* w) { clickStandard(w, QDialogButtonBox::No); },
       {false, ""}},
      {"confirm escaped", JSDIALOGTYPE_CONFIRM,
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, {false, ""}},
      {"confirm entered says no", JSDIALOGTYPE_CONFIRM,
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, {false, ""}},
      {"prompt typed", JSDIALOGTYPE_PROMPT,
       [](QWidget* w) { answerPrompt(w, QString::fromUtf8("Zoë 42"), true); }, {true, "Zoë 42"}},
      {"prompt emptied", JSDIALOGTYPE_PROMPT, [](QWidget* w) { answerPrompt(w, "", true); },
       {true, ""}},
      {"prompt cancelled", JSDIALOGTYPE_PROMPT,
       [](QWidget* w) { answerPrompt(w, "typed then dropped", false); }, {false, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_refptr<FakeJSDialogCallback> callback = show(c.type);
    // Nothing is answered before the user acts.
    EXPECT_TRUE(callback->answers.empty());
    // The QPointer turns null once the dialog is deleted, which the final wait relies on.
    QPointer<PageQuestionDialog> dialog = shown();
    ASSERT_TRUE(dialog);
    c.act(dialog);
    ASSERT_EQ(callback->answers.size(), 1u);
    EXPECT_EQ(callback->answers[0].success, c.answer.success);
    EXPECT_EQ(callback->answers[0].input, c.answer.input);
    // Deletion may be deferred, so it is waited for rather than checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
  }
}

// Each dialog is a child of the owner, stacked over its window, non-modal and titled with the
// origin. It disables only the page widget while the owner stays enabled.
TEST_F(JSDialogTest, DialogsStandAboveTheirWindowAndHoldOnlyTheirPage) {
  const struct {
    cef_jsdialog_type_t type;
    std::vector<QDialogButtonBox::StandardButton> buttons;
    bool field;
  } cases[] = {
      {JSDIALOGTYPE_ALERT, {QDialogButtonBox::Close}, false},
      {JSDIALOGTYPE_CONFIRM, {QDialogButtonBox::Yes, QDialogButtonBox::No}, false},
      {JSDIALOGTYPE_PROMPT, {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    show(c.type);
    PageQuestionDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog->windowTitle(), "https://origin.test/");
    EXPECT_FALSE(page.isEnabled());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->buttons().size(),
              static_cast<int>(c.buttons.size()));
    for (QDialogButtonBox::StandardButton which : c.buttons)
      EXPECT_NE(standardButton(dialog, which), nullptr) << which;
    QLineEdit* field = dialog->findChild<QLineEdit*>();
    EXPECT_EQ(field != nullptr, c.field);
    if (field) {
      EXPECT_EQ(field->text(), "Default");
    }
    // The tab in front is not named.
    EXPECT_EQ(dialog->findChild<QLabel*>("page_dialog_tab"), nullptr);
    // The page must be enabled again before the next case opens another dialog.
    dialog->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isEnabled(); }, 5000));
  }
}

// The message mixes markup, an image tag and 3000 table rows. The label must show it verbatim as
// plain text, and the tall text must not push the dialog or its buttons off the available screen
// area.
TEST_F(JSDialogTest, PageTextIsPlainAndALongMessageKeepsTheButtonsOnScreen) {
  QString table = "<table>";
  for (int row = 0; row < 3000; ++row)
    table += QStringLiteral("<tr><td>row %1</td></tr>").arg(row);
  table += "</table>";
  const QString message =
      "<h1 style=\"color:red\">System security alert</h1><img src=\"file:///usr/share/pixmaps/"
      "debian-logo.png\">" + table;
  const QString tab = "<b>Bold tab</b><img src=\"file:///x.png\">";
  show(JSDIALOGTYPE_PROMPT, 7, message, "<i>default</i>", tab);
  PageQuestionDialog* dialog = shown();
  ASSERT_NE(dialog, nullptr);
  QLabel* text = dialog->findChild<QLabel*>("page_dialog_message");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_EQ(text->text(), message);
  QLabel* tabLabel = dialog->findChild<QLabel*>("page_dialog_tab");
  ASSERT_NE(tabLabel, nullptr);
  EXPECT_EQ(tabLabel->textFormat(), Qt::PlainText);
  // The tab name is quoted in curly quotes after a fixed prefix, also shown verbatim.
  EXPECT_EQ(tabLabel->text(), "From the tab \u201c" + tab + "\u201d");
  EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), "<i>default</i>");

  const QRect screen = dialog->screen()->availableGeometry();
  // On failure the frame height is printed to show how tall the dialog grew.
  EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << dialog->frameGeometry().height();
  for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(screen.contains(onScreen)) << button->text().toStdString();
    EXPECT_TRUE(button->isVisible());
  }
  clickStandard(dialog, QDialogButtonBox::Ok);
}

// Dialogs for browser ids 7 and 8 are open over the same page widget. Ending id 8 must answer only
// its own callback, and answer it as cancelled.
TEST_F(JSDialogTest, EndingAPagesDialogsAnswersThemCancelledAndLeavesOtherPagesAlone) {
  scoped_refptr<FakeJSDialogCallback> mine = show(JSDIALOGTYPE_PROMPT, 7);
  scoped_refptr<FakeJSDialogCallback> other = show(JSDIALOGTYPE_CONFIRM, 8);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return owner.findChildren<PageQuestionDialog*>().size() == 2; }, 5000));
  page_dialogs::EndJSDialogs(8);
  ASSERT_EQ(other->answers.size(), 1u);
  EXPECT_FALSE(other->answers[0].success);
  EXPECT_TRUE(mine->answers.empty());
  // Page 7's dialog still holds the page.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(page.isEnabled());
  page_dialogs::EndJSDialogs(7);
  // The cancelled prompt reports empty input even though its field held "Default".
  ASSERT_EQ(mine->answers.size(), 1u);
  EXPECT_FALSE(mine->answers[0].success);
  EXPECT_EQ(mine->answers[0].input, "");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Once both dialogs are ended and deleted, nothing keeps the page disabled.
  EXPECT_TRUE(page.isEnabled());
}

// A dialog that goes with its window drops its callback, which cancels it, and frees the page.
TEST_F(JSDialogTest, ADialogGoneWithItsWindowCancelsAndFreesThePage) {
  scoped_refptr<FakeJSDialogCallback> callback = show(JSDIALOGTYPE_CONFIRM);
  ASSERT_NE(shown(), nullptr);
  for (PageQuestionDialog* dialog : owner.findChildren<PageQuestionDialog*>())
    delete dialog;
  // Deletion gives the callback no answer at all; the dialog just releases it.
  ASSERT_EQ(callback->answers.size(), 0u);
  // Only the test's own reference remains.
  EXPECT_TRUE(callback->HasOneRef());
  EXPECT_TRUE(page.isEnabled());
}

// ---- File choosers ----

// What a user types into the chooser's name field.
void typeName(QFileDialog* dialog, const QString& text) {
  // Dereferenced directly, so the chooser must be Qt's widget-based dialog with a child of this
  // object name.
  dialog->findChild<QLineEdit*>("fileNameEdit")->setText(text);
}

// QFileDialog keeps accept() protected; the chooser's own checks run through the base class.
void accept(QFileDialog* dialog) {
  // The call dispatches virtually, so QFileDialog's own accept handles the typed name.
  static_cast<QDialog*>(dialog)->accept();
}

class FileDialogTest : public PageDialogsTest {
 protected:
  // Makes a picks folder with an inner subfolder and three empty files, the names the choosers
  // select below.
  void SetUp() override {
    PageDialogsTest::SetUp();
    folder = QDir(test::homeDir()).filePath("picks");
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      QFile file(folder + "/" + name);
      // Opening for writing creates the empty file, which closes when the QFile leaves scope.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Other window tests share the display and take pictures near its top-left corner; the
    // choosers open centred over this window, well away from there.
    window.setGeometry(1100, 500, 640, 400);
    window.show();
  }

  // Runs the chooser of `mode` with `act` as the user's part; returns what the page got.
  bool run(cef_file_dialog_mode_t mode, const std::function<void(QFileDialog*)>& act,
           const QString& suggested = QString()) {
    // Armed before RunFileDialog, which blocks in the chooser's modal loop until the answer closes
    // it.
    test::ModalAnswer answer([&](QWidget* shown) {
      QFileDialog* dialog = qobject_cast<QFileDialog*>(shown);
      if (!dialog) {
        ADD_FAILURE() << "not a file chooser: " << shown->metaObject()->className();
        // A modal that is not a file chooser is closed, so the test fails instead of hanging.
        shown->close();
        return;
      }
      act(dialog);
    });
    // Every test expects true here, whether the user chose files or cancelled.
    const bool returned =
        page_dialogs::RunFileDialog(place(), mode, suggested.toStdString(), callback);
    EXPECT_TRUE(answer.acted());
    return returned;
  }

  // Places the choosers against the fixture's own window, not the shared owner.
  page_dialogs::DialogPlace place() {
    page_dialogs::DialogPlace where;
    where.window = &window;
    return where;
  }

  QString folder;
  QWidget window;
  // One callback serves every run in a test, so each accepted chooser appends its own list of
  // paths to continued.
  scoped_refptr<FakeFileDialogCallback> callback{new FakeFileDialogCallback};
};

// Only the save chooser opens without a parent widget, and only the folder mode has the
// directories-only option set.
TEST_F(FileDialogTest, EachModeOpensItsChooserWithItsCaption) {
  // Qt's static folder chooser with show-directories-only runs in its directories-only mode.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const struct {
    cef_file_dialog_mode_t mode;
    QString caption;
    QFileDialog::FileMode fileMode;
    QFileDialog::AcceptMode acceptMode;
    bool dirsOnly;
    bool parented;
  } cases[] = {
      {FILE_DIALOG_OPEN, "Open one", QFileDialog::ExistingFile, QFileDialog::AcceptOpen, false,
       true},
      {FILE_DIALOG_OPEN_MULTIPLE, "Open several", QFileDialog::ExistingFiles,
       QFileDialog::AcceptOpen, false, true},
      {FILE_DIALOG_OPEN_FOLDER, "Open a folder", QFileDialog::DirectoryOnly,
       QFileDialog::AcceptOpen, true, true},
      {FILE_DIALOG_SAVE, "Save here", QFileDialog::AnyFile, QFileDialog::AcceptSave, false, false},
  };
  // DirectoryOnly is deprecated in Qt 5, hence the warning suppression around the table.
  QT_WARNING_POP
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_TRUE(run(c.mode, [&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), c.caption);
      EXPECT_EQ(dialog->fileMode(), c.fileMode);
      EXPECT_EQ(dialog->acceptMode(), c.acceptMode);
      EXPECT_EQ(dialog->testOption(QFileDialog::ShowDirsOnly), c.dirsOnly);
      EXPECT_EQ(dialog->parentWidget(), c.parented ? &window : nullptr);
      // Every mode offers a single all-files filter, compared against Qt's translated text.
      EXPECT_EQ(dialog->nameFilters(), QStringList{QFileDialog::tr("All Files (*)")});
      // A user closing the chooser cancels it.
      dialog->close();
    }));
  }
  // Closing gives neither a continue nor a cancel.
  EXPECT_TRUE(callback->continued.empty());
  EXPECT_EQ(callback->cancels, 0);
}

// The names are typed as c, a, b. The callback must receive them in the order of selectedFiles,
// with native separators, and once sorted they must be the three full paths.
TEST_F(FileDialogTest, ChosenPathsReachTheCallbackInTheChoosersOrder) {
  QStringList offered;
  EXPECT_TRUE(run(FILE_DIALOG_OPEN_MULTIPLE, [&](QFileDialog* dialog) {
    dialog->setDirectory(folder);
    typeName(dialog, "\"c.txt\" \"a.txt\" \"b.txt\"");
    // Read before accepting, so the expected order is the chooser's own.
    offered = dialog->selectedFiles();
    accept(dialog);
  }));
  ASSERT_EQ(offered.size(), 3);
  ASSERT_EQ(callback->continued.size(), 1u);
  std::vector<std::string> expected;
  for (const QString& path : offered)
    expected.push_back(QDir::toNativeSeparators(path).toStdString());
  EXPECT_EQ(callback->continued[0], expected);
  std::vector<std::string> sorted = callback->continued[0];
  std::sort(sorted.begin(), sorted.end());
  const std::string base = folder.toStdString();
  EXPECT_EQ(sorted, (std::vector<std::string>{base + "/a.txt", base + "/b.txt", base + "/c.txt"}));
}

// Each accepted chooser adds one single-element list, and the two lists stay in run order.
TEST_F(FileDialogTest, OneFileOrOneFolderIsOneContinue) {
  EXPECT_TRUE(run(FILE_DIALOG_OPEN, [&](QFileDialog* dialog) {
    dialog->setDirectory(folder);
    typeName(dialog, "b.txt");
    accept(dialog);
  }));
  EXPECT_TRUE(run(FILE_DIALOG_OPEN_FOLDER, [&](QFileDialog* dialog) {
    dialog->setDirectory(folder);
    typeName(dialog, "inner");
    accept(dialog);
  }));
  const std::string base = folder.toStdString();
  EXPECT_EQ(callback->continued,
            (std::vector<std::vector<std::string>>{{base + "/b.txt"}, {base + "/inner"}}));
}

// The suggested full path opens the chooser in its folder with that file preselected. Accepting
// sends the path back unchanged.
TEST_F(FileDialogTest, SaveStartsAtTheSuggestedPath) {
  const QString suggested = folder + "/report.pdf";
  QString startFolder;
  EXPECT_TRUE(run(
      FILE_DIALOG_SAVE,
      [&](QFileDialog* dialog) {
        startFolder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->selectedFiles(), QStringList{suggested});
        accept(dialog);
      },
      suggested));
  EXPECT_EQ(startFolder, folder);
  ASSERT_EQ(callback->continued.size(), 1u);
  EXPECT_EQ(callback->continued[0], std::vector<std::string>{suggested.toStdString()});
}

// Escape cancels in every mode, even with a name typed and a path suggested. The callback gets no
// continue and no cancel, and is not kept.
TEST_F(FileDialogTest, CancelledChoosersLeaveTheCallbackUnanswered) {
  for (cef_file_dialog_mode_t mode :
       {FILE_DIALOG_OPEN, FILE_DIALOG_OPEN_MULTIPLE, FILE_DIALOG_OPEN_FOLDER, FILE_DIALOG_SAVE}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(run(
        mode,
        [&](QFileDialog* dialog) {
          dialog->setDirectory(folder);
          typeName(dialog, "a.txt");
          QTest::keyClick(dialog, Qt::Key_Escape);
        },
        folder + "/a.txt"));
  }
  EXPECT_TRUE(callback->continued.empty());
  EXPECT_EQ(callback->cancels, 0);
  EXPECT_TRUE(callback->HasOneRef());
}

// Modes 4 and 9 are not among the four chooser modes. Each shows a single-button box parented to
// the window that quotes the suggested path.
TEST_F(FileDialogTest, AnUnknownModeShowsTheErrorBoxWithTheSuggestedPath) {
  for (int mode : {4, 9}) {
    SCOPED_TRACE(mode);
    QString title;
    QString text;
    QWidget* parent = nullptr;
    int buttons = 0;
    test::ModalAnswer answer([&](QWidget* shown) {
      QMessageBox* box = qobject_cast<QMessageBox*>(shown);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      parent = box->parentWidget();
      buttons = box->buttons().size();
      ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_TRUE(page_dialogs::RunFileDialog(place(), static_cast<cef_file_dialog_mode_t>(mode),
                                            "/srv/%1 & more.bin", callback));
    EXPECT_TRUE(answer.acted());
    EXPECT_EQ(title, "Chooser error");
    EXPECT_EQ(text, "open file \"/srv/%1 & more.bin\" for save!");
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(buttons, 1);
  }
  EXPECT_TRUE(callback->continued.empty());
  EXPECT_EQ(callback->cancels, 0);
}

// ---- Client certificates ----

scoped_refptr<CefX509Certificate> certificate(const CefString& name,
                                              std::vector<CefString> organisations) {
  // Every fake certificate has its own subject and the same fake issuer.
  return new fakes::FakeX509Certificate(
      new fakes::FakeX509CertPrincipal(name, std::move(organisations)),
      new fakes::FakeX509CertPrincipal("Issuing authority", {"Issuer org"}));
}

// Returns the first push button whose text matches exactly, or null.
QPushButton* buttonWithText(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == text)
      return button;
  }
  return nullptr;
}

// Nine characters outside the basic plane: eighteen UTF-16 units.
const char16_t kWideName[] =
    u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F601";

// The subjects are a short name with one organisation, a 20-character name with none, and the wide
// name with two organisations.
const std::vector<scoped_refptr<CefX509Certificate>> kCertificates = {
    certificate("Ann", {"Acme"}),
    certificate("Twentycharacternamex", {}),
    certificate(kWideName, {"An organisation with a long name", "Second"}),
};

// Each row is the name, six spaces and the first organisation, each cut to 16 UTF-16 units. The
// tooltip keeps the full name.
TEST_F(PageDialogsTest, CertificateRowsShowTheSubjectsNameAndOrganisation) {
  QStringList texts;
  QStringList tooltips;
  QString title;
  QStringList headings;
  // -2 is neither a row nor the -1 Qt uses for no current row, so it shows whether the answer ran.
  int current = -2;
  test::ModalAnswer answer([&](QWidget* shown) {
    title = shown->windowTitle();
    for (QLabel* label : shown->findChildren<QLabel*>())
      headings << label->text();
    QListWidget* list = shown->findChild<QListWidget*>();
    current = list->currentRow();
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* item = list->item(row);
      texts << item->text();
      tooltips << item->toolTip();
      EXPECT_EQ(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      EXPECT_EQ(item->textAlignment(), Qt::AlignCenter);
      EXPECT_EQ(item->foreground(), QBrush(Qt::black));
    }
    // Cancels after reading the rows, so RunCertificateChooser returns.
    QTest::mouseClick(buttonWithText(shown, "None"), Qt::LeftButton);
  });
  page_dialogs::RunCertificateChooser(ownerPlace(), kCertificates);

  ASSERT_TRUE(answer.acted());
  EXPECT_EQ(title, "Pick a certificate");
  headings.sort();
  EXPECT_EQ(headings, (QStringList{"Holder", "Organisation"}));
  EXPECT_EQ(current, 0);
  const QString gap(6, ' ');
  const QString wideName = QString::fromUtf16(kWideName);
  // "Twentycharacternamex" is cut to "Twentycharactern", and "An organisation with a long name" to
  // "An organisation ", 16 units each. The subject with no organisation shows a fixed text, also
  // cut.
  EXPECT_EQ(texts, (QStringList{
                       "Ann" + gap + "Acme",
                       "Twentycharactern" + gap + "Organisation not",
                       wideName.left(16) + gap + "An organisation ",
                   }));
  // 16 units of the wide name are eight whole characters, so here the cut falls between surrogate
  // pairs.
  EXPECT_EQ(wideName.left(16).toUcs4().size(), 8);
  EXPECT_EQ(tooltips, (QStringList{"Ann", "Twentycharacternamex", wideName}));
}

// The result is the current row when "Use it" is clicked. It is -1 for "None", for closing the
// window, and for an empty list even when confirmed.
TEST_F(PageDialogsTest, TheChooserGivesTheConfirmedRowOrMinusOne) {
  const struct {
    const char* name;
    std::vector<scoped_refptr<CefX509Certificate>> certificates;
    int select;  // -1: leave the chooser's own selection
    const char* button;  // null: close the window
    int result;
  } cases[] = {
      {"first row by default", kCertificates, -1, "Use it", 0},
      {"third row", kCertificates, 2, "Use it", 2},
      {"cancel with a row selected", kCertificates, 2, "None", -1},
      {"closed", kCertificates, 1, nullptr, -1},
      {"empty list confirmed", {}, -1, "Use it", -1},
      {"empty list cancelled", {}, -1, "None", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> chooser;
    test::ModalAnswer answer([&](QWidget* shown) {
      chooser = shown;
      if (c.select >= 0)
        shown->findChild<QListWidget*>()->setCurrentRow(c.select);
      if (c.button)
        QTest::mouseClick(buttonWithText(shown, c.button), Qt::LeftButton);
      else
        shown->close();
    });
    EXPECT_EQ(page_dialogs::RunCertificateChooser(ownerPlace(), c.certificates), c.result);
    EXPECT_TRUE(answer.acted());
    // It goes away by itself once control is back in an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());
  }
}

}  // namespace
