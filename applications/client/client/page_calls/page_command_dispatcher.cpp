/*
 * Routes the process messages that come from the page side. An uncaught-exception report is
 * printed to standard output, a focus change is ignored, and any other message is served only when
 * it comes from a built-in page. The function name is taken out of the message name, Find gives
 * its page_calls row, and the row's handler runs on a Call built over the message's arguments. A
 * handler that returns a value is answered with a message of the same name, sent to the browser's
 * main frame.
 */
#include "applications/client/client/page_calls/page_command_dispatcher.h"

#include <iostream>
#include <string>
#include <variant>

#include "applications/client/built_in_pages/built_in_pages.h"
#include "applications/client/client/page_calls/page_call_arguments.h"
#include "applications/client/client/page_calls/page_calls.h"
#include "platform/cef_list_value.h"

namespace page_command_dispatcher {

namespace {

constexpr char kUncaughtException[] = "quv.msg.UncaughtException";
constexpr char kFocusedNodeChanged[] = "quv.msg.FocusedNodeChanged";

using page_call_arguments::Integer;
using page_call_arguments::Text;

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

void reply(CefRefPtr<CefBrowser> browser, const std::string& name,
           const page_calls::Result& result) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // This requires result to hold a value; Dispatch calls reply only when it does.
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
  // Focus changes are dropped before the origin check, so they never reach the table lookup.
  if (name == kFocusedNodeChanged || !fromBuiltInPage(browser, frame))
    return;
  const page_calls::PageCall* row = page_calls::Find(page_call_arguments::FunctionName(name));
  // Unknown functions, and rows without a handler such as alertWnd, end here with no reply, so no
  // callback on the page side is settled.
  if (!row || !row->serve)
    return;
  page_calls::Call call{message->GetArgumentList(), view, context};
  const page_calls::Result result = row->serve(call);
  if (result)
    reply(browser, name, result);
}

}  // namespace page_command_dispatcher
