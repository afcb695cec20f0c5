// The page area paints its background colour on expose and on resize.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>

#include "applications/client/panora/window/embed_window.h"

namespace {

// Reads the pixels the screen shows for the native window rather than a rendering of it, so the
// check covers real painting.
QColor centreColour(QWindow* window) {
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
  return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

TEST(EmbedWindow, PaintsTheBackgroundColourOnExposeAndResize) {
  EmbedWindow* window = new EmbedWindow;
  EXPECT_EQ(window->opacity(), 0.5);
  window->resize(120, 80);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // Painting after the first expose can lag, so the default white is polled for up to two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return centreColour(window) == QColor(Qt::white); }, 2000));

  // A resize repaints by itself, before any expose that may follow it.
  window->SetBackgroundColor(QColor(32, 32, 32));
  // Old and new sizes are equal, so the repaint comes from handling the event itself, not from a
  // real size change.
  QResizeEvent resize(window->size(), window->size());
  QCoreApplication::sendEvent(window, &resize);
  EXPECT_EQ(centreColour(window), QColor(32, 32, 32));

  window->SetBackgroundColor(QColor(200, 40, 40));
  QExposeEvent expose(QRegion(0, 0, window->width(), window->height()));
  QCoreApplication::sendEvent(window, &expose);
  EXPECT_EQ(centreColour(window), QColor(200, 40, 40));

  // The destructor writes its name to standard output, and capturing around the delete checks for
  // exactly that line.
  testing::internal::CaptureStdout();
  delete window;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "EmbedWindow::~EmbedWindow\n");
}

}  // namespace
