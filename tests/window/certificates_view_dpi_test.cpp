// The certificate chooser's size follows the screen's logical resolution. This binary runs the
// whole application at 144 dots per inch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cstdlib>

#include "applications/client/panora/address_field/certificates_view.h"
#include "tests/window/modal_answer.h"

// Qt reads QT_FONT_DPI when the application object is built, so this must run before that. The
// final argument 1 replaces any value already set.
extern "C" void panoraTestBeforeApplication() {
  setenv("QT_FONT_DPI", "144", 1);
}

namespace {

TEST(CertificatesViewDpiTest, At144DotsPerInchTheChooserIs540By300AndCentred) {
  test::expectSharedDisplayRaces();
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
  int result = -1;
  QPointer<CertificatesView> view = new CertificatesView({}, &result);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  const QRect desktop = QApplication::desktop()->geometry();
  // Centred on the whole desktop: on a 1920×1080 desktop the chooser would sit at (690, 390).
  EXPECT_EQ(view->geometry(),
            QRect((desktop.width() - 540) / 2, (desktop.height() - 300) / 2, 540, 300));
  view->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The QPointer is null once the posted deferred deletion has run, which shows that closing the
  // chooser deletes it.
  EXPECT_TRUE(view.isNull());
}

}  // namespace
