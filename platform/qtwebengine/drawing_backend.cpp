#include "platform/qtwebengine/drawing_backend.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vesk {
namespace {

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

void chooseDrawingBackend() {
  if (glIsEmulated()) QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

}  // namespace vesk
