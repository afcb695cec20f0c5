#include "applications/client/client/page_calls/v8_handler_ex.h"

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "applications/client/built_in_pages/built_in_pages.h"
#include "applications/client/client/page_calls/page_calls.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_context.h"
#include "platform/cef_v8_extension.h"
#include "platform/quv_util.h"

namespace {

// Waiting page callbacks, by (native function name, call identifier).
using CallKey = std::pair<std::string, std::string>;
using PendingCall = std::pair<CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>>;
std::map<CallKey, PendingCall> msg_callback_map_;

constexpr size_t kCallIdLength = 32;
const char kSendToNativeHost[] = "sendToNativeHost";
const char kOnNativeMessage[] = "onNativeMessage";

// The page objects and the names the engine registers them under.
struct PageObject {
  const char* registrationName;
  const char* objectName;
};

constexpr PageObject kPageObjects[] = {
    {"v8/magic", "magic"}, {"v8/gmconfig_api", "gmconfig"}, {"v8/settings_code", "settings"}};

// The extension source of one page object: the global object, created when it holds nothing,
// and its methods, each calling its native function.
std::string extensionSource(const PageObject& object) {
  const std::string name = object.objectName;
  std::ostringstream source;
  source << "var " << name << ";\n"
         << "if (!" << name << ")\n"
         << "  " << name << " = {};\n"
         << "(function() {\n";
  for (const page_calls::PageCall& method : page_calls::All()) {
    if (name != method.object)
      continue;
    const std::string parameters = method.parameters;
    source << "  " << name << "." << method.method << " = function(" << parameters << ") {\n"
           << "    native function " << method.function << "();\n";
    if (method.reply == page_calls::Reply::kPromise) {
      source << "    return new Promise((resolve) => {\n"
             << "      " << method.function << "(" << parameters
             << (parameters.empty() ? "" : ", ") << "(result) => {\n"
             << "        resolve(result);\n"
             << "      });\n"
             << "    });\n";
    } else {
      source << "    return " << method.function << "(" << parameters << ");\n";
    }
    source << "  };\n";
  }
  source << "})();\n";
  return source.str();
}

std::string newCallId() {
  std::string id(kCallIdLength, 'a');
  for (char& letter : id)
    letter = static_cast<char>('a' + std::rand() % 26);
  return id;
}

// Splits "<32-letter identifier>_<function>"; any other name is all function name.
CallKey splitMessageName(const std::string& name) {
  if (name.find('_') == kCallIdLength)
    return {name.substr(kCallIdLength + 1), name.substr(0, kCallIdLength)};
  return {name, std::string()};
}

CefRefPtr<CefV8Value> orNull(CefRefPtr<CefV8Value> value) {
  return value ? value : CefV8Value::CreateNull();
}

CefRefPtr<CefV8Value> replyValue(CefRefPtr<CefListValue> list, size_t index) {
  switch (list->GetType(index)) {
    case VTYPE_BOOL:
      return orNull(CefV8Value::CreateBool(list->GetBool(index)));
    case VTYPE_INT:
      return orNull(CefV8Value::CreateInt(list->GetInt(index)));
    case VTYPE_DOUBLE:
      return orNull(CefV8Value::CreateDouble(list->GetDouble(index)));
    case VTYPE_STRING:
      return orNull(CefV8Value::CreateString(list->GetString(index)));
    default:
      return CefV8Value::CreateNull();
  }
}

CefV8ValueList replyValues(CefRefPtr<CefListValue> list) {
  CefV8ValueList values;
  const size_t size = list ? list->GetSize() : 0;
  for (size_t i = 0; i < size; ++i)
    values.push_back(replyValue(list, i));
  return values;
}

// Whole numbers that do not fit the page's 32-bit integers travel as plain numbers.
CefRefPtr<CefV8Value> integerValue(const Json::Value& member) {
  if (member.type() == Json::uintValue) {
    const Json::UInt64 value = member.asUInt64();
    if (value <= std::numeric_limits<uint32_t>::max())
      return CefV8Value::CreateUInt(static_cast<uint32_t>(value));
    return CefV8Value::CreateDouble(static_cast<double>(value));
  }
  const Json::Int64 value = member.asInt64();
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    return CefV8Value::CreateInt(static_cast<int32_t>(value));
  return CefV8Value::CreateDouble(static_cast<double>(value));
}

// Copies the members of a JSON object onto `target` as read-only properties. Booleans and nulls
// are left out, and whatever is not an object adds nothing.
void Json2V8Value(Json::Value json, CefRefPtr<CefV8Value> target) {
  if (!json.isObject() || !target)
    return;
  for (const std::string& name : json.getMemberNames()) {
    const Json::Value& member = json[name];
    CefRefPtr<CefV8Value> value;
    switch (member.type()) {
      case Json::objectValue:
        value = CefV8Value::CreateObject();
        Json2V8Value(member, value);
        break;
      case Json::arrayValue:
        value = CefV8Value::CreateArray(static_cast<int>(member.size()));
        for (Json::ArrayIndex i = 0; i < member.size(); ++i) {
          CefRefPtr<CefV8Value> element = CefV8Value::CreateObject();
          Json2V8Value(member[i], element);
          value->SetValue(static_cast<int>(i), element);
        }
        break;
      case Json::stringValue:
        value = CefV8Value::CreateString(member.asString());
        break;
      case Json::realValue:
        value = CefV8Value::CreateDouble(member.asDouble());
        break;
      case Json::uintValue:
      case Json::intValue:
        value = integerValue(member);
        break;
      default:
        continue;
    }
    target->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_READONLY);
  }
}

using ArgumentMaker = CefV8ValueList (*)(CefRefPtr<CefListValue>);

// Runs the callback waiting under `key` in its own context with the arguments `makeArguments`
// builds there from the message's list, then forgets it. A message no callback waits for does
// nothing.
void settle(const CallKey& key, CefRefPtr<CefListValue> list, ArgumentMaker makeArguments) {
  auto found = msg_callback_map_.find(key);
  if (found == msg_callback_map_.end())
    return;
  // The callback may start new calls, so hold the entry's references, not the entry.
  const PendingCall pending = found->second;
  pending.first->Enter();
  pending.second->ExecuteFunctionWithContext(pending.first, nullptr, makeArguments(list));
  pending.first->Exit();
  msg_callback_map_.erase(key);
}

CefV8ValueList nativeHostArguments(CefRefPtr<CefListValue> list) {
  if (!list || list->GetSize() != 1 || list->GetType(0) != VTYPE_STRING)
    return {};
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject();
  Json::Value parsed;
  Json::Reader reader;
  if (reader.parse(list->GetString(0).ToString(), parsed, true))
    Json2V8Value(parsed, object);
  return {object};
}

// True when `text` is exactly one JSON value, white space around it aside, so that it can stand
// as an expression in a script without carrying script of its own.
bool isWholeJson(const std::string& text) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["strictRoot"] = false;
  builder["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  return reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
}

void deliverNativeMessage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> list) {
  const std::string text = list && list->GetType(0) == VTYPE_STRING
                               ? list->GetString(0).ToString()
                               : std::string();
  if (!isWholeJson(text) || !browser)
    return;
  // The answer may find another document in the page than the built-in one that asked.
  CefRefPtr<CefFrame> mainFrame = browser->GetMainFrame();
  if (built_in_pages::HoldsBuiltInPage(mainFrame))
    mainFrame->ExecuteJavaScript("chrome.runtime.onNativeMessage(" + text + ")", CefString(), 0);
}

}  // namespace

bool V8HandlerEx::Execute(const CefString& name, CefRefPtr<CefV8Value>,
                          const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                          CefString&) {
  if (!page_calls::Find(name.ToString()))
    return false;
  SendMsgToBrowserProcess(name, arguments);
  retval = CefV8Value::CreateBool(true);
  return true;
}

void V8HandlerEx::SendMsgToBrowserProcess(CefString name, CefV8ValueList arguments) {
  const std::string function = name.ToString();
  const std::string callId = newCallId();
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(callId + "_" + function);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
  for (size_t i = 0; i < arguments.size(); ++i) {
    CefRefPtr<CefV8Value> argument = arguments[i];
    if (!argument)
      continue;
    if (argument->IsString())
      list->SetString(i, argument->GetStringValue());
    else if (argument->IsInt())
      list->SetInt(i, argument->GetIntValue());
    else if (argument->IsBool())
      list->SetBool(i, argument->GetBoolValue());
    else if (argument->IsDouble())
      list->SetDouble(i, argument->GetDoubleValue());
    else if (argument->IsFunction() && context)
      msg_callback_map_[{function, callId}] = {context, argument};
  }
  // Sent from the calling frame itself, so the browser side judges the document that called.
  CefRefPtr<CefFrame> frame = context ? context->GetFrame() : nullptr;
  if (frame)
    frame->SendProcessMessage(PID_BROWSER, message);
}

void JSInjecttion() {
  vesk::QuvUtil::SetRenderProcessMessageReceived(OnProcessMessageReceived);
  // Each page object gets its own handler, which the engine then keeps.
  for (const PageObject& object : kPageObjects) {
    CefRefPtr<V8HandlerEx> handler = new V8HandlerEx();
    CefRegisterExtension(object.registrationName, extensionSource(object), handler);
  }
}

void JSInjectRelease() { msg_callback_map_.clear(); }

bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                              cef_process_id_t, CefRefPtr<CefProcessMessage> message) {
  if (!message)
    return false;
  const CallKey key = splitMessageName(message->GetName().ToString());
  if (key.first == kSendToNativeHost)
    settle(key, message->GetArgumentList(), nativeHostArguments);
  else if (key.first == kOnNativeMessage)
    deliverNativeMessage(browser, message->GetArgumentList());
  else
    settle(key, message->GetArgumentList(), replyValues);
  return false;
}
