/*
 * Checks the conversion and string helpers of base/str_util.h, mostly by running tables of inputs
 * and expected outputs. The UTF-8 and code page 936 tests fix how bad input is replaced, while the
 * locale tests fix where conversion stops instead. The locale fixture changes process-wide locale
 * state and restores "C" after each test. Literals such as L"\x1F600" need a 32-bit wchar_t.
 */
#include "base/str_util.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

using namespace base::utils;

// Expected outputs for malformed input are built by concatenating copies of this single U+FFFD.
const std::wstring kReplacement(1, L'\xFFFD');

TEST(Utf8Conversion, Decoding) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"\xE4\xB8\xAD", L"\x4E2D"},
      {"\xEF\xBB\xBF" "a", L"\xFEFF" L"a"},
      {"\xF0\x9F\x98\x80", L"\x1F600"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      // Malformed input: one U+FFFD per offending sequence, decoding resumes behind it.
      {"\x80", kReplacement},
      {"a\xFF" "b", L"a\xFFFD" L"b"},
      {"\xC0\xAF", kReplacement + kReplacement},                // overlong "/"
      {"\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // surrogate U+D800
      {"\xF4\x90\x80\x80", std::wstring(4, L'\xFFFD')},         // above U+10FFFF
      {"\xE4\xB8", kReplacement},                               // cut short at the end
      {"\xE4\xB8" "a", kReplacement + L"a"},
  };
  // The counts show that overlong and surrogate forms get one U+FFFD per byte, while a valid lead
  // that is cut short gets one for its whole prefix.
  for (const auto& c : cases)
    EXPECT_EQ(UTF8ToWString(c.utf8), c.wide) << c.utf8;
}

TEST(Utf8Conversion, Encoding) {
  EXPECT_EQ(WStringToUTF8(L"\x1F600"), "\xF0\x9F\x98\x80");
  // Each pair straddles a boundary between encoded lengths, so after "a" and 0x7F (one byte each)
  // the output runs 2, 2, 3, 3, 4 and 4 bytes.
  EXPECT_EQ(WStringToUTF8(L"a\x7F\x80\x7FF\x800\xFFFF\x10000\x10FFFF"),
            "a\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
  // What UTF-8 cannot carry becomes U+FFFD.
  EXPECT_EQ(WStringToUTF8(std::wstring{wchar_t(0xD800), wchar_t(0x110000), wchar_t(-1)}),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  const std::string text = "ASCII, 中文, ελληνικά, 😀";
  // A round trip over one- to four-byte characters must give back the same bytes.
  EXPECT_EQ(WStringToUTF8(UTF8ToWString(text)), text);
}

TEST(CodePage936, BothDirections) {
  const struct {
    std::string gbk;
    std::string utf8;
  } pairs[] = {{"\xD6\xD0", "\xE4\xB8\xAD"}, {"plain ASCII 123", "plain ASCII 123"}, {"", ""},
               {"\x80", "\xE2\x82\xAC"}};
  // Each pair is checked in both directions, so the two conversions undo each other on these
  // inputs.
  for (const auto& p : pairs) {
    EXPECT_EQ(GBKToUTF8(p.gbk), p.utf8);
    EXPECT_EQ(UTF8ToGBK(p.utf8), p.gbk);
  }
  // Bytes that form no character become U+FFFD; the rest still converts.
  EXPECT_EQ(GBKToUTF8("\xFF" "a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(GBKToUTF8("a\xD6"), "a\xEF\xBF\xBD");
  // Characters code page 936 lacks, and malformed UTF-8, become "?".
  EXPECT_EQ(UTF8ToGBK("a\xF0\x9F\x98\x80\xE4\xB8\xAD"), "a?\xD6\xD0");
  EXPECT_EQ(UTF8ToGBK("\xFF" "b"), "?b");
}

// Locale tests need a UTF-8 locale the environment can name.
class LocaleConversion : public testing::Test {
 protected:
  // setlocale with "" reads LC_ALL from the environment, so C.UTF-8 must be installed for these
  // tests.
  void SetUp() override {
    setenv("LC_ALL", "C.UTF-8", 1);
    setlocale(LC_ALL, "");
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    setlocale(LC_ALL, "C");
  }
};

// Each helper is started from "C" and afterwards the process locale is the one LC_ALL names.
TEST_F(LocaleConversion, EndsInEnvironmentLocale) {
  setlocale(LC_ALL, "C");
  Str2WStr("x");
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C.UTF-8");
  setlocale(LC_ALL, "C");
  WStr2Str(L"x");
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C.UTF-8");
}

TEST_F(LocaleConversion, StopsWhereConversionStops) {
  EXPECT_EQ(Str2WStr(std::string("ab\0cd", 5)), L"ab");
  EXPECT_EQ(Str2WStr("\xE4\xB8\xAD"), L"\x4E2D");
  EXPECT_EQ(Str2WStr("ab\xFF" "cd"), L"ab");
  EXPECT_EQ(Str2WStr("ab\xE4\xB8"), L"ab");
  // Room for twice the characters plus one byte.
  EXPECT_EQ(WStr2Str(L"\x4E2D"), "\xE4\xB8\xAD");
  // Worked numbers: one three-byte character gets 2*1+1 = 3 bytes and fits; two get 2*2+1 = 5, so
  // only the first fits.
  EXPECT_EQ(WStr2Str(L"\x4E2D\x6587"), "\xE4\xB8\xAD");
  EXPECT_EQ(WStr2Str(L"ab\x4E2D"), "ab\xE4\xB8\xAD");
  EXPECT_EQ(WStr2Str(std::wstring(L"a\0b", 3)), "a");
  EXPECT_EQ(WStr2Str(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a");
}

TEST(StringOps, TrimSpaceRemovesOnlyBlanks) {
  // Every space is dropped, including those inside the text, while tabs and newlines stay.
  std::wstring text = L" a\tb  c\n ";
  TrimSpace(text);
  EXPECT_EQ(text, L"a\tbc\n");
  std::wstring empty;
  TrimSpace(empty);
  EXPECT_EQ(empty, L"");
}

TEST(StringOps, Replace) {
  const struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "a", "aa", "aaaaaa"}, {"abab", "ab", "", ""},
      {"xyz", "q", "r", "xyz"},        {"aaaa", "aa", "a", "aa"},    {"abc", "", "x", "abc"},
  };
  // Matches do not overlap and inserted text is not searched again, so "aaaa" with "aa"→"a" gives
  // "aa". The returned reference must be the argument itself.
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(&ReplaceString(text, c.pattern, c.replacement), &text);
    EXPECT_EQ(text, c.result) << c.text << " " << c.pattern;
  }
  std::wstring wide = L"\x4E2D-\x4E2D";
  EXPECT_EQ(&ReplaceWString(wide, L"\x4E2D", L"\x6587\x6587"), &wide);
  EXPECT_EQ(wide, L"\x6587\x6587-\x6587\x6587");
}

TEST(StringOps, PrefixAndSuffix) {
  const struct {
    const char* text;
    const char* part;
    bool starts;
    bool ends;
  } cases[] = {{"ab", "abc", false, false}, {"abc", "", true, true}, {"abc", "ab", true, false},
               {"abc", "bc", false, true},  {"abc", "abc", true, true}, {"", "", true, true}};
  // An empty part matches every text, the empty one included.
  for (const auto& c : cases) {
    EXPECT_EQ(StartWith(c.text, c.part), c.starts) << c.text << "/" << c.part;
    EXPECT_EQ(EndWith(c.text, c.part), c.ends) << c.text << "/" << c.part;
  }
  EXPECT_TRUE(StartWithW(L"\x4E2D\x6587", L"\x4E2D"));
  EXPECT_FALSE(EndWithW(L"\x4E2D\x6587", L"\x4E2D"));
  EXPECT_TRUE(EndWithW(L"\x4E2D\x6587", L"\x6587"));
}

TEST(StringOps, Split) {
  using Tokens = std::vector<std::string>;
  const struct {
    std::string text;
    std::string delimiter;
    Tokens tokens;
  } cases[] = {
      {"a,b,,c", ",", {"a", "b", "", "c"}}, {"a,b,", ",", {"a", "b", ""}},
      {"abc", ",", {"abc"}},                {"", ",", {""}},
      {"a--b", "--", {"a", "b"}},           {",", ",", {"", ""}},
      {"a-", "--", {"a-"}},                 {"a---b", "--", {"a", "-b"}},
      {"abc", "", {"abc"}},
  };
  // N delimiters give N+1 tokens, empty ones included. A multi-character delimiter is matched
  // whole, left to right, so "a---b" split at "--" gives "a" and "-b".
  for (const auto& c : cases)
    EXPECT_EQ(SplitA(c.text, c.delimiter), c.tokens) << c.text << " at " << c.delimiter;
  EXPECT_EQ(SplitW(L"\x4E2D,,\x6587", L","), (std::vector<std::wstring>{L"\x4E2D", L"", L"\x6587"}));
}

}  // namespace
