#ifndef PLATFORM_QTWEBENGINE_PAGES_DRAWING_BACKEND_H_
#define PLATFORM_QTWEBENGINE_PAGES_DRAWING_BACKEND_H_

#include <QByteArray>

namespace vesk {

enum class Drawing { kSoftware, kGl };

// How pages are drawn. Qt's QT_QUICK_BACKEND (`requested`) decides when set: "software" draws on
// the processor, any other value with GL (Qt 5 has no name for its GL renderer). Unset, pages are
// drawn in software where GL is emulated: every page view's window would then bring a GL context,
// drawable and buffers of its own, drawn on the processor all the same. `glIsEmulated` is only
// asked when the variable is unset, since it makes a GL context.
Drawing chooseDrawing(const QByteArray& requested, bool (*glIsEmulated)());

// Applies chooseDrawing to this process. Needs the application object, and must run before the
// engine and any view exist.
void chooseDrawingBackend();

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_DRAWING_BACKEND_H_
