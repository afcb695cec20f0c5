// The layer's translations into the engine's values: encodings, key codes, zoom steps, errors.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cmath>

#include "platform/values/cef_url_util.h"
#include "platform/key_event_translation.h"
#include "platform/values/net_error_names.h"
#include "platform/values/zoom_levels.h"

namespace {

// The inputs run from 0 to 4 bytes, so every remainder of the length modulo 3 appears. One
// leftover byte gets two '=' and two leftover bytes get one, so "f" gives "Zg==" and "foob" gives
// "Zm9v" plus "Yg==".
TEST(EncodingTest, Base64PadsEveryRemainder) {
  // The last input is built with an explicit length so its embedded zero byte is kept. Its output
  // contains '/' and '+', which checks the standard alphabet rather than a URL-safe one.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\xff\x00\xfe", 3), "/wD+"}};
  for (const auto& c : cases)
    EXPECT_EQ(CefBase64Encode(c.first.data(), c.first.size()).ToString(), c.second) << c.second;
}

TEST(EncodingTest, UriEncodingKeepsOnlyUnreservedCharacters) {
  // The text mixes reserved signs, the marks ~ * ' ( ) ! - _ . that must pass through unchanged,
  // and a three-byte UTF-8 character that must come out as three %XX escapes.
  const CefString text("a b+c/d?e=f&g%h~i*'()!-_.\xE4\xB8\xAD");
  EXPECT_EQ(CefURIEncode(text, false).ToString(),
            "a%20b%2Bc%2Fd%3Fe%3Df%26g%25h~i*'()!-_.%E4%B8%AD");
  // With the second argument true a space becomes '+' instead of %20.
  EXPECT_EQ(CefURIEncode("a b", true).ToString(), "a+b");
}

// Each row pairs a Qt key and modifiers with the expected key code and flags. A shifted '!' is
// expected as the code of its digit key, and keypad 5 gets its own code plus EVENTFLAG_IS_KEY_PAD.
TEST(KeyTranslationTest, QtKeysBecomeWindowsCodesAndFlags) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
    uint32_t flags;
  } cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, 27, 0},
      {Qt::Key_F5, Qt::NoModifier, 116, 0},
      {Qt::Key_F11, Qt::NoModifier, 122, 0},
      {Qt::Key_F, Qt::ControlModifier, 70, EVENTFLAG_CONTROL_DOWN},
      {Qt::Key_W, Qt::ControlModifier, 87, EVENTFLAG_CONTROL_DOWN},
      {Qt::Key_F5, Qt::ShiftModifier, 116, EVENTFLAG_SHIFT_DOWN},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1', EVENTFLAG_SHIFT_DOWN},
      {Qt::Key_5, Qt::KeypadModifier, 101, EVENTFLAG_IS_KEY_PAD},
      {Qt::Key_Plus, Qt::NoModifier, 187, 0},
      {Qt::Key_A, Qt::AltModifier | Qt::ControlModifier, 65,
       EVENTFLAG_ALT_DOWN | EVENTFLAG_CONTROL_DOWN},
      {Qt::Key_unknown, Qt::NoModifier, 0, 0},
  };
  for (const auto& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    const CefKeyEvent event = vesk::toCefKeyEvent(press);
    // Every press must come out as a raw key-down, whatever the key or modifiers.
    EXPECT_EQ(event.type, KEYEVENT_RAWKEYDOWN);
    EXPECT_EQ(event.windows_key_code, c.code) << c.key;
    EXPECT_EQ(event.modifiers, c.flags) << c.key;
  }
  // The last argument marks the release as auto-repeated. With no modifier held, the release must
  // carry EVENTFLAG_IS_REPEAT alone.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F, Qt::NoModifier, QString(), true);
  EXPECT_EQ(vesk::toCefKeyEvent(release).type, KEYEVENT_KEYUP);
  EXPECT_EQ(vesk::toCefKeyEvent(release).modifiers, static_cast<uint32_t>(EVENTFLAG_IS_REPEAT));
}

// The row holds sixteen presets from 0.25 to 5.0. Stepping up from the lowest must visit every
// entry in order.
TEST(ZoomTest, StepsFollowThePresetRowAndStopAtItsEnds) {
  const double row[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.9, 1.0, 1.1,
                        1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
  double factor = 0.25;
  for (size_t i = 1; i < std::size(row); ++i) {
    factor = vesk::steppedZoomFactor(factor, 1);
    EXPECT_NEAR(factor, row[i], 1e-9);
  }
  // At either end of the row, a step past it leaves the factor where it is.
  EXPECT_NEAR(vesk::steppedZoomFactor(5.0, 1), 5.0, 1e-9);
  EXPECT_NEAR(vesk::steppedZoomFactor(0.25, -1), 0.25, 1e-9);
  // A factor between presets steps to the neighbouring preset, and a level read back from the
  // engine (slightly off) still counts as its preset.
  EXPECT_NEAR(vesk::steppedZoomFactor(1.05, 1), 1.1, 1e-9);
  EXPECT_NEAR(vesk::steppedZoomFactor(1.05, -1), 1.0, 1e-9);
  // 1.1000004 counts as the preset 1.1, so one step up goes on to 1.25 instead of landing on 1.1
  // again.
  EXPECT_NEAR(vesk::steppedZoomFactor(1.1000004, 1), 1.25, 1e-9);
  // Levels inside the range convert to factors and back unchanged. Levels 20 and -20 lie outside
  // and are clamped to the end presets 5.0 and 0.25, so they would not round-trip.
  for (double level : {-7.6, -1.0, 0.0, 0.5, 8.8}) {
    EXPECT_NEAR(vesk::zoomLevelFromFactor(vesk::zoomFactorFromLevel(level)), level, 1e-9);
  }
  EXPECT_NEAR(vesk::zoomFactorFromLevel(20.0), 5.0, 1e-9);
  EXPECT_NEAR(vesk::zoomFactorFromLevel(-20.0), 0.25, 1e-9);
}

// A name with or without the "net::" prefix maps to the same code. Unknown and empty names both
// fall back to ERR_FAILED.
TEST(NetErrorTest, EngineErrorNamesMapToTheirCodes) {
  EXPECT_EQ(vesk::errorCodeFromName("ERR_CONNECTION_REFUSED"), ERR_CONNECTION_REFUSED);
  EXPECT_EQ(vesk::errorCodeFromName("net::ERR_NAME_NOT_RESOLVED"), -105);
  EXPECT_EQ(vesk::errorCodeFromName("ERR_UNSAFE_PORT"), -312);
  EXPECT_EQ(vesk::errorCodeFromName("ERR_CERT_AUTHORITY_INVALID"), -202);
  EXPECT_EQ(vesk::errorCodeFromName("ERR_NOT_A_REAL_ERROR"), ERR_FAILED);
  EXPECT_EQ(vesk::errorCodeFromName(""), ERR_FAILED);
}

}  // namespace
