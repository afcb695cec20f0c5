// The built-in pages' native calls: every served function with its reply, the call names and
// origins that are refused, wrongly typed arguments, and the host framework's exception report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "applications/client/client/context/browser_context_impl_private.h"
#include "applications/client/client/site_list/gmssl_tool.h"
#include "applications/client/client/page_calls/page_command_dispatcher.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_download_item.h"
#include "tests/fakes/fake_download_item_callback.h"
#include "tests/host/service_view.h"
#include "tests/store/store_fixture.h"

namespace {

// The 32-character prefix that must come before an underscore for a call name to be served; call()
// joins it to a function name.
constexpr char kCallId[] = "abcdefghijklmnopqrstuvwxyzabcdef";

using Fill = std::function<void(CefListValue&)>;

// Whether parsing succeeded is ignored; a bad reply shows up in the field comparisons that follow.
Json::Value parse(const std::string& text) {
  Json::Value value;
  Json::Reader().parse(text, value);
  return value;
}

// Each test runs in its own store directory, which is also where downloaded.dat goes.
class PageCommandTest : public StoreFixture {
 protected:
  // Running inside the store directory makes relative names such as present.txt and the record
  // file resolve there. TearDown steps back out before the base fixture cleans up.
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(".."), 0);
    StoreFixture::TearDown();
  }

  // Sends a call named `name` from the page's main frame, with the view present or not.
  void send(const std::string& name, const Fill& fill = {}, bool withView = true) {
    // By default a call comes from the built-in page's main frame, which is always served.
    sendFrom(page, page->mainFrame, name, fill, withView);
  }

  void sendFrom(CefRefPtr<fakes::FakeBrowser> browser, CefRefPtr<CefFrame> frame,
                const std::string& name, const Fill& fill, bool withView = true) {
    // The call name is the message name. The arguments are filled only when a filler is given, so
    // an empty Fill sends a message with no arguments.
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
    if (fill)
      fill(*message->GetArgumentList());
    // A null view stands for a page whose window has no service view.
    page_command_dispatcher::Dispatch(context, withView ? &view : nullptr, browser, frame,
                                      message);
  }

  // Writes records numbered `numbers` and has the context read them.
  void saveRecords(const std::vector<int32_t>& numbers) {
    // Only nID is set on each record; for example, {1, 2, 3} gives three records numbered 1 to 3.
    std::vector<DownloadedInfo> records(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
      records[i].nID = numbers[i];
    ASSERT_TRUE(download_record::SaveRecords(download_record::kRecordFile, records));
    // The context must reload after the file is written, so that its in-memory records match the
    // disk.
    context.downloads.records().Load();
  }

  // What the pages' requests do to download `id` at its next update.
  std::vector<std::string> appliedAtNextUpdate(int32_t id) {
    CefRefPtr<fakes::FakeDownloadItemCallback> callback(new fakes::FakeDownloadItemCallback);
    // Updated with a fresh item for `id` replays, onto the recording callback, what earlier
    // requests left for that id; the recorded call names are the result.
    context.downloads.Updated(nullptr, new fakes::FakeDownloadItem(static_cast<uint32_t>(id)),
                              callback);
    return callback->calls;
  }

  // The replies the page received so far, taken.
  std::vector<fakes::FakeFrame::SentMessage> replies() {
    std::vector<fakes::FakeFrame::SentMessage> sent;
    // The swap empties the frame's list, so each check sees only replies sent since the previous
    // check.
    sent.swap(page->mainFrame->sentMessages);
    return sent;
  }

  // The only reply's argument 0 as text; fails unless exactly one reply named `name` came.
  std::string replyText(const std::string& name) {
    const auto sent = replies();
    if (sent.size() != 1) {
      ADD_FAILURE() << name << ": " << sent.size() << " replies";
      return std::string();
    }
    EXPECT_EQ(sent[0].target, PID_RENDERER);
    EXPECT_EQ(sent[0].message->GetName().ToString(), name);
    CefRefPtr<CefListValue> args = sent[0].message->GetArgumentList();
    EXPECT_EQ(args->GetSize(), 1u);
    // A bool reply such as checkFileExists's is turned into "true" or "false", so every expected
    // value can be written as text.
    if (args->GetType(0) == VTYPE_BOOL)
      return args->GetBool(0) ? "true" : "false";
    EXPECT_EQ(args->GetType(0), VTYPE_STRING) << name;
    return args->GetString(0).ToString();
  }

  // For example, call("getThemeName") gives the 32-letter prefix, then "_", then "getThemeName".
  std::string call(const std::string& function) { return std::string(kCallId) + "_" + function; }

  BrowserContextImplPrivate context;
  test::ServiceView view{0x100, 0x101};
  // The page sits at a built-in address, so its calls are served; the refusal tests build browsers
  // at other addresses.
  CefRefPtr<fakes::FakeBrowser> page{new fakes::FakeBrowser(7, 0x200, "chrome://settings/index")};
};

TEST_F(PageCommandTest, CallsWithResultsReplyUnderTheirFullName) {
  // A file in the store directory that checkFileExists should find by its relative name.
  std::ofstream("present.txt") << "x";
  struct Row {
    const char* function;
    Fill fill;
    std::string expected;
  };
  // Each row must get exactly one reply, named like the call, whose text equals `expected`. The
  // settings and theme values come from the view.
  const std::vector<Row> rows = {
      {"checkFileExists", [](CefListValue& a) { a.SetString(0, "present.txt"); }, "true"},
      {"checkFileExists", [](CefListValue& a) { a.SetString(0, "absent.txt"); }, "false"},
      {"getSettingsItems", {}, "{\"language\":\"en-US\"}"},
      {"getThemeName", {}, "dark"},
  };
  for (const Row& row : rows) {
    send(call(row.function), row.fill);
    EXPECT_EQ(replyText(call(row.function)), row.expected) << row.function;
  }

  // updateSettingsItem replies with JSON that echoes the name and value with a state. It also
  // passes the change to the view as "name=value".
  send(call("updateSettingsItem"), [](CefListValue& a) {
    a.SetString(0, "language");
    a.SetString(1, "zh-TW");
  });
  const Json::Value updated = parse(replyText(call("updateSettingsItem")));
  EXPECT_EQ(updated["name"], "language");
  EXPECT_EQ(updated["value"], "zh-TW");
  EXPECT_EQ(updated["state"], true);
  EXPECT_EQ(view.settingsChanges, std::vector<std::string>{"language=zh-TW"});
}

TEST_F(PageCommandTest, SiteListCallsReachTheStore) {
  // Mode 2 is sent as an integer and comes back as the text "2" in is_sm.
  send(call("addGmItem"), [](CefListValue& a) {
    a.SetString(0, "https://gm.example/%");
    a.SetInt(1, 2);
  });
  EXPECT_EQ(parse(replyText(call("addGmItem")))["code"], "000000");

  send(call("getGmList"));
  const std::string listed = replyText(call("getGmList"));
  // The reply equals the store's own list text, so the call passes that text on unchanged.
  EXPECT_EQ(listed, gmssl_tool::GetGmsslList());
  const Json::Value list = parse(listed)["list"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["is_sm"], "2");
  // The id arrives as a JSON string; it is converted so it can be sent back as an integer
  // argument.
  const int id = std::stoi(list[0]["id"].asString());

  send(call("updateGmItem"), [id](CefListValue& a) {
    a.SetInt(0, id);
    a.SetString(1, "https://other.example/%");
    a.SetInt(2, 1);
  });
  EXPECT_EQ(parse(replyText(call("updateGmItem")))["code"], "000000");
  // Reading the table directly shows the update reached the store, not just the reply.
  EXPECT_EQ(query("SELECT url, is_sm FROM sm_whitelist"),
            (Rows{{"https://other.example/%", "1"}}));

  send(call("deleteGmItem"), [id](CefListValue& a) { a.SetInt(0, id); });
  EXPECT_EQ(parse(replyText(call("deleteGmItem")))["code"], "000000");
  EXPECT_TRUE(query("SELECT id FROM sm_whitelist").empty());
}

TEST_F(PageCommandTest, ModesThatAreNotIntegersReachTheStoreAsZero) {
  // A string "2" and a double 1.5 are both not integers. Each item is still added, with mode 0,
  // and each call still gets a reply.
  send(call("addGmItem"), [](CefListValue& a) {
    a.SetString(0, "https://text.example/%");
    a.SetString(1, "2");
  });
  send(call("addGmItem"), [](CefListValue& a) {
    a.SetString(0, "https://fraction.example/%");
    a.SetDouble(1, 1.5);
  });
  EXPECT_EQ(replies().size(), 2u);
  EXPECT_EQ(query("SELECT url, is_sm FROM sm_whitelist ORDER BY id"),
            (Rows{{"https://text.example/%", "0"}, {"https://fraction.example/%", "0"}}));
}

TEST_F(PageCommandTest, CallsWithoutResultActAndStaySilent) {
  // Download 12 paused on an earlier request.
  CefRefPtr<fakes::FakeDownloadItemCallback> paused(new fakes::FakeDownloadItemCallback);
  // Requesting state 0 before the download exists, followed by its first update, pauses it; so
  // state 0 means pause.
  context.downloads.Request(12, 0);
  context.downloads.Updated(nullptr, new fakes::FakeDownloadItem(12), paused);
  ASSERT_EQ(paused->calls, std::vector<std::string>{"pause"});
  saveRecords({1, 2, 3});

  // Decimal text as wcstol reads it: leading blanks and sign, up to the first non-digit.
  send(call("changeDownloadState"), [](CefListValue& a) {
    // " 12abc" reads as 12 and "+1" reads as 1, so this resumes download 12.
    a.SetString(0, " 12abc");
    a.SetString(1, "+1");
  });
  // A path with a space and non-ASCII letters must reach the view unchanged, as a wide string.
  send(call("openFileDir"), [](CefListValue& a) { a.SetString(0, "/tmp/a b/файл.txt"); });
  send(call("openDownloadFile"), [](CefListValue& a) { a.SetString(0, "/tmp/x.pdf"); });
  send(call("deleteDownloadFile"), [](CefListValue& a) {
    a.SetString(0, "/tmp/x.pdf");
    // This deletes record 2 of 1..3, which leaves record 3 at index 1.
    a.SetString(1, "2");
  });
  send(call("alertWnd"), [](CefListValue& a) { a.SetString(0, "hello"); });

  // None of these five calls sends a reply.
  EXPECT_TRUE(replies().empty());
  // The resume acted at once and is still applied at the download's next update.
  EXPECT_EQ(paused->calls, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(appliedAtNextUpdate(12), std::vector<std::string>{"resume"});
  EXPECT_EQ(view.openedFolders, std::vector<std::wstring>{L"/tmp/a b/файл.txt"});
  EXPECT_EQ(view.openedFiles, std::vector<std::wstring>{L"/tmp/x.pdf"});
  // The removal is on disk at once, not only at exit.
  const std::vector<DownloadedInfo> left = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].nID, 3);
}

TEST_F(PageCommandTest, MissingOrMistypedArgumentsChangeNothing) {
  saveRecords({1});

  // A missing argument and an integer argument each still get one reply, checked here only by
  // count. An empty path gets "false".
  send(call("checkFileExists"));
  send(call("checkFileExists"), [](CefListValue& a) { a.SetInt(0, 5); });
  EXPECT_EQ(replies().size(), 2u);
  send(call("checkFileExists"), [](CefListValue& a) { a.SetString(0, ""); });
  EXPECT_EQ(replyText(call("checkFileExists")), "false");

  // Integers where decimal text is expected, a missing state, an empty path, a non-string folder
  // and a missing file must all act on nothing.
  send(call("changeDownloadState"), [](CefListValue& a) {
    a.SetInt(0, 1);
    a.SetInt(1, 1);
  });
  send(call("changeDownloadState"), [](CefListValue& a) { a.SetString(0, "1"); });
  send(call("deleteDownloadFile"), [](CefListValue& a) {
    a.SetString(0, "");
    a.SetString(1, "1");
  });
  send(call("openFileDir"), [](CefListValue& a) { a.SetInt(0, 3); });
  send(call("openDownloadFile"));

  // Download 1 gets no request and record 1 stays, so none of the calls above did anything.
  EXPECT_TRUE(appliedAtNextUpdate(1).empty());
  EXPECT_EQ(context.downloads.records().records().size(), 1u);
  EXPECT_TRUE(view.openedFolders.empty());
  EXPECT_TRUE(view.openedFiles.empty());
  EXPECT_TRUE(replies().empty());
}

TEST_F(PageCommandTest, DecimalTextKeepsTheLowThirtyTwoBits) {
  // 4294967297 is 2^32 + 1, so its low 32 bits select download 1. "x" reads as 0, which pauses.
  send(call("changeDownloadState"), [](CefListValue& a) {
    a.SetString(0, "4294967297");
    a.SetString(1, "x");
  });
  EXPECT_EQ(appliedAtNextUpdate(1), std::vector<std::string>{"pause"});
}

TEST_F(PageCommandTest, WindowlessPageStillGetsAnswers) {
  // Without a view, the setting is still answered but with state false. The theme and settings
  // calls reply with empty text, and openFileDir has nowhere to go.
  send(call("updateSettingsItem"), [](CefListValue& a) {
    a.SetString(0, "homepage");
    a.SetString(1, "https://a.example/");
  }, false);
  const Json::Value updated = parse(replyText(call("updateSettingsItem")));
  EXPECT_EQ(updated["name"], "homepage");
  EXPECT_EQ(updated["value"], "https://a.example/");
  EXPECT_EQ(updated["state"], false);

  send(call("getThemeName"), {}, false);
  EXPECT_EQ(replyText(call("getThemeName")), "");
  send(call("getSettingsItems"), {}, false);
  EXPECT_EQ(replyText(call("getSettingsItems")), "");
  send(call("openFileDir"), [](CefListValue& a) { a.SetString(0, "/tmp"); }, false);
  EXPECT_TRUE(view.openedFolders.empty());
}

TEST_F(PageCommandTest, FunctionNameStartsAfterAnUnderscoreAtThirtyTwo) {
  // A bare function name with no prefix is served too, and the reply comes back under that bare
  // name.
  send("getThemeName");
  EXPECT_EQ(replyText("getThemeName"), "dark");

  // These names are refused: prefixes of 31 or 33 characters, a wrong case, a trailing space, an
  // unknown function, nothing before the underscore, and an empty name.
  const std::string ignored[] = {
      std::string(31, 'a') + "_getThemeName",
      std::string(33, 'a') + "_getThemeName",
      std::string(kCallId) + "_GetThemeName",
      std::string(kCallId) + "_getThemeName ",
      std::string(kCallId) + "_unknownCall",
      "_getThemeName",
      "",
  };
  for (const std::string& name : ignored) {
    send(name);
    EXPECT_TRUE(replies().empty()) << name;
  }
}

TEST_F(PageCommandTest, PagesOutsideTheBuiltInPagesAreRefused) {
  // The refused browsers are a web address, an address that only starts like the built-in page's,
  // and a web address that merely contains it in its path.
  CefRefPtr<fakes::FakeBrowser> web(new fakes::FakeBrowser(8, 0x300, "http://127.0.0.1:8080/"));
  CefRefPtr<fakes::FakeBrowser> lookalike(
      new fakes::FakeBrowser(9, 0x400, "chrome://settingsx/index"));
  CefRefPtr<fakes::FakeBrowser> popup(
      new fakes::FakeBrowser(10, 0x500, "http://127.0.0.1:8080/chrome://settings/"));
  // A frame served from elsewhere inside a built-in page.
  CefRefPtr<fakes::FakeFrame> embedded(new fakes::FakeFrame("http://127.0.0.1:8080/", false));
  // The embedded frame belongs to the built-in page's browser, so only the frame's own address can
  // cause the refusal.
  embedded->browser = page.get();

  const Fill resume = [](CefListValue& a) {
    a.SetString(0, "3");
    a.SetString(1, "1");
  };
  // Each refused page gets neither the theme reply nor the download resume.
  for (CefRefPtr<fakes::FakeBrowser> browser : {web, lookalike, popup}) {
    sendFrom(browser, browser->mainFrame, call("getThemeName"), {});
    sendFrom(browser, browser->mainFrame, call("changeDownloadState"), resume);
    EXPECT_TRUE(browser->mainFrame->sentMessages.empty()) << browser->mainFrame->url;
  }
  sendFrom(page, embedded, call("getThemeName"), {});
  sendFrom(page, embedded, call("changeDownloadState"), resume);
  EXPECT_TRUE(replies().empty());
  // Download 3 has nothing applied, so the resume sent from the embedded frame was dropped.
  EXPECT_TRUE(appliedAtNextUpdate(3).empty());

  // The built-in page's own sub-frames are served.
  CefRefPtr<fakes::FakeFrame> own(new fakes::FakeFrame("chrome://settings/downloads", false));
  // A sub-frame at a built-in address is answered through the page's main frame.
  sendFrom(page, own, call("getThemeName"), {});
  EXPECT_EQ(replyText(call("getThemeName")), "dark");
}

TEST_F(PageCommandTest, UncaughtExceptionsArePrintedFromAnyPage) {
  // Unlike the other calls, the exception report is accepted from an ordinary web page.
  CefRefPtr<fakes::FakeBrowser> web(new fakes::FakeBrowser(8, 0x300, "http://127.0.0.1/"));
  const auto report = [&](const Fill& fill) {
    testing::internal::CaptureStdout();
    sendFrom(web, web->mainFrame, "quv.msg.UncaughtException", fill);
    return testing::internal::GetCapturedStdout();
  };
  // The arguments are, in order: frame URL, resource name, line, stack list and description.
  const Fill common = [](CefListValue& a) {
    a.SetString(0, "http://127.0.0.1/");
    a.SetString(1, "app.js");
    a.SetInt(2, 42);
    a.SetList(3, CefListValue::Create());
    a.SetString(4, "Uncaught TypeError: x is undefined");
  };
  EXPECT_EQ(report(common),
            "UncaughtException frome http://127.0.0.1/\n"
            "  ResourceName: app.js Line:42\n"
            "  Description: Uncaught TypeError: x is undefined\n"
            "  Stack :\n");

  // Each string in the stack is printed after the frame URL. A non-string entry, here the int 7,
  // prints the URL alone.
  EXPECT_EQ(report([&](CefListValue& a) {
              common(a);
              CefRefPtr<CefListValue> stack = CefListValue::Create();
              stack->SetString(0, " at f (app.js:42)");
              stack->SetInt(1, 7);
              a.SetList(3, stack);
            }),
            "UncaughtException frome http://127.0.0.1/\n"
            "  ResourceName: app.js Line:42\n"
            "  Description: Uncaught TypeError: x is undefined\n"
            "  Stack :\n"
            "    ==> http://127.0.0.1/ at f (app.js:42)\n"
            "    ==> http://127.0.0.1/\n");

  // With no arguments, each text field prints empty and the line prints as 0.
  EXPECT_EQ(report({}),
            "UncaughtException frome \n  ResourceName:  Line:0\n  Description: \n  Stack :\n");

  testing::internal::CaptureStdout();
  // A different quv.msg. message prints nothing and gets no reply.
  sendFrom(web, web->mainFrame, "quv.msg.FocusedNodeChanged", {});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(web->mainFrame->sentMessages.empty());
}

}  // namespace
