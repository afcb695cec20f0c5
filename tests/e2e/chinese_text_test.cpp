// The default language is simplified Chinese: the window's Chinese texts are drawn with a font's
// glyphs, not as the missing-glyph box that every character without a font shares.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRect>

#include <utility>
#include <vector>

#include "tests/e2e/client_fixture.h"

namespace {

using test::page;
using test::waitUntil;

class ChineseText : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    ClientFixture::SetUp();
  }
};


// Whether some installed font covers the language, as fontconfig judges for the window's text.
bool fontCovers(const char* language) {
  QProcess list;
  list.start(QStringLiteral("fc-list"), {QStringLiteral(":lang=") + language, "family"});
  return list.waitForFinished(30000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

// The badge's text colour on a built-in page, and its antialiased edges.
bool badgeInk(QRgb pixel) { return qRed(pixel) < 180 && qBlue(pixel) > 200; }

// The columns of `strip` that hold ink, as runs [first, last] from left to right: the badge's
// icon first, then its text.
std::vector<std::pair<int, int>> inkRuns(const QImage& strip) {
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  for (int x = 0; x <= strip.width(); ++x) {
    bool ink = false;
    for (int y = 0; x < strip.width() && y < strip.height() && !ink; ++y)
      ink = badgeInk(strip.pixel(x, y));
    if (ink && start < 0) start = x;
    if (!ink && start >= 0) {
      runs.emplace_back(start, x - 1);
      start = -1;
    }
  }
  return runs;
}

// The ink inside the middle of a glyph's own ink box. The missing-glyph box is an empty frame;
// a Chinese character has strokes in there.
int innerInk(const QImage& glyph) {
  QRect box;
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      if (badgeInk(glyph.pixel(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  const QRect middle = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4,
                                    -box.height() / 4);
  int ink = 0;
  for (int y = middle.top(); y <= middle.bottom(); ++y) {
    for (int x = middle.left(); x <= middle.right(); ++x) ink += badgeInk(glyph.pixel(x, y));
  }
  return ink;
}

TEST_F(ChineseText, ChineseTextIsDrawnWithAFontsGlyphs) {
  EXPECT_TRUE(fontCovers("zh-cn")) << "no font for simplified Chinese";
  EXPECT_TRUE(fontCovers("zh-tw")) << "no font for traditional Chinese";

  writeUserSettings(QStringLiteral("zh-CN"));
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(typeAddress(window, QStringLiteral("chrome://settings/index")));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("设置")));

  // The badge of a built-in page says "内置": each half of its text is a character with strokes
  // inside, not an empty missing-glyph box.
  QImage strip;
  std::vector<std::pair<int, int>> runs;
  ASSERT_TRUE(waitUntil([&] {
    const QImage shot = desktop_.screenshot(window, home_ + "/chinese.png");
    if (shot.isNull()) return false;
    strip = shot.copy(0, 35, shot.width() / 3, 45);
    runs = inkRuns(strip);
    return runs.size() >= 2;
  }, 30000)) << "the badge's icon and text were not found";
  const int textStart = runs[1].first;
  const int half = (runs.back().second + 1 - textStart) / 2;
  ASSERT_GT(half, 3);
  for (const int start : {textStart, textStart + half})
    EXPECT_GT(innerInk(strip.copy(start, 0, half, strip.height())), 0)
        << "the badge's text is drawn as missing-glyph boxes";
}

}  // namespace
