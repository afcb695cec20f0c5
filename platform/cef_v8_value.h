/*
 * Declares the interface for page values that native code builds, inspects and calls. The static
 * factories make new values, the Is queries tell a value's kind, and the Get*Value readers return
 * a primitive. The keyed and indexed accessors reach object properties and array elements.
 * ExecuteFunctionWithContext runs a function value. CefV8ValueList carries argument lists both for
 * that call and for CefV8Handler::Execute.
 */
#ifndef PLATFORM_CEF_V8_VALUE_H_
#define PLATFORM_CEF_V8_VALUE_H_

#include <cstdint>
#include <vector>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/vesk_export.h"

// Named only, since it appears here only inside CefRefPtr as the context parameter of
// ExecuteFunctionWithContext.
class CefV8Context;
// Declared ahead so that CefV8ValueList can name the class before its body.
class CefV8Value;

using CefV8ValueList = std::vector<CefRefPtr<CefV8Value>>;

// A JavaScript value of a page.
class VESK_EXPORT CefV8Value : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32_t value);
  static CefRefPtr<CefV8Value> CreateUInt(uint32_t value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  // A new empty object.
  static CefRefPtr<CefV8Value> CreateObject();
  // An array of `length` elements, read and written through the int overloads of GetValue and
  // SetValue.
  static CefRefPtr<CefV8Value> CreateArray(int length);

  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  virtual bool IsInt() = 0;
  virtual bool IsUInt() = 0;
  virtual bool IsDouble() = 0;
  virtual bool IsString() = 0;
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsFunction() = 0;

  // Readers of the primitive kinds, paired with the Is queries above.
  virtual bool GetBoolValue() = 0;
  virtual int32_t GetIntValue() = 0;
  virtual uint32_t GetUIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefString GetStringValue() = 0;

  // Object properties and array elements.
  virtual bool HasValue(const CefString& key) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) = 0;
  // The index overload reaches array elements; the key overload above reaches named properties.
  virtual CefRefPtr<CefV8Value> GetValue(int index) = 0;
  // `attribute` combines cef_v8_propertyattribute_t flags bitwise: READONLY with DONTDELETE is 1 |
  // 4 = 5.
  virtual bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                        cef_v8_propertyattribute_t attribute) = 0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) = 0;
  virtual bool GetKeys(std::vector<CefString>& keys) = 0;
  virtual int GetArrayLength() = 0;

  // Calls this function in `context` with `object` as `this` (null: the global object).
  // Returns the result, or null when the call threw.
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                           CefRefPtr<CefV8Value> object,
                                                           const CefV8ValueList& arguments) = 0;
};

#endif  // PLATFORM_CEF_V8_VALUE_H_
