#include "platform/qtwebengine/pages/drawing_backend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vesk {
namespace {

constexpr char kBackendVariable[] = "QT_QUICK_BACKEND";

// True when no GL is there or only a software rasteriser provides it.
bool glIsEmulated() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  surface.create();
  if (!context.create() || !context.makeCurrent(&surface)) return true;
  const QByteArray renderer =
      reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  context.doneCurrent();
  // Mesa's rasterisers and Chromium's own.
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (renderer.contains(software)) return true;
  }
  return false;
}

}  // namespace

Drawing chooseDrawing(const QByteArray& requested, bool (*glIsEmulated)()) {
  if (requested == "software") return Drawing::kSoftware;
  if (!requested.isEmpty()) return Drawing::kGl;
  return glIsEmulated() ? Drawing::kSoftware : Drawing::kGl;
}

void chooseDrawingBackend() {
  const QByteArray requested = qgetenv(kBackendVariable);
  if (chooseDrawing(requested, &glIsEmulated) == Drawing::kSoftware) {
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
  } else if (requested == "opengl") {
    // Qt would look for a renderer plugin of that name, warn, and draw with GL all the same.
    qunsetenv(kBackendVariable);
  }
}

}  // namespace vesk
