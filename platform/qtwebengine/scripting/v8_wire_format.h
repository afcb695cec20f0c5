#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_V8_WIRE_FORMAT_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_V8_WIRE_FORMAT_H_

#include <QJsonValue>

#include "platform/cef_ref_ptr.h"
#include "platform/qtwebengine/pages/frame_key.h"

class CefV8Value;

namespace vesk {

// Script values as they travel between the page's bridge script and the browser side: a JSON
// object per value, its kind in "t" ("s" string, "b" boolean, "i" int, "u" uint, "d" number,
// "U" undefined, "N" null, "o" object, "a" array, "f" function of the page's table).
namespace v8_wire {

// A value for the document `frame`. A function of another document has no meaning there and
// travels as undefined, as does anything nested deeper than a sane limit.
QJsonValue toWire(const CefRefPtr<CefV8Value>& value, const FrameKey& frame);

// A value that the document `frame` sent; anything unreadable is undefined.
CefRefPtr<CefV8Value> fromWire(const QJsonValue& data, const FrameKey& frame);

}  // namespace v8_wire

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_V8_WIRE_FORMAT_H_
