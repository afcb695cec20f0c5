/*
 * Checks two engine primitives without starting the engine: CefString conversion between UTF-8,
 * UTF-16 and wide text, and the reference counting of RefCountedObject and the fake browser. A
 * parameter table drives every conversion, and Tracked reports its destruction through a flag the
 * test owns.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cef_string.h"
#include "tests/fakes/fake_browser.h"

namespace {

struct TextCase {
  std::string utf8;
  std::u16string utf16;
  std::wstring wide;
};

class CefStringConversion : public ::testing::TestWithParam<TextCase> {};

// Each case checks every form against UTF-16 in both directions, so a mismatch shows which
// conversion broke.
TEST_P(CefStringConversion, RoundTripsBetweenAllThreeForms) {
  const TextCase& c = GetParam();
  EXPECT_EQ(CefString(c.utf8).ToString16(), c.utf16);
  EXPECT_EQ(CefString(c.wide).ToString16(), c.utf16);
  EXPECT_EQ(CefString(c.utf16).ToString(), c.utf8);
  EXPECT_EQ(CefString(c.utf16).ToWString(), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CefStringConversion,
    ::testing::Values(TextCase{"", u"", L""}, TextCase{"abc", u"abc", L"abc"},
                      TextCase{"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587", L"\u4E2D\u6587"},
                      // Outside the basic plane: two UTF-16 units, one wide character.
                      TextCase{"\xF0\x9F\x98\x80", u"\xD83D\xDE00", L"\U0001F600"}));

TEST(CefStringTest, InvalidUtf8BecomesReplacementCharacter) {
  // The invalid byte 0xFF becomes U+FFFD while its neighbours survive, and a null char pointer
  // yields an empty string.
  EXPECT_EQ(CefString(std::string("a\xFF" "b")).ToString16(), u"a\uFFFDb");
  EXPECT_TRUE(CefString(static_cast<const char*>(nullptr)).empty());
}

// The destructor sets the caller's flag, which must outlive the object, so the test can see
// exactly when the last reference goes.
class Tracked : public vesk::RefCountedObject<CefBaseRefCounted> {
 public:
  explicit Tracked(bool* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(RefCountingTest, LastReferenceDestroysAndMovesDoNotCount) {
  bool destroyed = false;
  scoped_refptr<Tracked> first(new Tracked(&destroyed));
  EXPECT_TRUE(first->HasOneRef());
  {
    scoped_refptr<Tracked> copy = first;
    EXPECT_FALSE(first->HasOneRef());
    // A move hands over the reference without adding one: copy becomes null, and the count stays
    // at two.
    scoped_refptr<Tracked> moved = std::move(copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_FALSE(first->HasOneRef());
  }
  EXPECT_TRUE(first->HasOneRef());
  // The base-class pointer alone now keeps the object alive, so destruction waits for its reset.
  CefRefPtr<CefBaseRefCounted> base = first;
  first = nullptr;
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(base->HasAtLeastOneRef());
  base.reset();
  EXPECT_TRUE(destroyed);
}

TEST(RefCountingTest, FakeBrowserIsFreedAlthoughItsHostAndFramePointBack) {
  CefRefPtr<fakes::FakeBrowser> browser(new fakes::FakeBrowser(7, 0x400001, "http://a/"));
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  EXPECT_EQ(frame->GetBrowser()->GetIdentifier(), 7);
  EXPECT_EQ(browser->GetHost()->GetBrowser()->GetHost()->GetWindowHandle(), 0x400001u);
  // The frame held above and the host both point back to the browser, yet its count stays at one,
  // so those back references do not keep it alive.
  EXPECT_TRUE(browser->HasOneRef());
}

}  // namespace
