// The load-error page: its template filled and escaped, in the look of the built-in pages, and
// shown in the failing frame for the failed address.
#include <gtest/gtest.h>

#include <string>

#include "applications/client/client/context/load_error_page.h"
#include "tests/fakes/fake_frame.h"

namespace {

using load_error_page::Fill;
using load_error_page::Look;
using load_error_page::LookOf;

// The look used wherever a test does not check language or theme.
const Look kLight{"zh-CN", "light"};

// The default code -102 matters only to the error-text rules.
std::string fill(const std::string& page, const std::string& errorText, const std::string& url,
                 int code = -102) {
  return Fill(page, code, errorText, url, kLight);
}

TEST(LoadErrorPageTest, FillsTheFirstOfEachPlaceholder) {
  // Each placeholder is replaced once, at its first occurrence. originUrl and errUrl both take the
  // failed address, and later copies stay as literal text.
  EXPECT_EQ(fill("<p>{{errInfo}}</p><a href=\"{{originUrl}}\">{{errUrl}}</a><i>{{errUrl}}</i>"
                 "<b>{{errInfo}}</b>",
                 "ERR_CONNECTION_REFUSED", "http://127.0.0.1:1/a?b=c"),
            "<p>ERR_CONNECTION_REFUSED</p><a href=\"http://127.0.0.1:1/a?b=c\">"
            "http://127.0.0.1:1/a?b=c</a><i>{{errUrl}}</i><b>{{errInfo}}</b>");
  // language and theme come from the Look rather than from the error.
  EXPECT_EQ(Fill("<html lang=\"{{language}}\" data-theme=\"{{theme}}\">{{theme}}", 0, "", "",
                 Look{"en-US", "dark"}),
            "<html lang=\"en-US\" data-theme=\"dark\">{{theme}}");
}

TEST(LoadErrorPageTest, ErrorTextRules) {
  struct Case {
    const char* text;
    int code;
    const char* expected;
  };
  // Only the first text, matched exactly, is swapped for one carrying the code, even when the code
  // is 0. The same text with a trailing full stop, another text, and an empty one pass through
  // unchanged.
  const Case cases[] = {
      {"未知错误，请重试", -105, "[未知错误，错误码：-105](u)"},
      {"未知错误，请重试", 0, "[未知错误，错误码：0](u)"},
      {"未知错误，请重试。", -105, "[未知错误，请重试。](u)"},
      {"ERR_NAME_NOT_RESOLVED", -105, "[ERR_NAME_NOT_RESOLVED](u)"},
      {"", -105, "[](u)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fill("[{{errInfo}}]({{errUrl}})", c.text, "u", c.code), c.expected) << c.text;
}

TEST(LoadErrorPageTest, AddressAndTextCannotAddMarkup) {
  // Quotes, angle brackets, apostrophes and ampersands become entities, both inside the href
  // attribute and in element text.
  EXPECT_EQ(fill("<a href=\"{{originUrl}}\">{{errUrl}}</a><p>{{errInfo}}</p>", "<b>&'",
                 "http://127.0.0.1/\"><script>alert('x')</script>"),
            "<a href=\"http://127.0.0.1/&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"
            "\">http://127.0.0.1/&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</a>"
            "<p>&lt;b&gt;&amp;&#39;</p>");
}

TEST(LoadErrorPageTest, MissingPlaceholdersAreSkipped) {
  // A template without errInfo still gets its address placeholders filled.
  EXPECT_EQ(fill("<h1>{{originUrl}}</h1>{{errUrl}}", "ERR_FAILED", "http://127.0.0.1/"),
            "<h1>http://127.0.0.1/</h1>http://127.0.0.1/");
}

TEST(LoadErrorPageTest, LookComesFromTheSettingsItems) {
  struct Case {
    const char* items;
    Look expected;
  };
  // The language comes from language.selected and the theme from a string. An unknown value, a
  // wrong type, an empty string or text that is not JSON gives zh-CN and light.
  const Case cases[] = {
      {R"({"language":{"selected":"zh-TW"},"theme":"dark"})", {"zh-TW", "dark"}},
      {R"({"language":{"selected":"en-US"},"theme":"light"})", {"en-US", "light"}},
      // Whatever the page does not know falls back to the default language and light.
      {R"({"language":{"selected":"\"><script>"},"theme":"neon"})", {"zh-CN", "light"}},
      {R"({"language":"en-US","theme":7})", {"zh-CN", "light"}},
      {"", {"zh-CN", "light"}},
      {"not json", {"zh-CN", "light"}},
  };
  for (const Case& c : cases) {
    const Look look = LookOf(c.items);
    EXPECT_EQ(look.language, c.expected.language) << c.items;
    EXPECT_EQ(look.theme, c.expected.theme) << c.items;
  }
}

TEST(LoadErrorPageTest, ShowsThePageForTheFailedAddress) {
  CefRefPtr<fakes::FakeFrame> frame(new fakes::FakeFrame("https://127.0.0.1:1/"));
  // The filled page is loaded as a string under the failed address, so the frame does not
  // navigate, which loadedUrls stays empty to show.
  load_error_page::Show("<{{errInfo}}|{{errUrl}}>", frame, ERR_CONNECTION_REFUSED,
                        "ERR_CONNECTION_REFUSED", "https://127.0.0.1:1/", kLight);
  ASSERT_EQ(frame->loadedStrings.size(), 1u);
  EXPECT_EQ(frame->loadedStrings[0].first, "<ERR_CONNECTION_REFUSED|https://127.0.0.1:1/>");
  EXPECT_EQ(frame->loadedStrings[0].second, "https://127.0.0.1:1/");
  EXPECT_TRUE(frame->loadedUrls.empty());

  // No template (no archive, no entry): the frame keeps what the engine shows.
  load_error_page::Show("", frame, ERR_FAILED, "ERR_FAILED", "u", kLight);
  EXPECT_EQ(frame->loadedStrings.size(), 1u);
}

}  // namespace
