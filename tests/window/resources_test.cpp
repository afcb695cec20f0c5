// The built-in resources: language files, style sheets, icons and the application image; Qt's own
// dialogs in the chosen language.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <utility>

#include "applications/client/panora/settings/translator.h"
#include "tests/support/test_environment.h"

namespace {

// The three language codes with locale resources, in the order the language test walks them.
const QStringList kLanguages = {"zh-CN", "zh-TW", "en-US"};

QByteArray readBytes(const QString& path) {
  QFile file(path);
  // An unopenable file gives an empty array, so a missing resource shows up as failed
  // expectations.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readResource(const QString& path) {
  return QString::fromUtf8(readBytes(path));
}

// Member names in file order; a parsed JSON object would sort them.
QStringList keysInFileOrder(const QString& text) {
  QStringList keys;
  // Matches a quoted name of capitals and underscores at the start of a line, followed by a colon;
  // e.g. `  "CONNECT_STATE_HTTPS": "Secure",` yields CONNECT_STATE_HTTPS. Names of another form
  // are not collected.
  QRegularExpressionMatchIterator it = QRegularExpression("^\\s*\"([A-Z_]+)\"\\s*:",
      QRegularExpression::MultilineOption).globalMatch(text);
  while (it.hasNext())
    keys << it.next().captured(1);
  return keys;
}

QStringList selectors(const QString& sheet) {
  QStringList result;
  // Takes the text before each brace-enclosed block, with whitespace collapsed, so layout
  // differences between the two sheets do not count.
  QRegularExpressionMatchIterator it = QRegularExpression("([^{}]+)\\{[^}]*\\}").globalMatch(sheet);
  while (it.hasNext())
    result << it.next().captured(1).simplified();
  return result;
}

TEST(LanguageFiles, EveryKeyHasTextInEveryLanguageInOneOrder) {
  QStringList reference = keysInFileOrder(readResource(":/resources/locales/en-US"));
  // English is the reference: 99 keys, none repeated, since removeDuplicates returns how many it
  // removed.
  ASSERT_EQ(reference.size(), 99);
  EXPECT_EQ(reference.removeDuplicates(), 0);
  Translator* translator = Translator::getInstance();
  for (const QString& language : kLanguages) {
    const QByteArray raw = readBytes(":/resources/locales/" + language);
    // Each locale file begins with the UTF-8 byte order mark.
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF")) << language.toStdString();
    EXPECT_EQ(keysInFileOrder(QString::fromUtf8(raw)), reference) << language.toStdString();
    // SetLanguage changes the shared singleton, so the last language set stays in force for later
    // tests; the fixture below resets it.
    translator->SetLanguage(language);
    for (const QString& key : reference)
      EXPECT_FALSE(translator->Translate(key).isEmpty()) << language.toStdString() << " " << key.toStdString();
  }
}

// Non-ASCII text, embedded HTML markup and a trailing space must all come through unchanged.
TEST(LanguageFiles, TextsArriveAsUtf8WithMarkupAndTrailingBlankIntact) {
  Translator* translator = Translator::getInstance();
  translator->SetLanguage("zh-TW");
  EXPECT_EQ(translator->Translate("CONNECT_STATE_GMSSL"), QString::fromUtf8("國密"));
  translator->SetLanguage("zh-CN");
  EXPECT_EQ(translator->Translate("DOMAIN_INFO_LABEL_DOMAIN_WARING_STATE"),
            QString::fromUtf8("<font color='#ff8800'>连接不安全,此网站包含混合内容</font>"));
  translator->SetLanguage("en-US");
  EXPECT_EQ(translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_ABOUT_CONTENT"),
            "Welcome to use the Tovemar browser ");
}

// Setting a language also switches Qt's own texts: the standard buttons of a message box and the
// label of the non-native file dialog.
TEST(QtDialogTexts, FollowTheChosenLanguage) {
  const struct {
    const char* language;
    const char* close;
    const char* yes;
    const char* no;
    const char* ok;
    const char* cancel;
    const char* fileName;
  } cases[] = {
      {"zh-CN", "关闭", "是(&Y)", "否(&N)", "确定", "取消", "文件名称(&N)："},
      {"zh-TW", "關閉", "是(&Y)", "否(&N)", "確定", "取消", "檔名(&N)："},
      {"en-US", "Close", "&Yes", "&No", "OK", "Cancel", "File &name:"},
  };
  for (const auto& c : cases) {
    Translator::getInstance()->SetLanguage(c.language);
    const QMessageBox box(QMessageBox::Question, "title", "text",
                          QMessageBox::Close | QMessageBox::Yes | QMessageBox::No |
                              QMessageBox::Ok | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Close, c.close}, {QMessageBox::Yes, c.yes}, {QMessageBox::No, c.no},
        {QMessageBox::Ok, c.ok},       {QMessageBox::Cancel, c.cancel}};
    for (const auto& [button, text] : buttons)
      EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(text)) << c.language;
    QFileDialog chooser;
    // Only the non-native dialog is built from Qt widgets, so its child label can be found by
    // object name.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(chooser.findChild<QLabel*>("fileNameLabel")->text(), QString::fromUtf8(c.fileName))
        << c.language;
  }
}

// The two themes must list the same 58 selectors in the same order, so a theme switch restyles the
// same widgets.
TEST(StyleSheets, BothThemesHaveTheSameSelectorsInTheSameOrder) {
  const QStringList light = selectors(readResource(":/resources/light.qss"));
  const QStringList dark = selectors(readResource(":/resources/dark.qss"));
  EXPECT_EQ(light.size(), 58);
  EXPECT_EQ(light, dark);
  EXPECT_TRUE(light.contains("StatusWidget#status_widget"));
}

TEST(StyleSheets, EveryNamedIconExistsInTheThemesVariant) {
  // Captures the resource path inside url(...), e.g. ":resources/svgs/close_dark.svg".
  const QRegularExpression url("url\\((:resources/svgs/[^)]+)\\)");
  // Fourteen icons in the light sheet, thirteen in the dark one, whose close hover has none.
  for (const auto& [theme, expectedIcons] : {std::pair<QString, int>("light", 14), {"dark", 13}}) {
    const QString sheet = readResource(":/resources/" + theme + ".qss");
    int icons = 0;
    QRegularExpressionMatchIterator it = url.globalMatch(sheet);
    while (it.hasNext()) {
      const QString path = it.next().captured(1);
      ++icons;
      EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
      // Only the light close button's hover shows the white glyph on its red background.
      if (theme == "dark" || path != ":resources/svgs/close_dark.svg") {
        EXPECT_TRUE(path.endsWith("_" + theme + ".svg")) << path.toStdString();
      }
    }
    EXPECT_EQ(icons, expectedIcons) << theme.toStdString();
  }
}

TEST(Images, EveryIconRendersAndTheAppImageIs72SquareWithAlpha) {
  int icons = 0;
  // Walks only the direct entries of the svgs directory, without subdirectories.
  QDirIterator it(":/resources/svgs");
  while (it.hasNext()) {
    const QString path = it.next();
    QSvgRenderer renderer(path);
    EXPECT_TRUE(renderer.isValid()) << path.toStdString();
    ++icons;
  }
  // Twelve themed glyphs in two variants, five connection states, the dialog and tab icons.
  EXPECT_EQ(icons, 31);
  // The application image must be 72×72 with an alpha channel.
  const QImage app(":/resources/images/app.png");
  EXPECT_EQ(app.size(), QSize(72, 72));
  EXPECT_TRUE(app.hasAlphaChannel());
}

class TranslatorTable : public ::testing::Test {
 protected:
  // Starts every test from English, because the singleton keeps whatever table an earlier test
  // left.
  void SetUp() override { Translator::getInstance()->SetLanguage("en-US"); }
  // Fixtures are read from the source tree rather than the built-in resources.
  static QString fixture(const char* name) { return test::sourceDir() + "/tests/window/data/" + name; }
};

TEST_F(TranslatorTable, MissingKeyOrNonStringValueGivesEmptyText) {
  Translator* translator = Translator::getInstance();
  // Loading replaces the whole table: only string values come back, while a number, a nested
  // object, a key this file lacks (even one the English file has) and the empty key all give "".
  translator->loadTranslations(fixture("mixed_values.json"));
  EXPECT_EQ(translator->Translate("PLAIN"), "plain text");
  EXPECT_EQ(translator->Translate("NUMBER"), "");
  EXPECT_EQ(translator->Translate("NESTED"), "");
  EXPECT_EQ(translator->Translate("CONNECT_STATE_HTTPS"), "");
  EXPECT_EQ(translator->Translate(""), "");
}

TEST_F(TranslatorTable, UnreadableOrBrokenFileKeepsThePreviousTable) {
  Translator* translator = Translator::getInstance();
  // An unknown language plus a broken and an empty file, each leaves the en-US table from SetUp in
  // place.
  translator->SetLanguage("fr-FR");
  translator->loadTranslations(fixture("broken.json"));
  translator->loadTranslations(fixture("empty.json"));
  EXPECT_EQ(translator->Translate("CONNECT_STATE_HTTPS"), "Secure");
}

TEST_F(TranslatorTable, FileThatIsNotAnObjectGivesEmptyTexts) {
  Translator* translator = Translator::getInstance();
  // A valid file whose top level is an array replaces the table with an empty one.
  translator->loadTranslations(fixture("array.json"));
  EXPECT_EQ(translator->Translate("CONNECT_STATE_HTTPS"), "");
}

}  // namespace
