// The real program started with broken files around it: it still shows a usable window, and its
// log says which file is at fault.
#include <QRegularExpression>

#include "tests/e2e/client_fixture.h"

namespace {

using test::page;
using test::waitUntil;

// Pixels of the light theme's icon colour (#363636) in a rectangle.
int glyphPixels(const QImage& image, const QRect& area) {
  int glyph = 0;
  for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
    for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) == 0x363636) ++glyph;
    }
  }
  return glyph;
}

class BrokenFiles : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    ClientFixture::SetUp();
  }
};

TEST_F(BrokenFiles, GarbledConfigGivesAStyledWindowWithIconsAndNamesTheKeys) {
  QByteArray garbage;
  for (int i = 0; i < 700; ++i) garbage.append(static_cast<char>((i * 151 + 7) % 256));
  const QString config = home_ + "/.config/client/config.ini";
  {
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(garbage);
  }
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  // The light theme's tool bar (#f7f7f7) with the glyphs of back, forward, reload and home at
  // its left end.
  const QRect frame = desktop_.geometry(window);
  const QRect toolBarStart(0, 44, 200, 28);
  QImage shot;
  ASSERT_TRUE(waitUntil([&] {
    shot = desktop_.screenshot(window, home_ + "/garbled.png");
    return !shot.isNull() && glyphPixels(shot, toolBarStart) > 40;
  }, 30000)) << "no icons drawn in the tool bar; see " << home_.toStdString() << "/garbled.png";
  EXPECT_GT(test::shareOf(shot.copy(0, 40, frame.width(), 36), qRgb(0xf7, 0xf7, 0xf7)), 0.3);

  // The keys a window reads when it starts and when its page has loaded.
  ASSERT_TRUE(waitUntil([&] { return clientLog().contains(QLatin1String(" zoom_level ")); }, 30000));
  const QString text = clientLog();
  for (const char* key : {"theme", "language", "zoom_level"}) {
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("config\\.ini.* %1 ").arg(key))), 1)
        << key << "\n" << text.toStdString();
  }
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), garbage) << "the file changed without a setting being changed";
}

TEST_F(BrokenFiles, TruncatedArchiveIsLoggedOnceAndNeverShowsTheInternalScheme) {
  const QString archive = app_ + "/webapp.zip";
  QFile shipped(QFileInfo(archive).symLinkTarget());
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray whole = shipped.readAll();
  ASSERT_TRUE(QFile::remove(archive));
  QFile truncated(archive);
  ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
  truncated.write(whole.left(whole.size() / 2));
  truncated.close();

  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                                QString::number(frame.top() + 58), "click", "1"}));
  ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+a"}));
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "20", "chrome://settings/index"}));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));

  // The engine titles the page it could not load by its address: the built-in one.
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window) != QLatin1String("Portal Start"); }))
      << "the settings page never replaced the portal";
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("chrome://settings/index")))
      << desktop_.title(window).toStdString();
  const QString text = clientLog();
  EXPECT_EQ(text.count(QStringLiteral("webapp.zip")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("webapp.zip cannot be read"))) << text.toStdString();
}

}  // namespace
