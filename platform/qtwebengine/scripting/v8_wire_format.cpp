/*
 * Translates script values to and from the JSON form exchanged with the bridge script: toWire
 * walks a browser-side value recursively, and fromWire reads one tagged object into a new value.
 * Objects and arrays go to the page in full, properties as [key, attribute, value] triples and
 * elements in order, but coming back they are only their kind, plus an array's length. Functions
 * travel as table ids that hold only for the frame passed to both calls.
 */
#include "platform/qtwebengine/scripting/v8_wire_format.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "platform/qtwebengine/scripting/v8_value_impl.h"
#include "platform/qtwebengine/engine/qt_text.h"

namespace vesk {
namespace v8_wire {

namespace {

// Values made on the browser side can hold themselves indirectly; the page needs no deeper
// nesting than this.
constexpr int kMaxDepth = 64;

QJsonObject tagged(const char* tag) { return QJsonObject{{"t", QString::fromLatin1(tag)}}; }

QJsonObject tagged(const char* tag, const QJsonValue& value) {
  return QJsonObject{{"t", QString::fromLatin1(tag)}, {"v", value}};
}


QJsonValue encode(const CefRefPtr<CefV8Value>& value, const FrameKey& frame, int depth) {
  // Anything not made by V8ValueImpl, or past kMaxDepth, encodes as undefined; the top value is
  // depth 0, so values at depth 65 are cut.
  auto* impl = dynamic_cast<V8ValueImpl*>(value.get());
  if (!impl || depth > kMaxDepth)
    return tagged("U");
  using Kind = V8ValueImpl::Kind;
  switch (impl->kind()) {
    case Kind::Undefined:
      return tagged("U");
    case Kind::Null:
      return tagged("N");
    case Kind::Bool:
      return tagged("b", impl->GetBoolValue());
    case Kind::Int:
    case Kind::UInt:
    case Kind::Double: {
      // Int and UInt values are sent under the "d" tag too, so the page gets a plain number;
      // non-finite ones travel as text, e.g. negative infinity as {"t":"d","v":"-Infinity"}.
      const double number = impl->numberValue();
      // JSON has no NaN or infinities: the page reads those back from text.
      if (!std::isfinite(number))
        return tagged("d", std::isnan(number) ? "NaN" : (number > 0 ? "Infinity" : "-Infinity"));
      return tagged("d", number);
    }
    case Kind::String:
      return tagged("s", toQString(impl->GetStringValue()));
    case Kind::Object: {
      QJsonArray properties;
      for (const V8ValueImpl::Property& property : impl->properties()) {
        // The attribute travels as its integer flag value.
        properties.append(QJsonArray{toQString(property.key), static_cast<int>(property.attribute),
                                     encode(property.value, frame, depth + 1)});
      }
      QJsonObject result = tagged("o");
      result.insert("p", properties);
      return result;
    }
    case Kind::Array: {
      QJsonArray elements;
      for (const CefRefPtr<CefV8Value>& element : impl->elements())
        elements.append(element ? encode(element, frame, depth + 1) : tagged("U"));
      QJsonObject result = tagged("a");
      result.insert("e", elements);
      return result;
    }
    case Kind::Function:
      // Comparing frame keys keeps an id inside the table it came from.
      if (!(impl->functionFrame() == frame))
        return tagged("U");
      return QJsonObject{{"t", "f"}, {"id", impl->functionId()}};
  }
  return tagged("U");
}

}  // namespace

QJsonValue toWire(const CefRefPtr<CefV8Value>& value, const FrameKey& frame) {
  return encode(value, frame, 0);
}

CefRefPtr<CefV8Value> fromWire(const QJsonValue& data, const FrameKey& frame) {
  using Kind = V8ValueImpl::Kind;
  const QJsonObject object = data.toObject();
  const QString tag = object.value("t").toString();
  const QJsonValue value = object.value("v");
  // Each tag is accepted only with the JSON type its value needs; a mismatch such as
  // {"t":"s","v":5} falls through to undefined.
  if (tag == "s" && value.isString())
    return V8ValueImpl::string(toCefString(value.toString()));
  if (tag == "b" && value.isBool())
    return V8ValueImpl::boolean(value.toBool());
  // Ints and uints keep the kind named by the page's tag, though the number is still stored as a
  // double.
  if ((tag == "i" || tag == "u") && value.isDouble())
    return V8ValueImpl::number(tag == "i" ? Kind::Int : Kind::UInt, value.toDouble());
  if (tag == "d" && value.isDouble())
    return V8ValueImpl::number(Kind::Double, value.toDouble());
  if (tag == "d" && value.isString()) {
    const QString text = value.toString();
    // Any other text under "d" reads as 0.
    const double special = text == "NaN"        ? std::nan("")
                           : text == "Infinity" ? HUGE_VAL
                           : text == "-Infinity" ? -HUGE_VAL
                                                 : 0.0;
    return V8ValueImpl::number(Kind::Double, special);
  }
  if (tag == "N")
    return new V8ValueImpl(Kind::Null);
  if (tag == "o")
    return V8ValueImpl::pageObject(Kind::Object);
  if (tag == "a")
    return V8ValueImpl::pageObject(Kind::Array, object.value("n").toInt());
  // A non-numeric id gives undefined; the function is bound to the frame that sent it.
  if (tag == "f" && object.value("id").isDouble())
    return V8ValueImpl::pageFunction(frame, object.value("id").toInt());
  return new V8ValueImpl(Kind::Undefined);
}

}  // namespace v8_wire
}  // namespace vesk
