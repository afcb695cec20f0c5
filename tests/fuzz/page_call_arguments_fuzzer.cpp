// Reads arbitrary page calls as the native functions do: a call name and a list of typed
// arguments, with gaps, built from the bytes. Reading never fails; an argument reads back as what
// was sent when its type is the one asked for, else as empty text or 0; a call identifier is
// split off only where it stands.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "applications/client/client/page_calls/page_call_arguments.h"
#include "platform/cef_list_value.h"

namespace {

struct Sent {
  cef_value_type_t type = VTYPE_NULL;
  std::string text;
  int integer = 0;
};

void check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(96);
  CefRefPtr<CefListValue> args = CefListValue::Create();
  std::vector<Sent> sent;
  const int count = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    // Setting past the end leaves nulls in between, as a list with gaps arrives.
    const size_t index = sent.size() + input.ConsumeIntegralInRange(0, 2);
    sent.resize(index + 1);
    Sent& entry = sent[index];
    switch (input.ConsumeIntegralInRange(0, 4)) {
      case 0:
        entry.type = VTYPE_STRING;
        entry.text = input.ConsumeRandomLengthString(64);
        args->SetString(index, entry.text);
        break;
      case 1:
        entry.type = VTYPE_INT;
        entry.integer = input.ConsumeIntegral<int>();
        args->SetInt(index, entry.integer);
        break;
      case 2:
        entry.type = VTYPE_BOOL;
        args->SetBool(index, input.ConsumeBool());
        break;
      case 3:
        entry.type = VTYPE_DOUBLE;
        args->SetDouble(index, input.ConsumeFloatingPoint<double>());
        break;
      default:
        args->SetNull(index);
    }
  }

  const std::string function = page_call_arguments::FunctionName(name);
  check(name.size() >= function.size() &&
        name.compare(name.size() - function.size(), std::string::npos, function) == 0);
  check(page_call_arguments::FunctionName(std::string(32, 'q') + "_" + name) == name);

  for (size_t index = 0; index < sent.size() + 2; ++index) {
    const Sent expected = index < sent.size() ? sent[index] : Sent();
    const std::string text = page_call_arguments::Text(args, index);
    // Text arrives as the engine's UTF-16, so broken UTF-8 reads back repaired.
    check(text == (expected.type == VTYPE_STRING ? CefString(expected.text).ToString() : ""));
    check(page_call_arguments::Integer(args, index) ==
          (expected.type == VTYPE_INT ? expected.integer : 0));
    page_call_arguments::Decimal(text);
    if (expected.type == VTYPE_INT) {
      check(page_call_arguments::Decimal(" " + std::to_string(expected.integer) + "," + text) ==
            expected.integer);
    }
  }
  check(page_call_arguments::Text(nullptr, 0).empty() &&
        page_call_arguments::Integer(nullptr, 0) == 0);
  return 0;
}
