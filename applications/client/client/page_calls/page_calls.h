#ifndef APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALLS_H_
#define APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALLS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/cef_list_value.h"
#include "platform/cef_ref_ptr.h"

class BrowserView;
struct BrowserContextImplPrivate;

// The built-in pages' native calls, one row each, read by both halves of a call's route: the page
// side makes each row a method of a page object, the browser side serves the row's handler.
namespace page_calls {

// A handler's answer: none, or the value the page's promise resolves with.
using Result = std::optional<std::variant<bool, std::string>>;

// One call on the browser side: its arguments and what it may act on.
struct Call {
  CefRefPtr<CefListValue> args;
  // The window that holds the calling page, or null.
  BrowserView* view;
  BrowserContextImplPrivate& context;

  std::string text(std::size_t index) const;
  int integer(std::size_t index) const;
};

enum class Reply {
  // The method returns true at once; nothing comes back.
  kNone,
  // The method returns a promise of the handler's answer.
  kPromise,
};

struct PageCall {
  // The page object and its method, as a built-in page calls it: `gmconfig.addItem(url, type)`.
  const char* object;
  const char* method;
  // The method's parameters, as the page passes them to the native function.
  const char* parameters;
  // The native function that carries the call: the name of its message after the call identifier.
  const char* function;
  Reply reply;
  // Null: the call is taken and dropped.
  Result (*serve)(Call& call);
};

// Every call.
const std::vector<PageCall>& All();

// The row of the native function `function`, or null.
const PageCall* Find(const std::string& function);

}  // namespace page_calls

#endif  // APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_CALLS_H_
