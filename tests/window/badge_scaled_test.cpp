// On a high-density screen the badge's icon is rendered at the screen's density.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "applications/client/panora/address_field/address_edit.h"
#include "applications/client/panora/address_field/status_widget.h"

// QT_SCALE_FACTOR only takes effect if it is set before the QApplication exists, which is why this
// hook sets it.
extern "C" void panoraTestBeforeApplication() {
  qputenv("QT_SCALE_FACTOR", "1.5");
}

namespace {

TEST(BadgeOnScaledScreen, IconIsRenderedAtTheDevicePixelRatio) {
  AddressEdit field;
  field.resize(600, 36);
  field.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  StatusWidget* badge = field.findChild<StatusWidget*>("status_widget");
  ASSERT_NE(badge, nullptr);
  // Without the 1.5 ratio the icon checks below would not test scaling, so the test stops here.
  ASSERT_EQ(badge->devicePixelRatioF(), 1.5);

  field.UpdateAddress("https://example.org/", nullptr);
  const QPixmap icon = badge->findChild<QLabel*>("status_icon_label")->pixmap(Qt::ReturnByValue);
  // A 16-pixel icon at ratio 1.5 needs 16 × 1.5 = 24 device pixels.
  EXPECT_EQ(icon.size(), QSize(24, 24));
  EXPECT_EQ(icon.devicePixelRatio(), 1.5);
}

}  // namespace
