/*
 * Exercises the INI model from end to end. It loads UTF-8 with or without a byte order mark,
 * UTF-16 in both byte orders and code page 936 lines, with comments, duplicate keys and refused
 * lines. It covers typed reads with and without defaults, the error texts of failed lookups,
 * edits, deletions and comments. It also covers saving with the file mode kept and nothing left
 * behind on failure, and the debug dump. The helpers read and write fixed names in the working
 * directory, so each test overwrites the previous test's files.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_environment.h"

namespace {

using base::files::IniFile;
using base::files::IniSection;

// Test inputs live in the source tree, not in the build directory.
std::string dataPath(const std::string& name) {
  return test::sourceDir().toStdString() + "/tests/base/data/" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // trunc makes each write replace the bytes the previous test left.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Loads `bytes` through a file in the test's working directory.
int loadBytes(IniFile& ini, const std::string& bytes) {
  writeFile("input.ini", bytes);
  return ini.Load("input.ini");
}

// The text SaveAs writes for the model.
std::string savedText(IniFile& ini) {
  // Shows the model's own error text if the save fails, then returns the bytes written.
  EXPECT_EQ(ini.SaveAs("saved.ini"), IniFile::kOk) << ini.GetErrMsg();
  return readFile("saved.ini");
}

std::string value(IniFile& ini, const std::string& section, const std::string& key) {
  // Starts as a marker, so a lookup that leaves the output untouched can be told apart from an
  // empty value.
  std::string result = "<missing>";
  ini.getValue(section, key, &result);
  return result;
}

// The shipped default configuration starts with a byte order mark and uses CRLF line ends. The
// unnamed section is still listed first, and the CR must not reach the values.
TEST(IniFileLoad, BuiltInDefaultWithMarkAndCrLf) {
  IniFile ini(dataPath("default_config.ini"));
  std::vector<std::string> names;
  EXPECT_EQ(ini.GetSections(&names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"", "default"}));
  EXPECT_EQ(value(ini, "default", "language"), "zh-CN");
  EXPECT_EQ(value(ini, "default", "zoom_level"), "0.0");
  std::string language = "zh-CN";
  // The output and the default hold the same text, so this checks only the result, not which
  // branch filled it.
  ini.GetStringValueOrDefault("default", "language", &language, language);
  EXPECT_EQ(language, "zh-CN");
}

TEST(IniFileLoad, UnreadablePathLeavesNoSection) {
  // Both a missing file and a directory fail to open.
  for (const std::string& path : {std::string("no/such/file.ini"), test::homeDir().toStdString()}) {
    IniFile ini;
    EXPECT_EQ(ini.Load(path), IniFile::kOpenFailed) << path;
    // The message joins "open" and the path with no space between them.
    EXPECT_EQ(ini.GetErrMsg(), "open" + path + " file failed");
    EXPECT_EQ(ini.GetSectionNum(), 0);
    std::string language = "unchanged";
    // After a failed load not even the unnamed section exists, so lookups fail at the section.
    EXPECT_EQ(ini.getValue("", "k", &language), IniFile::kSectionNotFound);
    EXPECT_EQ(language, "unchanged");
    const std::string fallback = "zh-CN";
    // The default fills the output when the section is missing.
    ini.GetStringValueOrDefault("default", "language", &language, fallback);
    EXPECT_EQ(language, "zh-CN");
  }
}

TEST(IniFileLoad, EntriesCommentsAndDuplicates) {
  IniFile ini(dataPath("sample.ini"));
  // The only refused line is the last one with content.
  EXPECT_EQ(ini.GetErrMsg(), "");
  EXPECT_EQ(ini.GetSectionNum(), 2);
  EXPECT_EQ(value(ini, "", "lead"), "first");
  EXPECT_EQ(value(ini, "", "lead2"), "second");
  // Only the first '=' splits the line, so the value keeps any later '=' signs.
  EXPECT_EQ(value(ini, "main", "key"), "a = b");
  EXPECT_EQ(value(ini, "main", "url"), "http://x/");
  EXPECT_EQ(value(ini, "main", "empty"), "");
  // A line that starts with '=' gives an entry with an empty key.
  EXPECT_EQ(value(ini, "main", ""), "no key");
  // When a key is repeated, a single read returns the first value.
  EXPECT_EQ(value(ini, "main", "dup"), "1");

  // Both vectors are filled beforehand to show that getValues replaces their contents rather than
  // appending.
  std::vector<std::string> values = {"stale"}, comments = {"stale"};
  EXPECT_EQ(ini.getValues("main", "dup", &values, &comments), IniFile::kOk);
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(comments, (std::vector<std::string>{"", ""}));

  std::string comment;
  EXPECT_EQ(ini.Getright_comment("main", "key", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "note");
  EXPECT_EQ(ini.Getright_comment("main", "url", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "y");
  EXPECT_EQ(ini.Getright_comment("main", "", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "the main one");
  // The empty line behind the unnamed section's entries and the comment block belong to the header.
  EXPECT_EQ(ini.GetComment("main", "", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "\n; about the main section\n;c1\n\n;c2\n");
  // The refused line is dropped from the saved text.
  EXPECT_EQ(savedText(ini).find("trailing"), std::string::npos);
}

TEST(IniFileLoad, CommentBlockKeepsEmptyLines) {
  IniFile ini;
  // Empty lines between comment lines stay in the block. A comment and empty lines after the last
  // entry are dropped when saving.
  EXPECT_EQ(loadBytes(ini, ";c1\n\n;c2\nk=v\n;end\n\n"), IniFile::kOk);
  std::string comment;
  EXPECT_EQ(ini.GetComment("", "k", &comment), IniFile::kOk);
  EXPECT_EQ(comment, ";c1\n\n;c2\n");
  EXPECT_EQ(savedText(ini), ";c1\n\n;c2\nk=v\n");
}

TEST(IniFileLoad, RefusedLinesKeepReading) {
  struct Case {
    const char* text;
    const char* error;
    const char* sectionOfK;  // where the entry behind the refused line lands
    int sections;
  };
  // A header of only spaces is trimmed to the unnamed section's name and refused as a duplicate,
  // while [] is refused for being empty. After a refused header, entries go to whichever section
  // was open.
  const Case cases[] = {
      {"[a]\nx=1\n[a]\nk=v\n", "section aalready exist", "a", 2},
      {"[a]\n[  ]\nk=v\n", "section already exist", "a", 2},
      {"[]\nk=v\n", "section name is empty", "", 1},
      {"[abc\nk=v\n", "no matched ] found", "", 1},
      {"[a] tail ignored\nk=v\njunk line\n", "parse line failed:junk line", "a", 2},
  };
  for (const Case& c : cases) {
    IniFile ini;
    // Each refusal is recorded in the error text, yet Load still returns kOk and keeps the entries
    // after the refused line.
    EXPECT_EQ(loadBytes(ini, c.text), IniFile::kOk) << c.text;
    EXPECT_EQ(ini.GetErrMsg(), c.error) << c.text;
    EXPECT_EQ(ini.GetSectionNum(), c.sections) << c.text;
    EXPECT_EQ(value(ini, c.sectionOfK, "k"), "v") << c.text;
  }
}

TEST(IniFileLoad, RefusedHeaderLosesItsComments) {
  IniFile ini;
  // The refused header's comment block and right comment are discarded; they go neither to the
  // next entry nor to the open section.
  loadBytes(ini, "[a]\n;lost\n[a] ;lost too\nk=v\n");
  std::string comment = "x";
  EXPECT_EQ(ini.GetComment("a", "k", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "");
  EXPECT_EQ(ini.Getright_comment("a", "", &comment), IniFile::kOk);
  EXPECT_EQ(comment, "");
}

// Lines of a file without a mark that fail the UTF-8 line test are read as code page 936.
TEST(IniFileLoad, CodePage936Lines) {
  struct Case {
    std::string raw;
    std::string stored;
  };
  const Case cases[] = {
      {"\xD6\xD0", "\xE4\xB8\xAD"},                      // code page 936
      {"\xC3\xA9", "\xE8\x8C\x85"},                      // two-byte UTF-8 fails the test
      {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // three-byte UTF-8 stays
      {"\xF8\x80\x80\x80\x80", "\xF8\x80\x80\x80\x80"},  // a five-byte lead passes unchecked
      {"\xE4\xB8", "\xE6\xB6\x93"},                      // cut-short UTF-8 is a code page 936 pair
      {std::string("\xD6\xD0\0\xD6", 4), "\xE4\xB8\xAD"},  // a failing line ends at its NUL
  };
  // Each raw value is in a file without a mark, so the per-line test decides whether the line is
  // converted.
  for (const Case& c : cases) {
    IniFile ini;
    loadBytes(ini, "[s]\nk=" + c.raw + "\n");
    EXPECT_EQ(value(ini, "s", "k"), c.stored);
  }
  // A mark says UTF-8: nothing is converted.
  IniFile marked;
  // The mark makes the whole file UTF-8, so a line that would fail the test is stored unchanged.
  loadBytes(marked, "\xEF\xBB\xBFk=\xD6\xD0\n");
  EXPECT_EQ(value(marked, "", "k"), "\xD6\xD0");
  // EF BB followed by another byte is no mark; the line fails the test as a whole.
  IniFile almost;
  loadBytes(almost, "\xEF\xBB" "Ak=1\nb=2\n");
  // The line after the failed one still loads.
  EXPECT_EQ(value(almost, "", "b"), "2");
}

TEST(IniFileLoad, Utf16MatchesUtf8Twin) {
  IniFile twin(dataPath("utf16_twin.ini"));
  // The twin holds the same content in UTF-8. The check makes sure it contains a four-byte
  // sequence, which UTF-16 can only carry as a surrogate pair.
  const std::string expected = savedText(twin);
  ASSERT_NE(expected.find("\xF0\x9F\x98\x80"), std::string::npos);
  // The locale is recorded before the loads because loading UTF-16 may switch the process locale.
  const std::string before = setlocale(LC_ALL, nullptr);
  for (const char* name : {"utf16le.ini", "utf16be.ini"}) {
    IniFile ini;
    EXPECT_EQ(ini.Load(dataPath(name)), IniFile::kOk) << name;
    EXPECT_EQ(value(ini, "window", "title"), "中文 标题 😀") << name;
    EXPECT_EQ(savedText(ini), expected) << name;
  }
  // After the loads the locale is en_US.utf8 if that locale is installed, and unchanged otherwise;
  // the probe only finds out which case applies.
  const locale_t probe = newlocale(LC_ALL_MASK, "en_US.utf8", nullptr);
  const bool installed = probe != nullptr;
  if (probe)
    freelocale(probe);
  EXPECT_EQ(setlocale(LC_ALL, nullptr), installed ? std::string("en_US.utf8") : before);
  // Reset so that later tests do not inherit the locale.
  setlocale(LC_ALL, "C");
}

TEST(IniFileLoad, BrokenUtf16KeepsEarlierLines) {
  // A little-endian mark and the line "a=1" in 16-bit units; each case appends a damaged second
  // line.
  const std::string le = std::string("\xFF\xFE", 2) + std::string("a\0=\0001\0\n\0", 8);
  const struct {
    std::string bytes;
    std::string b;
  } cases[] = {
      {le + std::string("b\0=\0\x00\xD8", 6), "\xEF\xBF\xBD"},        // unpaired high surrogate
      {le + std::string("b\0=\0\x00\xDC" "x\0", 8), "\xEF\xBF\xBDx"},  // lone low surrogate
      {le + std::string("b\0=\0z\0\x41", 7), "z"},                   // odd last byte
  };
  // A damaged unit becomes a fixed three-byte sequence and reading continues, while an odd final
  // byte is dropped; the first line survives every case.
  for (const auto& c : cases) {
    IniFile ini;
    EXPECT_EQ(loadBytes(ini, c.bytes), IniFile::kOk);
    EXPECT_EQ(value(ini, "", "a"), "1");
    EXPECT_EQ(value(ini, "", "b"), c.b);
  }
  // The UTF-16 loads may have changed the locale, so it is reset for later tests.
  setlocale(LC_ALL, "C");
}

TEST(IniFileLoad, CommentDelimiter) {
  IniFile ini;
  ini.SetCommentDelimiter("//");
  // With "//" as the delimiter, the "//" inside the URL starts a right comment, so u keeps only
  // "http:".
  loadBytes(ini, "// heading\nk=v //x\nu=http://h/p ;kept\n");
  EXPECT_EQ(value(ini, "", "k"), "v");
  EXPECT_EQ(value(ini, "", "u"), "http:");
  std::string comment;
  ini.Getright_comment("", "k", &comment);
  EXPECT_EQ(comment, "x");
  ini.GetComment("", "k", &comment);
  EXPECT_EQ(comment, "// heading\n");
  // Saving puts a space before a right comment's delimiter, which changes the URL line's text.
  EXPECT_EQ(savedText(ini), "// heading\nk=v //x\nu=http: //h/p ;kept\n");

  // Without a delimiter every line is a comment, so nothing is an entry.
  ini.SetCommentDelimiter("");
  // Loading again discards the earlier model, so the earlier k is gone as well.
  loadBytes(ini, "[s]\nk=v\n");
  EXPECT_EQ(ini.GetSectionNum(), 1);
  EXPECT_FALSE(ini.HasKey("", "k"));
}

TEST(IniFileRead, TypedValues) {
  IniFile ini;
  loadBytes(ini, "[t]\nup=TRUE\none=1\nno=False\nzero=0\nyes=yes\nnum=12abc\nneg=-7\nhalf=0.5\n");
  struct BoolCase {
    const char* key;
    bool start;
    bool expected;
    int code;
  };
  // Booleans accept true and false in any case, and 1 and 0. Other text, such as "yes", leaves the
  // output as it was and still returns kOk.
  const BoolCase bools[] = {{"up", false, true, IniFile::kOk},   {"one", false, true, IniFile::kOk},
                            {"no", true, false, IniFile::kOk},   {"zero", true, false, IniFile::kOk},
                            {"yes", true, true, IniFile::kOk},   {"yes", false, false, IniFile::kOk},
                            {"absent", true, true, IniFile::kKeyNotFound}};
  for (const BoolCase& c : bools) {
    bool result = c.start;
    EXPECT_EQ(ini.GetBoolValue("t", c.key, &result), c.code) << c.key;
    EXPECT_EQ(result, c.expected) << c.key;
    result = c.start;
    // The default applies only when the lookup fails, not for unrecognised text.
    EXPECT_EQ(ini.GetBoolValueOrDefault("t", c.key, &result, !c.start), c.code) << c.key;
    EXPECT_EQ(result, c.code == IniFile::kOk ? c.expected : !c.start) << c.key;
  }

  int number = 99;
  // Integers take the leading digits, so "12abc" reads as 12 without an error.
  EXPECT_EQ(ini.GetIntValue("t", "num", &number), IniFile::kOk);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(ini.GetIntValue("t", "neg", &number), IniFile::kOk);
  EXPECT_EQ(number, -7);
  EXPECT_EQ(ini.GetIntValue("t", "absent", &number), IniFile::kKeyNotFound);
  // A failed lookup sets the output to zero rather than leaving it unchanged.
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ini.GetErrMsg(), "not find the key absent");
  // The OrDefault form returns the failure code but fills in the default.
  EXPECT_EQ(ini.GetIntValueOrDefault("nosection", "num", &number, 5), IniFile::kSectionNotFound);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(ini.GetErrMsg(), "not find the section nosection");

  double real = 9;
  EXPECT_EQ(ini.GetDoubleValue("t", "half", &real), IniFile::kOk);
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(ini.GetDoubleValue("t", "absent", &real), IniFile::kKeyNotFound);
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(ini.GetDoubleValueOrDefault("t", "absent", &real, 1.5), IniFile::kKeyNotFound);
  EXPECT_EQ(real, 1.5);
}

TEST(IniFileRead, FailedLookupsNameWhatIsMissing) {
  IniFile ini;
  loadBytes(ini, "[s]\nk=v\n");
  std::string out = "kept";
  std::vector<std::string> list = {"old"};
  // Checks the return code and the exact error text together. The setters' missing-section text
  // starts with a capital N, unlike the getters'.
  const auto expectFailure = [&ini](int code, int expectedCode, const std::string& message) {
    EXPECT_EQ(code, expectedCode) << message;
    EXPECT_EQ(ini.GetErrMsg(), message);
  };
  expectFailure(ini.GetComment("s", "nokey", &out), IniFile::kKeyNotFound, "not find the key nokey");
  expectFailure(ini.Getright_comment("zz", "k", &out), IniFile::kSectionNotFound,
                "not find the section zz");
  expectFailure(ini.SetComment("zz", "", ";c"), IniFile::kSectionNotFound, "Not find the section zz");
  expectFailure(ini.Setright_comment("s", "other", "c"), IniFile::kKeyNotFound,
                "not find the key other");
  expectFailure(ini.GetValues("s", "nokey", &list), IniFile::kKeyNotFound, "not find the key nokey");
  // None of the failed calls touched the string output, while GetValues cleared the list.
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(list.empty());
  // A success keeps the last failure's text.
  EXPECT_EQ(ini.getValue("s", "k", &out), IniFile::kOk);
  EXPECT_EQ(ini.GetErrMsg(), "not find the key nokey");

  std::string fallback = "default";
  // The output also serves as the default, so the result must hold when the two alias.
  ini.GetStringValueOrDefault("s", "nokey", &fallback, fallback);
  EXPECT_EQ(fallback, "default");
}

TEST(IniFileChange, SetValueCreatesUnnamedSectionAtFront) {
  IniFile ini;
  loadBytes(ini, "[a] ;ra\nx=1 ;rx\n");
  // Removing the unnamed section shows that setValue recreates it at the front, ahead of [a].
  ini.DeleteSection("");
  // The comment argument is saved on its own line with the delimiter put in front, as ";note".
  EXPECT_EQ(ini.setValue("", "key", "value", "note"), IniFile::kOk);
  EXPECT_EQ(ini.setValue("a", "x", "2", "why"), IniFile::kOk);
  ini.SetIntValue("b", "int", -3);
  // Doubles are written with six decimals, and booleans as true or false.
  ini.SetDoubleValue("b", "half", 0.5);
  ini.SetBoolValue("b", "on", true);
  ini.SetBoolValue("b", "off", false);
  std::vector<std::string> names;
  ini.GetSections(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"", "a", "b"}));
  // The right comment of an updated entry stays; SetStringValue drops its comment.
  EXPECT_EQ(savedText(ini),
            ";note\nkey=value\n[a] ;ra\n;why\nx=2 ;rx\n[b]\nint=-3\nhalf=0.500000\non=true\noff=false\n");
  ini.SetStringValue("a", "x", "3");
  std::string comment = "x";
  ini.GetComment("a", "x", &comment);
  EXPECT_EQ(comment, "");
}

TEST(IniFileChange, DeleteAndComments) {
  IniFile ini;
  loadBytes(ini, "k=0\n[a]\nk=1\nk=2\n[b]\nk=3\n");
  // Deleting a key removes only its first occurrence, which leaves k=2.
  ini.DeleteKey("a", "k");
  // Missing keys and sections are ignored and do not change the saved text.
  ini.DeleteKey("a", "absent");
  ini.DeleteKey("absent", "k");
  ini.DeleteSection("b");
  ini.DeleteSection("absent");
  // It is saved on the line above the header.
  EXPECT_EQ(ini.SetComment("a", "", "# stored as given"), IniFile::kOk);
  EXPECT_EQ(ini.Setright_comment("a", "k", "r"), IniFile::kOk);
  EXPECT_EQ(savedText(ini), "k=0\n# stored as given\n[a]\nk=2 ;r\n");
}

TEST(IniFileSave, RoundTripKeepsModel) {
  IniFile ini(dataPath("sample.ini"));
  const std::string first = savedText(ini);
  EXPECT_EQ(first,
            "lead=first\nlead2=second\n\n; about the main section\n;c1\n\n;c2\n[main] ;the main one\n"
            "key=a = b ;note\nurl=http://x/ ;y\ndup=1\ndup=2\nempty=\n=no key\n");
  // Loading the saved file and saving it again gives the same bytes, so the format is stable
  // across a round trip.
  IniFile again("saved.ini");
  EXPECT_EQ(savedText(again), first);
  std::string comment;
  again.Getright_comment("main", "", &comment);
  EXPECT_EQ(comment, "the main one");
  EXPECT_EQ(value(again, "main", "key"), "a = b");
}

TEST(IniFileSave, SaveWritesBackToLoadedPathKeepingMode) {
  writeFile("own.ini", "[s]\nk=v\n");
  ASSERT_EQ(chmod("own.ini", 0640), 0);
  IniFile ini("own.ini");
  // Save writes to the path the model was loaded from.
  ini.SetStringValue("s", "k", "w");
  EXPECT_EQ(ini.Save(), IniFile::kOk);
  EXPECT_EQ(readFile("own.ini"), "[s]\nk=w\n");
  struct stat info {};
  ASSERT_EQ(stat("own.ini", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(IniFileSave, FailureIsReportedAndLeavesNothingBehind) {
  IniFile ini;
  ini.SetStringValue("s", "k", "v");
  const std::filesystem::path dir = "save_failure";
  ASSERT_TRUE(std::filesystem::create_directories(dir / "target"));
  // Both a missing parent folder and a target that is a directory make the save fail.
  for (const std::filesystem::path& path : {dir / "missing" / "out.ini", dir / "target"}) {
    EXPECT_EQ(ini.SaveAs(path), IniFile::kWriteFailed) << path;
    // rfind at position 0 checks only that the message starts with this prefix; the reason after
    // it varies.
    EXPECT_EQ(ini.GetErrMsg().rfind("write " + path.string() + " file failed: ", 0), 0u)
        << ini.GetErrMsg();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "target"));
  // No temporary file is left beside the targets.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // Never loaded: there is nothing to save to.
  EXPECT_EQ(ini.Save(), IniFile::kWriteFailed);
}

TEST(IniFileDump, PrintsEveryPart) {
  IniFile ini;
  loadBytes(ini, "a=1\n;c\n[s] ;rs\nk=v ;rk\n");
  testing::internal::CaptureStdout();
  // The expected text is matched byte for byte, including where the newlines fall inside the
  // brackets.
  ini.print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "############ print start ############\n"
            "filePath:[input.ini]\n"
            "commentDelimiter:[;]\n"
            "comment :[\n]\n"
            "section :\n[]\n"
            "    comment :[\n]\n"
            "    parm    :a=1\n"
            "comment :[\n;c\n]\n"
            "section :\n[s]\n"
            "right_comment:\nrs"
            "    comment :[\n]\n"
            "    parm    :k=v\n"
            "    rcomment:[\nrk]\n"
            "############ print end ############\n");
}

TEST(IniFileModel, ReleaseKeepsDelimiterAndError) {
  IniFile ini;
  ini.SetCommentDelimiter("#");
  // A failed load sets the error text, which release must keep.
  ini.Load("absent.ini");
  loadBytes(ini, "k=v #r\n");
  // release empties the sections but keeps the '#' delimiter and the error text. The next load
  // shows the delimiter by parsing "#r" as a right comment.
  ini.release();
  EXPECT_EQ(ini.GetSectionNum(), 0);
  EXPECT_EQ(ini.GetErrMsg(), "openabsent.ini file failed");
  loadBytes(ini, "k=v #r\n");
  EXPECT_EQ(value(ini, "", "k"), "v");
  EXPECT_TRUE(ini.HasSection(""));
  EXPECT_TRUE(ini.HasKey("", "k"));
  // Key lookup is case sensitive.
  EXPECT_FALSE(ini.HasKey("", "K"));
  const IniSection* section = ini.GetSection("");
  ASSERT_NE(section, nullptr);
  // GetSection exposes the items directly, and the right comment is stored without its delimiter.
  EXPECT_EQ(section->items.at(0).right_comment, "r");
}

}  // namespace
