// The load-error page: its template read once from a password-protected webapp.zip in the working
// directory, filled and escaped, and loaded into the failing frame as a data address.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "applications/client/client/load_error_page.h"
#include "tests/fakes/fake_frame.h"
#include "tests/host/case_directory_test.h"

namespace {

constexpr char kPassword[] = "t0p-secret";
constexpr char kPrefix[] = "data:text/html;base64,";

class LoadErrorPageTest : public test::CaseDirectoryTest {
 protected:
  // Packs `files` (name, content) into webapp.zip with `password`, as the build does.
  static void makeArchive(const std::vector<std::pair<std::string, std::string>>& files,
                          const std::string& password = kPassword) {
    std::remove("webapp.zip");
    std::string command = "zip -q -X -P '" + password + "' webapp.zip";
    for (const auto& file : files) {
      std::ofstream(file.first, std::ios::binary) << file.second;
      command += " '" + file.first + "'";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& file : files)
      std::remove(file.first.c_str());
  }

  // Shows the error page for one failure; returns the page the frame was given, or "" if none.
  std::string show(const std::string& errorText, const std::string& url, int code = -102,
                   const std::string& password = kPassword) {
    CefRefPtr<fakes::FakeFrame> frame(new fakes::FakeFrame("http://127.0.0.1:1/"));
    load_error_page::Show(pageTemplate, password, frame, static_cast<cef_errorcode_t>(code),
                          errorText, url);
    if (frame->loadedUrls.empty())
      return std::string();
    EXPECT_EQ(frame->loadedUrls.size(), 1u);
    const std::string address = frame->loadedUrls[0];
    EXPECT_EQ(address.rfind(kPrefix, 0), 0u) << address;
    const std::string encoded = address.substr(sizeof(kPrefix) - 1);
    // Percent-escaped Base64: no "+", "/" or "=" left bare.
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos) << encoded;
    const QByteArray base64 = QByteArray::fromPercentEncoding(QByteArray::fromStdString(encoded));
    return QByteArray::fromBase64(base64).toStdString();
  }

  std::string pageTemplate;
};

TEST_F(LoadErrorPageTest, FillsTheFirstOfEachPlaceholder) {
  makeArchive({{"index.html", "<p>settings</p>"},
               {"error.page",
                "<p>{{errInfo}}</p><a href=\"{{originUrl}}\">{{errUrl}}</a><i>{{errUrl}}</i>"
                "<b>{{errInfo}}</b>"}});
  EXPECT_EQ(show("ERR_CONNECTION_REFUSED", "http://127.0.0.1:1/a?b=c"),
            "<p>ERR_CONNECTION_REFUSED</p><a href=\"http://127.0.0.1:1/a?b=c\">"
            "http://127.0.0.1:1/a?b=c</a><i>{{errUrl}}</i><b>{{errInfo}}</b>");
}

TEST_F(LoadErrorPageTest, ErrorTextRules) {
  makeArchive({{"error.page", "[{{errInfo}}]({{errUrl}})"}});
  struct Case {
    const char* text;
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {"未知错误，请重试", -105, "[未知错误，错误码：-105](u)"},
      {"未知错误，请重试", 0, "[未知错误，错误码：0](u)"},
      {"未知错误，请重试。", -105, "[未知错误，请重试。](u)"},
      {"ERR_NAME_NOT_RESOLVED", -105, "[ERR_NAME_NOT_RESOLVED](u)"},
      {"", -105, "[](u)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(show(c.text, "u", c.code), c.expected) << c.text;
}

TEST_F(LoadErrorPageTest, AddressAndTextCannotAddMarkup) {
  makeArchive({{"error.page", "<a href=\"{{originUrl}}\">{{errUrl}}</a><p>{{errInfo}}</p>"}});
  EXPECT_EQ(show("<b>&'", "http://127.0.0.1/\"><script>alert('x')</script>"),
            "<a href=\"http://127.0.0.1/&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"
            "\">http://127.0.0.1/&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</a>"
            "<p>&lt;b&gt;&amp;&#39;</p>");
}

TEST_F(LoadErrorPageTest, MissingPlaceholdersAreSkipped) {
  makeArchive({{"error.page", "<h1>{{originUrl}}</h1>{{errUrl}}"}});
  EXPECT_EQ(show("ERR_FAILED", "http://127.0.0.1/"),
            "<h1>http://127.0.0.1/</h1>http://127.0.0.1/");
}

TEST_F(LoadErrorPageTest, TemplateIsKeptOnceRead) {
  // Larger than one read piece, so the entry is read in several.
  const std::string filler(10000, 'x');
  makeArchive({{"error.page", filler + "{{errUrl}}"}});
  EXPECT_EQ(show("ERR_FAILED", "http://127.0.0.1/one"), filler + "http://127.0.0.1/one");
  ASSERT_EQ(std::remove("webapp.zip"), 0);
  EXPECT_EQ(show("ERR_FAILED", "http://127.0.0.1/two"), filler + "http://127.0.0.1/two");
  EXPECT_EQ(pageTemplate, filler + "{{errUrl}}");
}

TEST_F(LoadErrorPageTest, NoPageWithoutAReadableTemplate) {
  // No archive at all.
  EXPECT_EQ(show("ERR_FAILED", "u"), "");

  std::ofstream("webapp.zip") << "not a zip archive";
  EXPECT_EQ(show("ERR_FAILED", "u"), "");

  makeArchive({{"index.html", "<p>settings</p>"}, {"errors.page", "{{errUrl}}"}});
  EXPECT_EQ(show("ERR_FAILED", "u"), "");

  makeArchive({{"error.page", "{{errUrl}}"}}, "another-password");
  EXPECT_EQ(show("ERR_FAILED", "u"), "");

  // An empty entry leaves nothing kept: the next error reads the archive again.
  makeArchive({{"error.page", ""}});
  EXPECT_EQ(show("ERR_FAILED", "u"), "");
  EXPECT_TRUE(pageTemplate.empty());

  makeArchive({{"error.page", "<{{errUrl}}>"}});
  EXPECT_EQ(show("ERR_FAILED", "u"), "<u>");
}

TEST_F(LoadErrorPageTest, NothingHappensWithoutAFrame) {
  makeArchive({{"error.page", "{{errUrl}}"}});
  load_error_page::Show(pageTemplate, kPassword, nullptr, ERR_FAILED, "ERR_FAILED", "u");
  EXPECT_TRUE(pageTemplate.empty());
}

}  // namespace
