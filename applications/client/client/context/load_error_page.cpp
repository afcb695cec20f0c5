/*
 * Turns the settings JSON into a language and theme, fills the error template by plain text
 * substitution, and loads the result into the failed frame. LookOf and Fill do not depend on each
 * other; Show only passes Fill's result to LoadString.
 */
#include "applications/client/client/context/load_error_page.h"

#include <json/json.h>

#include <memory>

#include "base/str_util.h"

namespace load_error_page {

namespace {

constexpr char kUnknownError[] = "未知错误，请重试";
constexpr char kUnknownErrorWithCode[] = "未知错误，错误码：";

// The languages and themes the built-in pages know; the first of each is the default.
const char* const kLanguages[] = {"zh-CN", "zh-TW", "en-US"};
const char* const kThemes[] = {"light", "dark"};

// Escapes the five characters that matter in element text and quoted attributes, so an address or
// error text cannot add markup; every other byte, UTF-8 included, passes through unchanged.
std::string escapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Only the first occurrence changes; a template without the placeholder comes back as it was.
void replaceFirst(std::string& page, const std::string& placeholder, const std::string& text) {
  const size_t at = page.find(placeholder);
  if (at != std::string::npos)
    page.replace(at, placeholder.size(), text);
}

// Keeps the value only when it is a string equal to one of `names`; for example, a theme of "blue"
// or a number gives "light".
template <size_t N>
std::string known(const Json::Value& value, const char* const (&names)[N]) {
  const std::string text = value.isString() ? value.asString() : std::string();
  for (const char* name : names) {
    if (text == name)
      return text;
  }
  return names[0];
}

}  // namespace

Look LookOf(const std::string& settingsItems) {
  Json::Value items;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Bad JSON or a non-object falls back to an empty object, so every lookup below yields null and
  // therefore the defaults.
  if (!reader->parse(settingsItems.data(), settingsItems.data() + settingsItems.size(), &items,
                     nullptr) ||
      !items.isObject())
    items = Json::Value(Json::objectValue);
  const Json::Value& language = items["language"];
  return {known(language.isObject() ? language["selected"] : Json::Value(), kLanguages),
          known(items["theme"], kThemes)};
}

std::string Fill(const std::string& page, int errorCode, const std::string& errorText,
                 const std::string& failedUrl, const Look& look) {
  std::string filled = page;
  // Only an exact match of that text gets the code appended; for example, code 42 gives the prefix
  // followed by "42".
  const std::string info =
      errorText == kUnknownError
          ? kUnknownErrorWithCode + base::utils::WStringToUTF8(std::to_wstring(errorCode))
          : errorText;
  const std::string url = escapeHtml(failedUrl);
  replaceFirst(filled, "{{errInfo}}", escapeHtml(info));
  replaceFirst(filled, "{{errUrl}}", url);
  replaceFirst(filled, "{{originUrl}}", url);
  replaceFirst(filled, "{{language}}", escapeHtml(look.language));
  replaceFirst(filled, "{{theme}}", escapeHtml(look.theme));
  return filled;
}

void Show(const std::string& pageTemplate, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
          const CefString& errorText, const CefString& failedUrl, const Look& look) {
  if (!frame || pageTemplate.empty())
    return;
  // Passing the failed address as the document's URL makes the frame report that address as its
  // URL.
  frame->LoadString(Fill(pageTemplate, errorCode, errorText.ToString(), failedUrl.ToString(), look),
                    failedUrl);
}

}  // namespace load_error_page
