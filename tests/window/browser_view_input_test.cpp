// The window's pure decisions: what an address-field entry loads, download names, the settings
// text of the settings page, and where a window fits on its screen.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>

#include "applications/client/panora/address_field/address_field_controller.h"
#include "applications/client/panora/page_events/sanitize_filename.h"
#include "applications/client/panora/window/screen_fit.h"
#include "applications/client/panora/settings/settings_items_json.h"

namespace {

struct AddressCase {
  const char* typed;
  const char* expected;  // "?" + text: a web search for that encoded text
};

TEST(AddressInput, ClassifiesTypedText) {
  const QString search = QStringLiteral("search.example");
  const AddressCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"\t \n", ""},
      {"https://example.com/x?y=1", "https://example.com/x?y=1"},
      {"chrome://settings/index", "chrome://settings/index"},
      {"localhost", "http://localhost"},
      {"LOCALHOST", "?LOCALHOST"},
      {"localhost:8765/index.html", "http://localhost:8765/index.html"},
      {"localhost:8080", "http://localhost:8080"},
      {"localhost/a?b#c", "http://localhost/a?b#c"},
      {"example.com", "http://example.com"},
      {"example.com/path/page.html", "http://example.com/path/page.html"},
      {"sub.Example.ORG/", "http://sub.Example.ORG/"},
      {"example.com:8080/a", "http://example.com:8080/a"},
      {"192.168.1.20:8080", "http://192.168.1.20:8080"},
      {"127.0.0.1/status", "http://127.0.0.1/status"},
      {"2001:db8:0:0:0:0:0:1", "http://[2001:db8:0:0:0:0:0:1]"},
      {"FE80:0:0:0:0:0:0:1:8080/x", "http://[FE80:0:0:0:0:0:0:1]:8080/x"},
      {"[::1]", "http://[::1]"},
      {"[::1]:8000/path", "http://[::1]:8000/path"},
      {"[2001:DB8::5]/a?b#c", "http://[2001:DB8::5]/a?b#c"},
      {"[::ffff:192.0.2.1]:80", "http://[::ffff:192.0.2.1]:80"},
      {"[::1]x", "?%5B%3A%3A1%5Dx"},
      {"[1::2::3]", "?%5B1%3A%3A2%3A%3A3%5D"},
      {"[]:80", "?%5B%5D%3A80"},
      {"hello world", "?hello%20world"},
      {" example.com", "?%20example.com"},
      {"example", "?example"},
      {"1.2.3", "?1.2.3"},
      {"中文 搜索", "?%E4%B8%AD%E6%96%87%20%E6%90%9C%E7%B4%A2"},
      {"a\x01" "b~c_d.e-f+g&h", "?a%01b~c_d.e-f%2Bg%26h"},
  };
  for (const AddressCase& c : cases) {
    QString expected = QString::fromUtf8(c.expected);
    if (expected.startsWith('?'))
      expected = QStringLiteral("https://search.example/s?ie=UTF-8&wd=") + expected.mid(1);
    // The typed text is streamed on failure so the failing row can be told apart.
    EXPECT_EQ(addressFromInput(QString::fromUtf8(c.typed), search), expected) << c.typed;
  }
}

TEST(AddressInput, VeryLongTextGoesToTheSearchWhole) {
  const QString typed = QString(100000, QChar(0x4E2D));
  const QString address = addressFromInput(typed, QStringLiteral("s.example"));
  EXPECT_TRUE(address.startsWith(QStringLiteral("https://s.example/s?ie=UTF-8&wd=%E4%B8%AD")));
  // Each of the 100000 characters is three UTF-8 bytes, each written as a three-character %XX
  // escape, so 100000 × 9 = 900000 characters follow the prefix. Cutting the text short or loading
  // it as an address would change the size.
  EXPECT_EQ(address.size(), QStringLiteral("https://s.example/s?ie=UTF-8&wd=").size() + 900000);
}

TEST(ScreenFit, WindowMovesAndShrinksToLieWhollyOnTheScreen) {
  const QRect screen(1920, 0, 1600, 1000);  // a second screen right of the first
  const struct {
    QRect wanted;
    QRect expected;
  } cases[] = {
      {{2000, 100, 800, 600}, {2000, 100, 800, 600}},     // fits where it is
      {{3300, 900, 1200, 675}, {2320, 325, 1200, 675}},   // dropped near the far corner
      {{1800, -50, 800, 600}, {1920, 0, 800, 600}},       // sticks out left and above
      {{3000, 500, 2000, 1200}, {1920, 0, 1600, 1000}},   // larger than the screen
      {{2500, 700, 3000, 200}, {1920, 700, 1600, 200}},   // too wide only
  };
  // The screen does not start at zero, so each row is checked against 1920 to 3520 across and 0 to
  // 1000 down. The corner case keeps its size at 3520 − 1200 = 2320 and 1000 − 675 = 325. The
  // too-wide case is cut to 1600 wide at x 1920, and y 700 stays because 700 + 200 fits.
  for (const auto& c : cases)
    EXPECT_EQ(screen_fit::fitInside(c.wanted, screen), c.expected) << c.wanted.x() << "," << c.wanted.y();
}

TEST(DownloadName, ForbiddenCharactersBecomeUnderscores) {
  // Slash, colon and question mark each become one underscore, and the dot before the extension
  // stays.
  EXPECT_EQ(sanitizeFilename(QStringLiteral("a/b:c?d.txt")), QStringLiteral("a_b_c_d.txt"));
  EXPECT_EQ(sanitizeFilename(QStringLiteral("\\*\"<>|")), QStringLiteral("______"));
  // Non-ASCII letters, the space and the parentheses pass through untouched.
  EXPECT_EQ(sanitizeFilename(QStringLiteral("报告 (1).pdf")), QStringLiteral("报告 (1).pdf"));
  // Characters that change how the rest of the name reads, or end its line.
  const struct {
    const char16_t* name;
    const char16_t* sanitized;
  } cases[] = {
      {u"invoice\u202Etxt.exe", u"invoice_txt.exe"},     // right-to-left override
      {u"a\u2066b\u2069\u200E\u200F.pdf", u"a_b___.pdf"},  // isolates, marks
      {u"two\nlines\r\t.txt", u"two_lines__.txt"},      // controls
      {u"a\u2028b\u2029c\uFEFF.txt", u"a_b_c_.txt"},    // separators, byte order mark
      {u"tag\U000E0041\uFFFF.txt", u"tag__.txt"},        // format outside the BMP, nonchar
      {u"\u0645\u0644\u0641.pdf", u"\u0645\u0644\u0641.pdf"},  // Arabic letters stay
  };
  // Replacement is per code point: U+E0041 takes two UTF-16 units but yields one underscore, so
  // with U+FFFF the name becomes 'tag__'.
  for (const auto& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    EXPECT_EQ(sanitizeFilename(name), QString::fromUtf16(c.sanitized)) << name.toStdString();
  }
}

// Pins the exact text. Each level is indented three spaces and ' : ' separates key and value.
// Object keys come out in alphabetical order, while the items array keeps its listed order.
// Non-ASCII stays UTF-8, the quotes in the home page come out as \", and the text ends with a
// newline.
TEST(SettingsItems, StyledTextByteForByte) {
  const std::string expected =
      "{\n"
      "   \"homepage\" : {\n"
      "      \"home_page\" : \"https://home.example/\\\"x\\\"\"\n"
      "   },\n"
      "   \"language\" : {\n"
      "      \"items\" : [\n"
      "         {\n"
      "            \"key\" : \"zh-CN\",\n"
      "            \"value\" : \"中文简体\"\n"
      "         },\n"
      "         {\n"
      "            \"key\" : \"zh-TW\",\n"
      "            \"value\" : \"中文繁體\"\n"
      "         },\n"
      "         {\n"
      "            \"key\" : \"en-US\",\n"
      "            \"value\" : \"English\"\n"
      "         }\n"
      "      ],\n"
      "      \"selected\" : \"zh-TW\"\n"
      "   },\n"
      "   \"theme\" : \"dark\"\n"
      "}\n";
  EXPECT_EQ(settingsItemsJson(QStringLiteral("https://home.example/\"x\""), QStringLiteral("zh-TW"),
                              QStringLiteral("dark")),
            expected);
}

TEST(SettingsItems, NonAsciiAndLineBreaksInValuesKeepTheLayout) {
  const std::string text = settingsItemsJson(QStringLiteral("https://例子.example/\n : {"),
                                             QStringLiteral("en-US"), QStringLiteral("light"));
  // The newline must come out as the two-character escape so the value stays on one line. The next
  // check shows that the ' : {' inside the value has not disturbed the real homepage line.
  EXPECT_NE(text.find("\"home_page\" : \"https://例子.example/\\n : {\"\n"), std::string::npos);
  EXPECT_NE(text.find("\"homepage\" : {\n"), std::string::npos);
}

}  // namespace
