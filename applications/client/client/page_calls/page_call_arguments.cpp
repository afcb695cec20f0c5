/*
 * Reads page calls defensively: the function name is split from a fixed-length call identifier,
 * and arguments are read by index and type, falling back to empty text or 0.
 */
#include "applications/client/client/page_calls/page_call_arguments.h"

#include <cwchar>

#include "base/str_util.h"

namespace page_call_arguments {

std::string FunctionName(const std::string& messageName) {
  // The first "_" must sit exactly at index 32: "<32 characters>_Open" gives "Open", while
  // "get_list" stays whole.
  return messageName.find('_') == kCallIdLength ? messageName.substr(kCallIdLength + 1)
                                                 : messageName;
}

std::string Text(CefRefPtr<CefListValue> args, size_t index) {
  // A null list, an index past the end, or a value of another type gives empty text.
  if (!args || index >= args->GetSize() || args->GetType(index) != VTYPE_STRING)
    return std::string();
  return args->GetString(index).ToString();
}

int Integer(CefRefPtr<CefListValue> args, size_t index) {
  if (!args || index >= args->GetSize() || args->GetType(index) != VTYPE_INT)
    return 0;
  return args->GetInt(index);
}

int32_t Decimal(const std::string& text) {
  const std::wstring wide = base::utils::UTF8ToWString(text);
  // The text is widened first because wcstol reads wide characters.
  return static_cast<int32_t>(std::wcstol(wide.c_str(), nullptr, 10));
}

}  // namespace page_call_arguments
