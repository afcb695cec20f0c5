/*
 * Serves the native calls of the built-in pages in the browser process, keeping its handlers and
 * its name table in this file. Dispatch prints uncaught-exception reports, ignores focus changes
 * and refuses messages not sent from a built-in page. For the rest, it takes the function name out
 * of the message name and walks kCommands in order looking for a match. The matching handler gets
 * a Call over the message's arguments, the window and the browser context. A handler that returns
 * a value is answered with a message of the same name whose argument 0 holds the bool or string.
 */
#include "applications/client/client/page_command_dispatcher.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include <json/value.h>

#include "applications/client/client/browser_context_impl_private.h"
#include "applications/client/client/gmssl_tool.h"
#include "applications/client/client/page_call_arguments.h"
#include "applications/client/panora/browser_view.h"
#include "applications/client/built_in_pages/built_in_pages.h"
#include "base/str_util.h"
#include "platform/cef_list_value.h"

namespace page_command_dispatcher {

namespace {

constexpr char kUncaughtException[] = "quv.msg.UncaughtException";
constexpr char kFocusedNodeChanged[] = "quv.msg.FocusedNodeChanged";

using page_call_arguments::Decimal;
using page_call_arguments::Integer;
using page_call_arguments::Text;

using Result = std::optional<std::variant<bool, std::string>>;

// One page call: its arguments and what it may act on.
struct Call {
  CefRefPtr<CefListValue> args;
  // May be null; each handler that uses it checks for that first.
  BrowserView* view;
  BrowserContextImplPrivate& context;

  std::string text(size_t index) const { return Text(args, index); }
  int integer(size_t index) const { return Integer(args, index); }
};

Result checkFileExists(Call& call) {
  const std::string path = call.text(0);
  // An empty path gives false at once. Otherwise the result is whether an input stream can open
  // the file.
  return path.empty() ? false : std::ifstream(path).is_open();
}

Result changeDownloadState(Call& call) {
  const std::string id = call.text(0);
  const std::string action = call.text(1);
  if (!id.empty() && !action.empty()) {
    // Runs only when both the id and the action are non-empty; both are passed through Decimal.
    call.context.downloads.Request(Decimal(id), Decimal(action));
  }
  return std::nullopt;
}

Result openFileDir(Call& call) {
  const std::string path = call.text(0);
  if (!path.empty() && call.view)
    call.view->OpenFilePath(base::utils::UTF8ToWString(path));
  return std::nullopt;
}

Result openDownloadFile(Call& call) {
  const std::string path = call.text(0);
  if (!path.empty() && call.view)
    call.view->OpenFile(base::utils::UTF8ToWString(path));
  return std::nullopt;
}

// Forgets the record only; the downloaded file stays on disk.
Result deleteDownloadFile(Call& call) {
  const std::string path = call.text(0);
  const std::string nID = call.text(1);
  // The path is checked only for being non-empty; the record is chosen by nID.
  if (!path.empty() && !nID.empty())
    call.context.downloads.ForgetRecord(Decimal(nID));
  return std::nullopt;
}

Result getGmList(Call&) { return gmssl_tool::GetGmsslList(); }

// gmssl_tool checks the mode range itself. For example, type 5 comes back as kBadRequest JSON
// without the database being opened.
Result addGmItem(Call& call) { return gmssl_tool::InsertGmsslItem(call.text(0), call.integer(1)); }

Result updateGmItem(Call& call) {
  return gmssl_tool::UpdateGmsslItem(call.integer(0), call.text(1), call.integer(2));
}

Result deleteGmItem(Call& call) { return gmssl_tool::DeleteGmsslItem(call.integer(0)); }

Result getSettingsItems(Call& call) {
  // Without a window the reply is an empty string, so the page still gets an answer rather than
  // none.
  return call.view ? call.view->GetSettingsItems() : std::string();
}

Result updateSettingsItem(Call& call) {
  const std::string name = call.text(0);
  const std::string value = call.text(1);
  Json::Value result(Json::objectValue);
  result["name"] = name;
  result["value"] = value;
  // With no window, "state" is false, and name and value are echoed back unchanged.
  result["state"] = call.view ? call.view->SetSettingsItem(name, value) : false;
  return result.toStyledString();
}

Result getThemeName(Call& call) { return call.view ? call.view->GetThemeName() : std::string(); }

// Compared in this order.
const struct {
  const char* name;
  Result (*serve)(Call&);
} kCommands[] = {
    {"checkFileExists", checkFileExists},
    {"changeDownloadState", changeDownloadState},
    {"openFileDir", openFileDir},
    {"openDownloadFile", openDownloadFile},
    {"deleteDownloadFile", deleteDownloadFile},
    {"getGmList", getGmList},
    {"addGmItem", addGmItem},
    {"updateGmItem", updateGmItem},
    {"deleteGmItem", deleteGmItem},
    {"getSettingsItems", getSettingsItems},
    {"updateSettingsItem", updateSettingsItem},
    {"getThemeName", getThemeName},
};

void reportUncaughtException(CefRefPtr<CefListValue> args) {
  const std::string origin = Text(args, 0);
  std::cout << "UncaughtException frome " << origin << std::endl;
  std::cout << "  ResourceName: " << Text(args, 1) << " Line:" << Integer(args, 2)
            << std::endl;
  std::cout << "  Description: " << Text(args, 4) << std::endl;
  std::cout << "  Stack :" << std::endl;
  CefRefPtr<CefListValue> stack =
      args && args->GetSize() > 3 && args->GetType(3) == VTYPE_LIST ? args->GetList(3) : nullptr;
  const size_t entries = stack ? stack->GetSize() : 0;
  for (size_t i = 0; i < entries; ++i) {
    const std::string entry =
        stack->GetType(i) == VTYPE_STRING ? stack->GetString(i).ToString() : std::string();
    std::cout << "    ==> " << origin << entry << std::endl;
  }
}

bool fromBuiltInPage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  if (!browser || !built_in_pages::HoldsBuiltInPage(browser->GetMainFrame()))
    return false;
  // A frame of another origin inside a built-in page must not reach native code either.
  return !frame || built_in_pages::HoldsBuiltInPage(frame);
}

void reply(CefRefPtr<CefBrowser> browser, const std::string& name, const Result& result) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // This requires result to hold a value. Dispatch calls reply only after checking.
  if (const bool* flag = std::get_if<bool>(&*result))
    args->SetBool(0, *flag);
  else
    args->SetString(0, std::get<std::string>(*result));
  browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
}

}  // namespace

void Dispatch(BrowserContextImplPrivate& context, BrowserView* view, CefRefPtr<CefBrowser> browser,
              CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage> message) {
  if (!message)
    return;
  const std::string name = message->GetName().ToString();
  if (name == kUncaughtException) {
    reportUncaughtException(message->GetArgumentList());
    return;
  }
  // Focus changes return before the origin check. Every other name must come from a built-in main
  // frame and sending frame.
  if (name == kFocusedNodeChanged || !fromBuiltInPage(browser, frame))
    return;
  const std::string function = page_call_arguments::FunctionName(name);
  for (const auto& command : kCommands) {
    if (function != command.name)
      continue;
    Call call{message->GetArgumentList(), view, context};
    const Result result = command.serve(call);
    // The whole incoming name, call identifier included, is reused so the page side can match its
    // waiting callback.
    if (result)
      reply(browser, name, result);
    // After a match the loop ends, whether or not a reply was sent.
    return;
  }
}

}  // namespace page_command_dispatcher
