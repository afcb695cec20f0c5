// The built-in pages of the program, run on a real page with the page objects: they read the
// browser's JSON replies, show what they hold (as text, in the user's language and theme), and
// turn the user's actions into page calls with the arguments the browser side reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QWebEnginePage>

#include <map>
#include <string>
#include <vector>

#include "tests/bridge/page_side_fixture.h"
#include "tests/support/test_environment.h"

namespace {

// Reads a file of the client's web application from the source tree. An unreadable file gives an
// empty array, which SetUp treats as a failure.
QByteArray webappFile(const QString& name) {
  QFile file(test::sourceDir() + "/applications/client/webapp/" + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Call names are a 32-character identifier, "_" and the function, so dropping 33 characters leaves
// the function: 32 letters plus "_getGmList" gives "getGmList". Names of 33 characters or fewer
// pass through unchanged.
std::string functionOf(const std::string& name) {
  return name.size() > 33 ? name.substr(33) : name;
}

// Runs `action` on the labels of the buttons of the list item (row or download) that shows
// `text`: the first item's labels joined by "|", or whether the button labelled `label` was found
// and clicked.
QString inItem(const QString& text, const QString& action) {
  // Both texts are pasted into the script unescaped, the first inside single quotes, so callers
  // pass texts without quotes or backslashes. The action runs with items, i and buttons in scope.
  // Every action used here returns, so only the first item containing the text is acted on; no
  // match returns null.
  return QStringLiteral(
             "(function () {"
             "  var items = document.querySelectorAll('tr, .download');"
             "  for (var i = 0; i < items.length; i++) {"
             "    if (items[i].textContent.indexOf('%1') < 0) continue;"
             "    var buttons = Array.prototype.slice.call(items[i].querySelectorAll('button'));"
             "    %2"
             "  }"
             "  return null;"
             "})()")
      .arg(text, action);
}

QString labelsIn(const QString& text) {
  return inItem(text, "return buttons.map(function (b) { return b.textContent; }).join('|');");
}

// Labels must match exactly; false means the item has no button with that label.
QString clickIn(const QString& text, const QString& label) {
  return inItem(text, QStringLiteral("var found = buttons.filter(function (b) {"
                                     "  return b.textContent === '%1'; })[0];"
                                     "if (!found) return false;"
                                     "found.click(); return true;")
                          .arg(label));
}

// Serves the shared page assets, records every call the page sends and answers it from `replies`.
class BuiltInPagesTest : public PageSideTest {
 protected:
  void SetUp() override {
    PageSideTest::SetUp();
    // Each page loads these four assets. The content type follows the extension, so only page.css
    // is served as CSS.
    for (const char* name : {"page.css", "page.js", "settings.js", "downloads.js"}) {
      const QByteArray body = webappFile(name);
      ASSERT_FALSE(body.isEmpty()) << name;
      pages->route(QStringLiteral("/") + name, body,
                   QString(name).endsWith(".css") ? "text/css" : "text/javascript");
    }
    // The browser side answers each function with the text of `replies`, kept per call.
    onBrowserMessage = [this](CefRefPtr<CefProcessMessage> message) {
      const std::string name = message->GetName().ToString();
      const std::string function = functionOf(name);
      // Every call is recorded before the reply lookup, so calls to functions without a reply are
      // still counted; their promises stay pending.
      calls[function].push_back(describeArguments(message));
      auto reply = replies.find(function);
      if (reply == replies.end())
        return;
      const std::vector<std::string> arguments = describeArguments(message);
      const std::string text = reply->second(arguments);
      // The texts "true" and "false" go back as booleans, so checkFileExists gets a real boolean;
      // any other text goes back as a string at index 0. The reply keeps the full name, identifier
      // included, so that it settles the callback of that call.
      if (text == "true" || text == "false")
        answer(name, [text](CefRefPtr<CefListValue> a) { a->SetBool(0, text == "true"); });
      else
        answer(name, [text](CefRefPtr<CefListValue> a) { a->SetString(0, text); });
    };
  }

  void open(const char* page) {
    pages->route(QStringLiteral("/page"), webappFile(page));
    this->page->load(fakes::FakeBuiltInPages::url("/page"));
  }

  // Polls the page until the script's value equals `expected`, for at most 30 seconds. It returns
  // false on timeout, so ASSERT_TRUE stops the test.
  bool waitFor(const QString& script, const QVariant& expected) {
    return QTest::qWaitFor([&] { return evaluate(script) == expected; }, 30000);
  }

  // `count` is cumulative: a count of 2 waits for the second call of the function since the test
  // began.
  bool waitForCall(const std::string& function, size_t count = 1) {
    return QTest::qWaitFor([&] { return calls[function].size() >= count; }, 30000);
  }

  // Reply text for each function name without its identifier, built from the call's argument
  // descriptions.
  std::map<std::string, std::function<std::string(const std::vector<std::string>&)>> replies;
  std::map<std::string, std::vector<std::vector<std::string>>> calls;
};

// %1 is the selected language key and %2 the theme. The text holds non-ASCII names, which is why
// it is read with fromUtf8.
const char kSettingsItems[] = R"({
   "homepage" : { "home_page" : "https://home.example/" },
   "language" : {
      "items" : [
         { "key" : "zh-CN", "value" : "中文简体" },
         { "key" : "zh-TW", "value" : "中文繁體" },
         { "key" : "en-US", "value" : "English" }
      ],
      "selected" : "%1"
   },
   "theme" : "%2"
})";

// The two-argument arg fills %1 and %2 together, so settingsItems("en-US", "dark") selects en-US
// with the dark theme.
std::string settingsItems(const char* language, const char* theme) {
  return QString::fromUtf8(kSettingsItems).arg(language, theme).toStdString();
}

TEST_F(BuiltInPagesTest, SettingsPageShowsAndEditsSettingsAndSites) {
  // These replies make the second site's address markup and make deletion fail with a message. A
  // settings update is reported as saved only when its first argument is the language key, so the
  // homepage update fails.
  replies["getSettingsItems"] = [](const std::vector<std::string>&) {
    return settingsItems("en-US", "dark");
  };
  replies["getGmList"] = [](const std::vector<std::string>&) {
    return std::string(R"({"code":"000000","list":[{"id":"1","is_sm":"1","url":"a.example"},)"
                       R"({"id":"2","is_sm":"0","url":"<b>b.example</b>"}]})");
  };
  replies["addGmItem"] = [](const std::vector<std::string>&) {
    return std::string(R"({"code":"000000"})");
  };
  replies["deleteGmItem"] = [](const std::vector<std::string>&) {
    return std::string(R"({"code":"000004","message":"Not Found Item!"})");
  };
  replies["updateSettingsItem"] = [](const std::vector<std::string>& arguments) {
    const bool known = arguments.at(0) == "string:language";
    return std::string(R"({"name":"x","state":)") + (known ? "true" : "false") + "}";
  };
  open("index.html");

  ASSERT_TRUE(waitFor("document.querySelectorAll('#site_list tr').length", 2));
  EXPECT_EQ(evaluate("document.title").toString(), "Settings");
  EXPECT_EQ(evaluate("document.documentElement.getAttribute('data-theme')").toString(), "dark");
  EXPECT_EQ(evaluate("document.getElementById('home_page').value").toString(),
            "https://home.example/");
  EXPECT_EQ(evaluate("Array.prototype.map.call(document.getElementById('language').options,"
                     "function (o) { return o.value + '=' + o.text; }).join('|') + ':' +"
                     "document.getElementById('language').value")
                .toString(),
            QString::fromUtf8("zh-CN=中文简体|zh-TW=中文繁體|en-US=English:en-US"));
  // Site addresses are shown as text, never as markup.
  EXPECT_EQ(evaluate("document.querySelectorAll('#site_list tr')[1].children[1].textContent + '|' +"
                     "document.querySelectorAll('#site_list b').length + '|' +"
                     "document.querySelectorAll('#site_list tr')[0].children[2].textContent")
                .toString(),
            "<b>b.example</b>|0|GM 1");

  // The add call carries the address as a string and the mode as an int. A second getGmList shows
  // the page reloads its list after adding.
  evaluate("document.getElementById('site_url').value = 'c.example';"
           "document.getElementById('site_mode').value = '2';"
           "document.getElementById('site_submit').click();");
  ASSERT_TRUE(waitForCall("addGmItem"));
  EXPECT_EQ(calls["addGmItem"][0], (std::vector<std::string>{"string:c.example", "int:2"}));
  EXPECT_TRUE(waitForCall("getGmList", 2));

  // The Delete button of the a.example row sends that site's id, 1, as an int. The failing reply
  // shows up as an error status carrying the browser's message.
  ASSERT_TRUE(evaluate(clickIn("a.example", "Delete")).toBool());
  ASSERT_TRUE(waitForCall("deleteGmItem"));
  EXPECT_EQ(calls["deleteGmItem"][0], (std::vector<std::string>{"int:1"}));
  EXPECT_TRUE(waitFor("document.getElementById('site_status').className + '|' +"
                      "document.getElementById('site_status').textContent",
                      "status error|Failed: Not Found Item!"));

  // Setting a select's value from script fires no change event, so the test dispatches one itself.
  evaluate("var select = document.getElementById('language'); select.value = 'zh-TW';"
           "select.dispatchEvent(new Event('change'));");
  ASSERT_TRUE(waitForCall("updateSettingsItem"));
  EXPECT_EQ(calls["updateSettingsItem"][0],
            (std::vector<std::string>{"string:language", "string:zh-TW"}));
  EXPECT_TRUE(waitFor("document.getElementById('language_status').textContent", "Saved"));

  // The surrounding spaces are trimmed before the call is sent. The reply's false state gives an
  // error status.
  evaluate("document.getElementById('home_page').value = ' https://new.example/ ';"
           "document.querySelector('#home_form button').click();");
  ASSERT_TRUE(waitForCall("updateSettingsItem", 2));
  EXPECT_EQ(calls["updateSettingsItem"][1],
            (std::vector<std::string>{"string:homepage", "string:https://new.example/"}));
  EXPECT_TRUE(waitFor("document.getElementById('home_status').className", "status error"));
}

// The first arg fills %1 and %2, .arg(id) fills the lowest remaining placeholder, %3, and the last
// call fills %4 and %5. For example, downloadJson(9, "big.iso", ...) puts 9 into nID.
QString downloadJson(int id, const char* name, const char* path, bool complete,
                     const char* state) {
  return QStringLiteral(
             "{\n   \"bIsComplete\" : %1,\n   \"bytesReceived\" : \"512\",\n"
             "   \"endTime\" : \"2024-01-01 08:00:00\",\n   \"filename\" : \"%2\",\n"
             "   \"nID\" : %3,\n   \"savePath\" : \"%4\",\n"
             "   \"startTime\" : \"2024-01-01 07:59:00\",\n   \"state\" : \"%5\",\n"
             "   \"totalBytes\" : \"1024\"\n}\n")
      .arg(complete ? "true" : "false", name)
      .arg(id)
      .arg(path, state);
}

// The scripts the browser runs in a downloads page.
QString callIfDefined(const QString& function, const QString& json) {
  // typeof on an undeclared name yields 'undefined' without throwing, so a function the page lacks
  // is skipped. %1 appears twice and arg replaces both occurrences.
  return QStringLiteral("if (typeof(%1) === 'function') {%1(%2);}").arg(function, json);
}

TEST_F(BuiltInPagesTest, DownloadsPageListsRecordsAndRunningDownloads) {
  replies["getSettingsItems"] = [](const std::vector<std::string>&) {
    return settingsItems("zh-TW", "light");
  };
  // checkFileExists answers false only for the path of gone.txt, and that answer is sent back as a
  // boolean.
  replies["checkFileExists"] = [](const std::vector<std::string>& arguments) {
    return std::string(arguments.at(0) == "string:/dl/gone.txt" ? "false" : "true");
  };
  open("downloads.html");
  ASSERT_TRUE(waitFor("document.title", QString::fromUtf8("下載")));

  // Both records are pushed with DownloadJsonInit and then drawn together by initList.
  evaluate(callIfDefined("DownloadJsonInit", downloadJson(1, "a.txt", "/dl/a.txt", true, "")) +
           callIfDefined("DownloadJsonInit",
                         downloadJson(2, "gone.txt", "/dl/gone.txt", true, "resume")) +
           "if (typeof(initList) === 'function') {initList();}");
  ASSERT_TRUE(waitFor("document.querySelectorAll('.download').length", 2));
  ASSERT_TRUE(waitForCall("checkFileExists", 2));
  // A record whose file is gone says so and offers no way to open it.
  EXPECT_TRUE(waitFor(labelsIn("gone.txt"), QString::fromUtf8("從列表中刪除")));
  EXPECT_NE(evaluate(inItem("gone.txt", "return items[i].textContent;"))
                .toString()
                .indexOf(QString::fromUtf8("文件已刪除")),
            -1);
  // A record whose file exists offers three buttons, and the first one sends its path to
  // openDownloadFile.
  EXPECT_EQ(evaluate(labelsIn("a.txt")).toString(),
            QString::fromUtf8("打開|打開所在文件夾|從列表中刪除"));
  ASSERT_TRUE(evaluate(clickIn("a.txt", QString::fromUtf8("打開"))).toBool());
  ASSERT_TRUE(waitForCall("openDownloadFile"));
  EXPECT_EQ(calls["openDownloadFile"][0], (std::vector<std::string>{"string:/dl/a.txt"}));

  // An incomplete download in state "resume" runs with two buttons, and its first button sends the
  // id and "0" as strings. After a "pause" update, the same button sends "1".
  evaluate(callIfDefined("DownloadUpdated",
                         downloadJson(9, "big.iso", "/dl/big.iso", false, "resume")));
  ASSERT_TRUE(waitFor(labelsIn("big.iso"), QString::fromUtf8("暫停|取消")));
  ASSERT_TRUE(evaluate(clickIn("big.iso", QString::fromUtf8("暫停"))).toBool());
  ASSERT_TRUE(waitForCall("changeDownloadState"));
  EXPECT_EQ(calls["changeDownloadState"][0], (std::vector<std::string>{"string:9", "string:0"}));

  evaluate(callIfDefined("DownloadUpdated",
                         downloadJson(9, "big.iso", "/dl/big.iso", false, "pause")));
  ASSERT_TRUE(waitFor(labelsIn("big.iso"), QString::fromUtf8("繼續|取消")));
  ASSERT_TRUE(evaluate(clickIn("big.iso", QString::fromUtf8("繼續"))).toBool());
  ASSERT_TRUE(waitForCall("changeDownloadState", 2));
  EXPECT_EQ(calls["changeDownloadState"][1], (std::vector<std::string>{"string:9", "string:1"}));

  // Completion turns the running download into the record the browser names.
  evaluate(callIfDefined("DownloadUpdated",
                         downloadJson(9, "big.iso", "/dl/big.iso", true, "resume")) +
           callIfDefined("UpdateDownloadedJsonArry",
                         downloadJson(3, "big.iso", "/dl/big.iso", true, "resume")));
  // Three items remain, as before: big.iso is now the record and shows the record buttons, with no
  // running download left beside it.
  ASSERT_TRUE(waitFor("document.querySelectorAll('.download').length", 3));
  EXPECT_EQ(evaluate(labelsIn("big.iso")).toString(),
            QString::fromUtf8("打開|打開所在文件夾|從列表中刪除"));

  // Removing a record sends its path and its id as a string, and the item then leaves the list.
  ASSERT_TRUE(evaluate(clickIn("a.txt", QString::fromUtf8("從列表中刪除"))).toBool());
  ASSERT_TRUE(waitForCall("deleteDownloadFile"));
  EXPECT_EQ(calls["deleteDownloadFile"][0],
            (std::vector<std::string>{"string:/dl/a.txt", "string:1"}));
  EXPECT_TRUE(waitFor("document.querySelectorAll('.download').length", 2));

  // The note on a list the browser could not save stays until a save succeeds.
  const QString note = QStringLiteral(
      "(function () { var note = document.getElementById('download_list_not_saved');"
      " return note.hidden ? '' : note.textContent; })()");
  // A failed save shows the reason. A later download update leaves the note in place, and only a
  // successful save hides it again.
  evaluate(callIfDefined("DownloadListSaved",
                         R"({"saved": false, "reason": "No space left on device"})"));
  EXPECT_TRUE(waitFor(note, QString::fromUtf8("無法儲存下載列表：No space left on device")));
  evaluate(callIfDefined("DownloadUpdated",
                         downloadJson(10, "next.iso", "/dl/next.iso", false, "resume")));
  EXPECT_TRUE(waitFor("document.querySelectorAll('.download').length", 3));
  EXPECT_EQ(evaluate(note).toString(), QString::fromUtf8("無法儲存下載列表：No space left on device"));
  evaluate(callIfDefined("DownloadListSaved", R"({"saved": true, "reason": ""})"));
  EXPECT_TRUE(waitFor(note, QString()));
}

}  // namespace
