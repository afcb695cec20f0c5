/*
 * Holds the browser-side handlers for the built-in pages' native calls, plus the one table that
 * pairs each handler with its page object, method, parameters, native function and reply kind. The
 * page side builds its page-object scripts from All(). The dispatcher looks up a row with Find()
 * by native function name and runs its serve handler on a Call. Handlers read arguments through
 * Call::text and Call::integer and act on the window, the download records or the GM site list.
 * Each returns nullopt when nothing goes back, or a bool or string that becomes the reply.
 */
#include "applications/client/client/page_calls/page_calls.h"

#include <fstream>

#include <json/value.h>

#include "applications/client/client/context/browser_context_impl_private.h"
#include "applications/client/client/site_list/gmssl_tool.h"
#include "applications/client/client/page_calls/page_call_arguments.h"
#include "applications/client/panora/browser_view.h"
#include "base/str_util.h"

namespace page_calls {

namespace {

using page_call_arguments::Decimal;

Result checkFileExists(Call& call) {
  const std::string path = call.text(0);
  // An empty path answers false without touching the file system. Otherwise the answer is whether
  // the file opens for reading, so a file that exists but cannot be opened also reports false.
  return path.empty() ? false : std::ifstream(path).is_open();
}

Result changeDownloadState(Call& call) {
  const std::string id = call.text(0);
  const std::string action = call.text(1);
  if (!id.empty() && !action.empty()) {
    // Acts only when both arguments are non-empty. Each one passes through Decimal before it
    // reaches the download records.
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
  // The path only has to be non-empty; the record to forget is picked by nID alone.
  if (!path.empty() && !nID.empty())
    call.context.downloads.ForgetRecord(Decimal(nID));
  return std::nullopt;
}

Result getGmList(Call&) { return gmssl_tool::GetGmsslList(); }

// The reply is the JSON text that gmssl_tool builds, so the page receives its code and any message
// or list as one string.
Result addGmItem(Call& call) { return gmssl_tool::InsertGmsslItem(call.text(0), call.integer(1)); }

Result updateGmItem(Call& call) {
  return gmssl_tool::UpdateGmsslItem(call.integer(0), call.text(1), call.integer(2));
}

Result deleteGmItem(Call& call) { return gmssl_tool::DeleteGmsslItem(call.integer(0)); }

Result getSettingsItems(Call& call) {
  return call.view ? call.view->GetSettingsItems() : std::string();
}

Result updateSettingsItem(Call& call) {
  const std::string name = call.text(0);
  const std::string value = call.text(1);
  Json::Value result(Json::objectValue);
  result["name"] = name;
  result["value"] = value;
  // With no window "state" is false, so the page always gets all three members. For example, name
  // "theme" and value "dark" with no window reply with state false.
  result["state"] = call.view ? call.view->SetSettingsItem(name, value) : false;
  return result.toStyledString();
}

Result getThemeName(Call& call) { return call.view ? call.view->GetThemeName() : std::string(); }

}  // namespace

std::string Call::text(std::size_t index) const { return page_call_arguments::Text(args, index); }

int Call::integer(std::size_t index) const { return page_call_arguments::Integer(args, index); }

const std::vector<PageCall>& All() {
  // This is a function-local static, built on first use and kept for the life of the program, so
  // the row pointers that Find returns stay valid. Rows of one object become that object's methods
  // in this order.
  static const std::vector<PageCall> calls = {
      {"magic", "checkFileExists", "fileName", "checkFileExists", Reply::kPromise, checkFileExists},
      {"magic", "changeDownloadState", "id, state", "changeDownloadState", Reply::kNone,
       changeDownloadState},
      {"magic", "openFileDir", "filepath", "openFileDir", Reply::kNone, openFileDir},
      {"magic", "openDownloadFile", "filepath", "openDownloadFile", Reply::kNone, openDownloadFile},
      {"magic", "deleteDownloadFile", "filepath, nid", "deleteDownloadFile", Reply::kNone,
       deleteDownloadFile},
      // Kept for the pages that call it; the program shows nothing for it.
      {"magic", "alertWnd", "message", "alertWnd", Reply::kNone, nullptr},
      {"gmconfig", "getList", "", "getGmList", Reply::kPromise, getGmList},
      {"gmconfig", "addItem", "url, type", "addGmItem", Reply::kPromise, addGmItem},
      {"gmconfig", "updateItem", "id, url, type", "updateGmItem", Reply::kPromise, updateGmItem},
      {"gmconfig", "deleteItem", "id", "deleteGmItem", Reply::kPromise, deleteGmItem},
      {"settings", "updateItem", "name, value", "updateSettingsItem", Reply::kPromise,
       updateSettingsItem},
      {"settings", "getItems", "", "getSettingsItems", Reply::kPromise, getSettingsItems},
      {"settings", "getThemeName", "", "getThemeName", Reply::kPromise, getThemeName},
  };
  return calls;
}

const PageCall* Find(const std::string& function) {
  for (const PageCall& call : All()) {
    // This is a linear scan on the native function name only, and the first match wins. That is
    // why "updateItem" may appear under two objects, but a repeated function name would hide the
    // later row.
    if (function == call.function) return &call;
  }
  return nullptr;
}

}  // namespace page_calls
