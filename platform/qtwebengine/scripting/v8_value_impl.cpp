#include "platform/qtwebengine/scripting/v8_value_impl.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/qtwebengine/scripting/script_bridge.h"

using vesk::V8ValueImpl;

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  return new V8ValueImpl(V8ValueImpl::Kind::Undefined);
}
CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return new V8ValueImpl(V8ValueImpl::Kind::Null); }
CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) { return V8ValueImpl::boolean(value); }
CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) {
  return V8ValueImpl::number(V8ValueImpl::Kind::Int, value);
}
CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32_t value) {
  return V8ValueImpl::number(V8ValueImpl::Kind::UInt, value);
}
CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return V8ValueImpl::number(V8ValueImpl::Kind::Double, value);
}
CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return V8ValueImpl::string(value);
}
CefRefPtr<CefV8Value> CefV8Value::CreateObject() {
  return new V8ValueImpl(V8ValueImpl::Kind::Object);
}
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) { return V8ValueImpl::array(length); }

namespace vesk {

namespace {

// Serves both type tests and conversions: 3.0 and -5.0 fit, 3.5 does not, and 2147483648.0 is one
// past the int32 maximum so it fails; NaN fails every comparison and never fits.
bool fitsInt32(double value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max() && std::trunc(value) == value;
}

bool fitsUInt32(double value) {
  return value >= 0 && value <= std::numeric_limits<uint32_t>::max() &&
         std::trunc(value) == value;
}

}  // namespace

V8ValueImpl::V8ValueImpl(Kind kind) : kind_(kind) {}

CefRefPtr<V8ValueImpl> V8ValueImpl::boolean(bool value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::Bool);
  result->bool_ = value;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::number(Kind kind, double value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(kind);
  result->number_ = value;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::string(const CefString& value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::String);
  result->string_ = value;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::array(int length) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::Array);
  // A negative length becomes 0, so array(-3) is empty; elements start null and read as undefined.
  result->arrayLength_ = length > 0 ? length : 0;
  result->elements_.resize(result->arrayLength_);
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::pageObject(Kind kind, int arrayLength) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(kind);
  result->fromPage_ = true;
  // Only an array records a length; elements_ stays empty because index reads refuse page values
  // anyway.
  if (kind == Kind::Array)
    result->arrayLength_ = arrayLength > 0 ? arrayLength : 0;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::pageFunction(const FrameKey& frame, int id) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::Function);
  result->fromPage_ = true;
  result->functionFrame_ = frame;
  result->functionId_ = id;
  return result;
}

V8ValueImpl::~V8ValueImpl() {
  // Dropping the last reference lets the page forget its table entry for this frame and id; with
  // no bridge left there is nothing to release.
  if (kind_ == Kind::Function) {
    if (ScriptBridge* bridge = ScriptBridge::instance())
      bridge->releaseFunction(functionFrame_, functionId_);
  }
}

// Numbers follow the script engine's view: an integral value in range is an int (and a uint
// when not negative), and every number is a double.
bool V8ValueImpl::IsInt() {
  // A Double-kind value is never an int here even when integral, so CreateDouble(2.0) gives IsInt
  // false; CreateUInt(4000000000) gives IsUInt true but IsInt false.
  return (kind_ == Kind::Int || kind_ == Kind::UInt) && fitsInt32(number_);
}

bool V8ValueImpl::IsUInt() {
  return (kind_ == Kind::Int || kind_ == Kind::UInt) && fitsUInt32(number_);
}

bool V8ValueImpl::IsDouble() {
  return kind_ == Kind::Int || kind_ == Kind::UInt || kind_ == Kind::Double;
}

bool V8ValueImpl::IsObject() {
  return kind_ == Kind::Object || kind_ == Kind::Array || kind_ == Kind::Function;
}

int32_t V8ValueImpl::GetIntValue() {
  // Truncates toward zero, then gives 0 for anything out of range: 3.9 gives 3, -3.9 gives -3, 3e9
  // gives 0, and NaN or infinities give 0.
  if (!IsDouble() || !std::isfinite(number_))
    return 0;
  const double truncated = std::trunc(number_);
  return fitsInt32(truncated) ? static_cast<int32_t>(truncated) : 0;
}

uint32_t V8ValueImpl::GetUIntValue() {
  if (!IsDouble() || !std::isfinite(number_))
    return 0;
  const double truncated = std::trunc(number_);
  // Negative numbers give 0: -1.5 truncates to -1, which fails fitsUInt32.
  return fitsUInt32(truncated) ? static_cast<uint32_t>(truncated) : 0;
}

double V8ValueImpl::GetDoubleValue() { return IsDouble() ? number_ : 0.0; }

V8ValueImpl::Property* V8ValueImpl::findProperty(const CefString& key) {
  for (Property& property : properties_) {
    if (property.key == key)
      return &property;
  }
  return nullptr;
}

bool V8ValueImpl::HasValue(const CefString& key) {
  return kind_ == Kind::Object && findProperty(key) != nullptr;
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  if (kind_ != Kind::Object)
    return nullptr;
  Property* property = findProperty(key);
  return property ? property->value : nullptr;
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  // Page arrays report a length but hold no elements, so any index on them gives null.
  if (kind_ != Kind::Array || index < 0 || index >= arrayLength_ || fromPage_)
    return nullptr;
  // A hole of the array reads as undefined, as it does in the page.
  return elements_[index] ? elements_[index] : CefV8Value::CreateUndefined();
}

bool V8ValueImpl::SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                           cef_v8_propertyattribute_t attribute) {
  // Refusing value == this stops direct self-reference; deeper cycles are cut by the wire
  // encoder's depth limit.
  if (kind_ != Kind::Object || fromPage_ || !value || value.get() == this)
    return false;
  if (Property* property = findProperty(key)) {
    // A read-only property cannot be overwritten; otherwise both value and attribute are replaced,
    // and a new key is appended, so GetKeys keeps insertion order.
    if (property->attribute & V8_PROPERTY_ATTRIBUTE_READONLY)
      return false;
    property->value = value;
    property->attribute = attribute;
    return true;
  }
  properties_.push_back(Property{key, attribute, value});
  return true;
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (kind_ != Kind::Array || fromPage_ || index < 0 || !value || value.get() == this)
    return false;
  // Writing past the end grows the array: on a length-2 array, SetValue(5, v) makes the length 6
  // and leaves indices 2 to 4 as holes.
  if (index >= arrayLength_) {
    arrayLength_ = index + 1;
    elements_.resize(arrayLength_);
  }
  elements_[index] = value;
  return true;
}

bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  if (kind_ != Kind::Object || fromPage_)
    return false;
  // Keys are appended after whatever the vector already holds.
  for (const Property& property : properties_)
    keys.push_back(property.key);
  return true;
}

int V8ValueImpl::GetArrayLength() { return kind_ == Kind::Array ? arrayLength_ : 0; }

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(CefRefPtr<CefV8Context>,
                                                              CefRefPtr<CefV8Value>,
                                                              const CefV8ValueList& arguments) {
  ScriptBridge* bridge = ScriptBridge::instance();
  // The context and receiver are not used; the call goes to the function's own frame and id, and
  // success means only that it was queued.
  if (kind_ != Kind::Function || !bridge ||
      !bridge->callFunction(functionFrame_, functionId_, arguments))
    return nullptr;
  return CefV8Value::CreateUndefined();
}

}  // namespace vesk
