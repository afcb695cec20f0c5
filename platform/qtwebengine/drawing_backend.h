#ifndef PLATFORM_QTWEBENGINE_DRAWING_BACKEND_H_
#define PLATFORM_QTWEBENGINE_DRAWING_BACKEND_H_

namespace vesk {

// Where no GPU draws, GL is emulated on the processor: every page view's window then brings a GL
// context, drawable and buffers of its own, made again each time a hidden page shows. Pages are
// then drawn by Qt Quick's software renderer straight into their windows' images instead, and
// the engine composes without GL. Needs the application object, and must run before the engine
// and any view exist.
void chooseDrawingBackend();

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DRAWING_BACKEND_H_
