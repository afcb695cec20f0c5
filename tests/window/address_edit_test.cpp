// The address field and its security badge: the badge's decision, look and click, the site
// information, the context menu, and where typed text begins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "applications/client/panora/address_field/address_edit.h"
#include "applications/client/panora/address_field/domain_info_widget.h"
#include "applications/client/panora/address_field/status_widget.h"
#include "applications/client/panora/settings/translator.h"
#include "tests/fakes/fake_ssl_status.h"
#include "tests/support/test_environment.h"
#include "tests/window/mouse_input.h"

namespace {

using fakes::FakeSSLStatus;

// Marks a row with no SSL status at all: ssl() and the ProtocolName cases turn it into a null
// pointer. Version 0, by contrast, still builds a real FakeSSLStatus.
constexpr int kNoStatus = -1;

// An SSL status double, or null for kNoStatus.
scoped_refptr<CefSSLStatus> ssl(int version, int content = SSL_CONTENT_NORMAL_CONTENT) {
  if (version == kNoStatus)
    return nullptr;
  // The int arguments are cast straight to the CEF enums, so out-of-range versions such as 42 or
  // 12 reach the code under test unchanged.
  return new FakeSSLStatus(static_cast<cef_ssl_version_t>(version),
                           static_cast<cef_ssl_content_status_t>(content));
}

// Expectations go through the program's own Translator, so they follow whatever language
// SetLanguage chose rather than fixed literals.
QString tr(const char* key) {
  return Translator::getInstance()->Translate(key);
}

TEST(BadgeType, DecidedByAddressVersionAndContent) {
  const struct {
    const char* address;
    int version;
    int content;
    StatusWidget::BadgeType type;
  } cases[] = {
      {"chrome://settings/downloads", kNoStatus, 0, StatusWidget::BuiltIn},
      {"chrome://settingsx", kNoStatus, 0, StatusWidget::BuiltIn},
      {"chrome://settings/index", SSL_CONNECTION_VERSION_GMTLS, 0, StatusWidget::BuiltIn},
      {"CHROME://SETTINGS/INDEX", kNoStatus, 0, StatusWidget::NotSecure},
      {"http://example.org/", kNoStatus, 0, StatusWidget::NotSecure},
      {"http://example.org/", SSL_CONNECTION_VERSION_GMTLS, 0, StatusWidget::NotSecure},
      {"about:blank", kNoStatus, 0, StatusWidget::NotSecure},
      {"hello world", kNoStatus, 0, StatusWidget::NotSecure},
      // An https address the engine told nothing of is not taken as secure on its word.
      {"https://example.org/", kNoStatus, 0, StatusWidget::NotSecure},
      {"https://example.org/", SSL_CONNECTION_VERSION_TLS1_3, 0, StatusWidget::Secure},
      {"https://example.org/", SSL_CONNECTION_VERSION_UNKNOWN, 0, StatusWidget::Secure},
      {"https://gm.example.org/", SSL_CONNECTION_VERSION_GMTLS, 0, StatusWidget::GmTls},
      {"https://gm.example.org/", SSL_CONNECTION_VERSION_GMTLS, SSL_CONTENT_RAN_INSECURE_CONTENT,
       StatusWidget::GmTls},
      {"https://example.org/", SSL_CONNECTION_VERSION_TLS1_2, SSL_CONTENT_DISPLAYED_INSECURE_CONTENT,
       StatusWidget::Warning},
      {"https://example.org/", 42, SSL_CONTENT_RAN_INSECURE_CONTENT, StatusWidget::Warning},
      {"", kNoStatus, 0, StatusWidget::Unknown},
      {"http://exa mple.org/", kNoStatus, 0, StatusWidget::Unknown},
      {"https://[::1", SSL_CONNECTION_VERSION_TLS1_3, 0, StatusWidget::Unknown},
  };
  for (const auto& c : cases) {
    const scoped_refptr<CefSSLStatus> status = ssl(c.version, c.content);
    // The streamed address, version and content name the failing row, since one EXPECT_EQ serves
    // every case.
    EXPECT_EQ(StatusWidget::badgeType(c.address, status.get()), c.type)
        << c.address << " version " << c.version << " content " << c.content;
  }
}

// A null status reads as UNKNOWN, and versions 1 through 8 have the names listed. Versions 0, 9
// and -7 have no name and give an empty string.
TEST(ProtocolName, NamesEveryKnownVersionAndNothingElse) {
  const struct {
    int version;
    const char* name;
  } cases[] = {{kNoStatus, "UNKNOWN"}, {0, ""},        {1, "SSL2"},   {2, "SSL3"},
               {3, "TLS1"},            {4, "TLS1_1"},  {5, "TLS1_2"}, {6, "TLS1_3"},
               {7, "QUIC"},            {8, "SM1_1"},   {9, ""},       {-7, ""}};
  for (const auto& c : cases) {
    // Only -1 becomes null here. -7 is not kNoStatus, so it still gets a status object and checks
    // a negative version that has no name.
    const scoped_refptr<CefSSLStatus> status =
        c.version == kNoStatus ? nullptr : new FakeSSLStatus(static_cast<cef_ssl_version_t>(c.version),
                                                             SSL_CONTENT_NORMAL_CONTENT);
    EXPECT_EQ(DomainInfoWidget::protocolName(status.get()), c.name) << c.version;
  }
}

// Shows an AddressEdit inside a real top-level window and finds its badge by object name, so the
// tests can inspect the child widgets the field builds for itself.
class AddressEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixing the language makes the English literals compared in later tests, such as menu entries
    // and site-information states, match.
    Translator::getInstance()->SetLanguage("en-US");
    // The clipboard is shared across tests; emptying it makes Paste start disabled in the menu
    // tests.
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    // The field is parented to window, so it is destroyed along with the fixture's window and
    // needs no delete.
    field = new AddressEdit(&window);
    field->setGeometry(10, 10, 600, 36);
    window.resize(640, 60);
    window.show();
    // Waiting for exposure makes geometry, font metrics and grabbed pixels real before any test
    // reads them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // If the field no longer builds a child named status_widget, the ASSERT stops every test here.
    badge = field->findChild<StatusWidget*>("status_widget");
    ASSERT_NE(badge, nullptr);
  }

  // The site-information popup is a separate top-level widget, not a child of window, so it would
  // outlive the fixture unless it is closed here.
  void TearDown() override {
    if (QWidget* open = popup())
      open->close();
  }

  QString badgeText() const { return badge->findChild<QLabel*>("status_text_label")->text(); }

  // Looks for the popup by object name among all top-level widgets; returns null when no such
  // widget exists.
  static QWidget* popup() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "domain_info_view")
        return widget;
    }
    return nullptr;
  }

  // Neither the popup nor the found label is checked for null, so call this only after asserting
  // that the popup exists.
  static QString popupText(const char* name) { return popup()->findChild<QLabel*>(name)->text(); }

  // Clicks 8 pixels from the left edge at mid-height, a point inside even the narrowest badge,
  // which is 32 pixels wide.
  void clickBadge() { QTest::mouseClick(badge, Qt::LeftButton, Qt::NoModifier, QPoint(8, badge->height() / 2)); }

  QWidget window;
  AddressEdit* field = nullptr;
  StatusWidget* badge = nullptr;
};

// Each row fixes the badge's text and tooltip by translation key, and its label colour. The width
// check requires the badge to be its text's advance plus 32 pixels. A null key expects an empty
// text and tooltip, as for the unparsable address, which still gets the grey colour.
TEST_F(AddressEditTest, BadgeShowsIconTextColourTooltipAndFitsItsText) {
  const struct {
    const char* address;
    int version;
    int content;
    const char* textKey;
    const char* tooltipKey;
    const char* colour;
  } cases[] = {
      {"chrome://settings/index", kNoStatus, 0, "CONNECT_STATE_INNER", "ADDRESS_EDIT_INNER_INFO", "#00b2ee"},
      {"http://example.org/", kNoStatus, 0, "CONNECT_STATE_HTTP", "ADDRESS_EDIT_HTTP_INFO", "#9aa0a6"},
      {"https://example.org/", 6, 0, "CONNECT_STATE_HTTPS", "ADDRESS_EDIT_HTTPS_INFO", "#007bff"},
      {"https://example.org/", 8, 1, "CONNECT_STATE_GMSSL", "ADDRESS_EDIT_HTTPS_INFO", "#007bff"},
      {"https://example.org/", 5, 2, "CONNECT_STATE_WARING", "ADDRESS_EDIT_HTTPS_WARING", "#ff8800"},
      {"http://exa mple.org/", kNoStatus, 0, nullptr, nullptr, "#9aa0a6"},
  };
  for (const auto& c : cases) {
    // One field serves every row, so each UpdateAddress must fully replace the badge state left by
    // the previous row.
    field->UpdateAddress(c.address, ssl(c.version, c.content));
    QLabel* text = badge->findChild<QLabel*>("status_text_label");
    const QString expected = c.textKey ? tr(c.textKey) : QString();
    EXPECT_EQ(text->text(), expected) << c.address;
    EXPECT_EQ(badge->toolTip(), c.tooltipKey ? tr(c.tooltipKey) : QString()) << c.address;
    // The colour is checked through the exact style-sheet string set on the label, so changing
    // that string's format fails this check even when the colour stays the same.
    EXPECT_EQ(text->styleSheet(), QString("color: %1;font-size:13px;").arg(c.colour)) << c.address;
    EXPECT_EQ(badge->width(), text->fontMetrics().horizontalAdvance(expected) + 32) << c.address;
    const QPixmap icon = badge->findChild<QLabel*>("status_icon_label")->pixmap(Qt::ReturnByValue);
    // At this test's device pixel ratio the icon is 16 by 16 pixels; the scaled-screen test checks
    // the ratio 1.5.
    EXPECT_EQ(icon.size(), QSize(16, 16));
  }
}

// Before any address is set, the badge shows no text and is 32 pixels wide. With the translations
// from mixed_values.json, the https address without a status must show no text either, so the
// width is again just the 32.
TEST_F(AddressEditTest, EmptyFieldAndMissingTextsGiveTheNarrowBadge) {
  EXPECT_EQ(badgeText(), "");
  EXPECT_EQ(badge->width(), 32);
  Translator::getInstance()->loadTranslations(test::sourceDir() + "/tests/window/data/mixed_values.json");
  field->UpdateAddress("https://example.org/", nullptr);
  EXPECT_EQ(badgeText(), "");
  EXPECT_EQ(badge->width(), 32);
}

TEST_F(AddressEditTest, LongAddressShowsFromItsBeginningRightOfTheSeparator) {
  const QString address = "https://example.org/" + QString(400, 'a');
  field->UpdateAddress(address, ssl(SSL_CONNECTION_VERSION_TLS1_3));
  // Processing events lets any queued cursor or layout change run before the cursor position is
  // read.
  QApplication::processEvents();
  EXPECT_EQ(field->text(), address);
  EXPECT_EQ(field->cursorPosition(), 0);
  const QLabel* separator = field->findChild<QLabel*>("separator_label");
  EXPECT_EQ(separator->text(), "|");
  // The text margin reserves the badge, the separator and 3 more pixels. The separator starts 3
  // pixels after the badge. The cursor at 0 keeps the start of the 420-character address in view.
  EXPECT_EQ(field->textMargins().left(), badge->width() + separator->width() + 3);
  EXPECT_EQ(separator->geometry().left(), 3 + badge->width());
}

TEST_F(AddressEditTest, ClickOpensSiteInformationBelowTheBadge) {
  const char* kUnsafe = "The connection is not secure";
  const char* kMixed = "The connection is not secure, this website contains mixed content";
  const char* kSafe = "The connection is secure";
  // An empty protocol name falls back to the translated certificate text, as for version 0 and the
  // unnamed version 12. A null status shows UNKNOWN. An https address without a status is
  // described as unsafe, while version 12 still counts as safe.
  const struct {
    const char* address;
    int version;
    int content;
    const char* state;
    const char* infoKey;
    const char* certificate;  // a protocol name, or null for the empty-certificate text
  } cases[] = {
      {"http://plain.example.org/", kNoStatus, 0, kUnsafe,
       "DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO", "UNKNOWN"},
      {"http://plain.example.org/", 0, 0, kUnsafe,
       "DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO", nullptr},
      {"https://gm.example.org/", 8, 1, kMixed,
       "DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO", "SM1_1"},
      {"https://tls.example.org/", 6, 0, kSafe,
       "DOMAIN_INFO_LABEL_DOMAIN_SAFE_INFO", "TLS1_3"},
      {"https://tls.example.org/", kNoStatus, 0, kUnsafe,
       "DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO", "UNKNOWN"},
      {"https://odd.example.org/", 12, 0, kSafe,
       "DOMAIN_INFO_LABEL_DOMAIN_SAFE_INFO", nullptr},
  };
  for (const auto& c : cases) {
    field->UpdateAddress(c.address, ssl(c.version, c.content));
    clickBadge();
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(popup()->isVisible()) << c.address;
    // The popup's top-left corner must land on the badge's bottom-left corner, in global
    // coordinates.
    EXPECT_EQ(popup()->pos(), badge->mapToGlobal(QPoint(0, badge->height()))) << c.address;
    EXPECT_EQ(popupText("label_domain_host"), QUrl(c.address).host()) << c.address;
    EXPECT_EQ(popupText("label_domain_state"), c.state) << c.address;
    EXPECT_EQ(popupText("label_domain_info"), tr(c.infoKey)) << c.address;
    EXPECT_EQ(popupText("label_cert_state"), tr("DOMAIN_INFO_LABEL_DOMAIN_CERT_STATE"));
    EXPECT_EQ(popupText("label_cert_info"),
              c.certificate ? QString(c.certificate) : tr("DOMAIN_INFO_LABEL_DOMAIN_CERT_INFO"))
        << c.address;
    // The popup is closed each round, so the next row's click must show it again and the isVisible
    // check means something.
    popup()->close();
  }
}

// The program's own state texts carry their colour as markup: shown in that colour, no tags.
TEST_F(AddressEditTest, SiteInformationStatesShowInTheirOwnColour) {
  // The language set here stays in the Translator; the next test's SetUp sets en-US again.
  Translator::getInstance()->SetLanguage("zh-CN");
  const struct {
    const char* address;
    int version;
    int content;
    const char* state;
    QRgb colour;
  } cases[] = {
      {"http://plain.example.org/", kNoStatus, 0, "您与此网站之间建立的连接不安全", 0xfa3264},
      {"https://mixed.example.org/", 6, 2, "连接不安全,此网站包含混合内容", 0xff8800},
  };
  for (const auto& c : cases) {
    field->UpdateAddress(c.address, ssl(c.version, c.content));
    clickBadge();
    ASSERT_NE(popup(), nullptr);
    QLabel* state = popup()->findChild<QLabel*>("label_domain_state");
    EXPECT_EQ(state->text(), QString::fromUtf8(c.state)) << c.address;
    // Grabs the label as drawn and counts the pixels whose RGB, ignoring alpha, equals the
    // expected colour exactly. More than 20 such pixels show the text was painted in it, and the
    // text check above already rules out visible tags.
    const QImage drawn = state->grab().toImage();
    int inColour = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) inColour += (drawn.pixel(x, y) & 0xffffff) == c.colour;
    EXPECT_GT(inColour, 20) << c.address;
    popup()->close();
  }
}

TEST_F(AddressEditTest, BuiltInAndUnknownAddressesOpenNothing) {
  // For these addresses the badge still emits clicked, and a popup widget exists, but it stays
  // hidden.
  for (const char* address : {"chrome://settings/downloads", ""}) {
    field->UpdateAddress(address, nullptr);
    // The spy is made for each address, so the count covers only this click.
    QSignalSpy clicked(badge, &StatusWidget::clicked);
    clickBadge();
    EXPECT_EQ(clicked.count(), 1) << address;
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->isVisible()) << address;
  }
}

// Only a left press and release that both land on the badge count as a click. Releasing beyond the
// badge's width emits nothing, and so does a right-button pair. A 1-pixel move within the badge
// still emits one click.
TEST_F(AddressEditTest, PressDraggedOffTheBadgeIsNoClick) {
  QSignalSpy clicked(badge, &StatusWidget::clicked);
  test::sendMouse(badge, QEvent::MouseButtonPress, {5, 5});
  test::sendMouse(badge, QEvent::MouseButtonRelease, {badge->width() + 5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 0);
  test::sendMouse(badge, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  test::sendMouse(badge, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 0);
  test::sendMouse(badge, QEvent::MouseButtonPress, {5, 5});
  test::sendMouse(badge, QEvent::MouseButtonRelease, {6, 6}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(AddressEditTest, GainingFocusReportsEnteredInput) {
  QSignalSpy entered(field, &AddressEdit::enteredInput);
  // A focus-in event sent directly, without the field really taking focus, is enough for one
  // enteredInput.
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(field, &focus);
  EXPECT_EQ(entered.count(), 1);
}

// Counts the Escape presses that reach a widget.
class EscapeCounter : public QObject {
 public:
  // Only counts; returning false lets every event go on to the watched widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      ++count;
    return false;
  }
  int count = 0;
};

// An IPv6 address with a port checks that the text put back is exactly the string given to
// UpdateAddress, brackets and port included.
TEST_F(AddressEditTest, EscapePutsThePageAddressBackOverTypedText) {
  EscapeCounter reachingWindow;
  window.installEventFilter(&reachingWindow);
  field->UpdateAddress("http://[::1]:8000/page", nullptr);
  field->setFocus();
  // Selecting everything first makes the typed keys replace the address rather than insert into
  // it.
  field->selectAll();
  QTest::keyClicks(field, "half typed");
  // The field consumes this Escape itself: it restores and selects the address, so the filter on
  // window must see none of it.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "http://[::1]:8000/page");
  EXPECT_EQ(field->selectedText(), "http://[::1]:8000/page");
  EXPECT_EQ(reachingWindow.count, 0);
  // Nothing left to put back: the window has the key.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "http://[::1]:8000/page");
  EXPECT_EQ(reachingWindow.count, 1);
}

// One recorded context-menu action; separators are stored with the text "-".
struct MenuEntry {
  QString text;
  bool enabled;
  QKeySequence shortcut;
};

class AddressEditMenuTest : public AddressEditTest {
 protected:
  // Opens the field's context menu, records its entries, and triggers the named one.
  QList<MenuEntry> openMenu(const QString& trigger = QString()) {
    QList<MenuEntry> entries;
    // The timer is queued before the event is sent, so it fires inside the menu's event loop while
    // the menu is the active popup. The lambda captures entries and trigger by reference, which
    // stay valid only until openMenu returns. If no menu is active, nothing is recorded.
    QTimer::singleShot(0, [&] {
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        entries.append({action->isSeparator() ? "-" : action->text(), action->isEnabled(), action->shortcut()});
        if (!trigger.isEmpty() && action->text() == trigger)
          chosen = action;
      }
      // Closing first ends the menu's loop; the chosen action then acts on the field before
      // sendEvent returns.
      menu->close();
      if (chosen)
        chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 10), field->mapToGlobal(QPoint(100, 10)));
    QApplication::sendEvent(field, &event);
    return entries;
  }

  // Drops separators, so that only the real actions' enabled states are compared.
  static QList<bool> enabledStates(const QList<MenuEntry>& entries) {
    QList<bool> states;
    for (const MenuEntry& entry : entries) {
      if (entry.text != "-")
        states.append(entry.enabled);
    }
    return states;
  }
};

TEST_F(AddressEditMenuTest, EntriesInOrderWithTheirStandardKeys) {
  const QList<MenuEntry> entries = openMenu();
  const QStringList expected = {"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"};
  ASSERT_EQ(entries.size(), expected.size());
  // Delete and the separators have no shortcut. The others must carry Qt's standard key sequences,
  // which vary by platform, so they are compared as QKeySequence values.
  const QKeySequence keys[] = {QKeySequence::Undo,  QKeySequence::Redo,  {},
                               QKeySequence::Cut,   QKeySequence::Copy,  QKeySequence::Paste,
                               {},                  {},                  QKeySequence::SelectAll};
  for (int i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].text, expected[i]);
    EXPECT_EQ(entries[i].shortcut, keys[i]) << i;
  }
}

TEST_F(AddressEditMenuTest, EnabledStatesFollowHistorySelectionAndClipboard) {
  // Undo, Redo, Cut, Copy, Paste, Delete, Select All.
  EXPECT_EQ(enabledStates(openMenu()), (QList<bool>{false, false, false, false, false, false, false}));

  QApplication::clipboard()->setText("pasted", QClipboard::Clipboard);
  // Clipboard text alone enables Paste and nothing else, because the field is still empty.
  EXPECT_EQ(enabledStates(openMenu()), (QList<bool>{false, false, false, false, true, false, false}));

  // Clearing the clipboard again keeps Paste disabled for every later check.
  QApplication::clipboard()->clear(QClipboard::Clipboard);
  field->setFocus();
  QTest::keyClicks(field, "typed");
  // Typing enables Undo, and Select All now has text to select; with nothing selected, Cut, Copy
  // and Delete stay off.
  EXPECT_EQ(enabledStates(openMenu()), (QList<bool>{true, false, false, false, false, false, true}));

  field->undo();
  field->selectAll();
  // After the undo the text is empty, so Select All is disabled even though selectAll was called,
  // and only Redo is on.
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(enabledStates(openMenu()), (QList<bool>{false, true, false, false, false, false, false}));

  field->redo();
  field->selectAll();
  // With the whole text selected, Cut, Copy and Delete turn on. Redo is off again, because the
  // redo just done used it up.
  EXPECT_EQ(enabledStates(openMenu()), (QList<bool>{true, false, true, true, false, true, true}));
}

// The entries are triggered by their text, and their effect shows in the field's own selection and
// text.
TEST_F(AddressEditMenuTest, EntriesCallTheFieldsOwnEditing) {
  field->setText("https://example.org/");
  openMenu("Select All");
  EXPECT_EQ(field->selectedText(), "https://example.org/");
  openMenu("Delete");
  EXPECT_EQ(field->text(), "");
}

TEST(StatusWidgetClass, CarriesItsOwnClassNameForTheStyleSheets) {
  // The name must match exactly. A class without its own meta-object would report its base class's
  // name here.
  EXPECT_STREQ(StatusWidget::staticMetaObject.className(), "StatusWidget");
}

}  // namespace
