#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_V8_VALUE_IMPL_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_V8_VALUE_IMPL_H_

#include <map>
#include <vector>

#include "platform/cef_v8_value.h"
#include "platform/qtwebengine/pages/frame_key.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A script value on the browser side. Values made here (Create*) are complete; values that
// come from a page carry their content when it is a primitive, and only their kind when it is
// an object or array (the page keeps those). A page function is a handle to the function the
// page keeps in its table; releasing the last reference lets the page drop it.
class V8ValueImpl : public RefCountedObject<CefV8Value> {
 public:
  enum class Kind { Undefined, Null, Bool, Int, UInt, Double, String, Object, Array, Function };

  struct Property {
    CefString key;
    cef_v8_propertyattribute_t attribute = V8_PROPERTY_ATTRIBUTE_NONE;
    CefRefPtr<CefV8Value> value;
  };

  explicit V8ValueImpl(Kind kind);
  static CefRefPtr<V8ValueImpl> boolean(bool value);
  static CefRefPtr<V8ValueImpl> number(Kind kind, double value);
  static CefRefPtr<V8ValueImpl> string(const CefString& value);
  static CefRefPtr<V8ValueImpl> array(int length);
  // An object or array of a page, known only by its kind (and an array by its length).
  static CefRefPtr<V8ValueImpl> pageObject(Kind kind, int arrayLength = 0);
  static CefRefPtr<V8ValueImpl> pageFunction(const FrameKey& frame, int id);
  ~V8ValueImpl() override;

  Kind kind() const { return kind_; }
  double numberValue() const { return number_; }
  const std::vector<Property>& properties() const { return properties_; }
  const std::vector<CefRefPtr<CefV8Value>>& elements() const { return elements_; }
  const FrameKey& functionFrame() const { return functionFrame_; }
  int functionId() const { return functionId_; }

  bool IsValid() override { return true; }
  bool IsUndefined() override { return kind_ == Kind::Undefined; }
  bool IsNull() override { return kind_ == Kind::Null; }
  bool IsBool() override { return kind_ == Kind::Bool; }
  bool IsInt() override;
  bool IsUInt() override;
  bool IsDouble() override;
  bool IsString() override { return kind_ == Kind::String; }
  bool IsObject() override;
  bool IsArray() override { return kind_ == Kind::Array; }
  bool IsFunction() override { return kind_ == Kind::Function; }

  bool GetBoolValue() override { return kind_ == Kind::Bool && bool_; }
  int32_t GetIntValue() override;
  uint32_t GetUIntValue() override;
  double GetDoubleValue() override;
  CefString GetStringValue() override { return string_; }

  bool HasValue(const CefString& key) override;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) override;
  CefRefPtr<CefV8Value> GetValue(int index) override;
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                cef_v8_propertyattribute_t attribute) override;
  bool SetValue(int index, CefRefPtr<CefV8Value> value) override;
  bool GetKeys(std::vector<CefString>& keys) override;
  int GetArrayLength() override;

  // Queues the call in the function's own document; the page runs it when its next request
  // returns, so the result is not known here: undefined when queued, null when the document
  // is gone or this is no page function.
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                   CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) override;

 private:
  Property* findProperty(const CefString& key);

  Kind kind_;
  bool bool_ = false;
  double number_ = 0.0;
  CefString string_;
  // Objects and arrays from a page are only their kind: they cannot be read or changed here.
  bool fromPage_ = false;
  std::vector<Property> properties_;
  std::vector<CefRefPtr<CefV8Value>> elements_;
  int arrayLength_ = 0;
  FrameKey functionFrame_;
  int functionId_ = 0;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_V8_VALUE_IMPL_H_
