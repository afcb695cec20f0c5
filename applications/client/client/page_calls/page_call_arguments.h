#ifndef APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALL_ARGUMENTS_H_
#define APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALL_ARGUMENTS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cef_list_value.h"
#include "platform/cef_ref_ptr.h"

// How the native functions read a page call: its name and its arguments. Pages send whatever
// they like, so nothing here fails: a missing argument or one of another type reads as empty
// text or 0.
namespace page_call_arguments {

// Length of the call identifier before the "_" of a call's name.
constexpr size_t kCallIdLength = 32;

// The function of a call named "<32-letter call identifier>_<function>"; any other name is all
// function name.
std::string FunctionName(const std::string& messageName);

// The argument at `index` when it is text; else empty text.
std::string Text(CefRefPtr<CefListValue> args, size_t index);

// The argument at `index` when it is an integer; else 0.
int Integer(CefRefPtr<CefListValue> args, size_t index);

// Decimal text as wcstol reads it (leading blanks and a sign, up to the first non-digit; no
// digits give 0), kept to its low 32 bits.
int32_t Decimal(const std::string& text);

}  // namespace page_call_arguments

#endif  // APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALL_ARGUMENTS_H_
