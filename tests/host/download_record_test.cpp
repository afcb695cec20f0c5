// The download record: save-name proposals, time and number texts, the record file byte for byte
// and which records it holds, its whole-file replacement.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <dirent.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <json/value.h>

#include "applications/client/client/downloads/download_record.h"
#include "applications/client/client/downloads/download_record_store.h"
#include "applications/client/client/downloads/unfinished_downloads.h"
#include "tests/host/case_directory_test.h"

namespace {

using download_record::FieldText;

// Builds a record with only its number and file name set; every other field stays as
// DownloadedInfo's own initialization leaves it.
DownloadedInfo record(int32_t nID, const std::string& filename) {
  DownloadedInfo info;
  info.nID = nID;
  download_record::SetFieldText(info.filename, filename);
  return info;
}

std::vector<DownloadedInfo> records(const std::vector<std::string>& names) {
  std::vector<DownloadedInfo> list;
  for (const std::string& name : names)
    list.push_back(record(static_cast<int32_t>(list.size() + 1), name));
  return list;
}

// A missing file opens as a failed stream, so this yields an empty string rather than failing the
// test.
std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Entries come in readdir's order, unsorted, so a caller comparing more than one name sorts them
// first.
std::vector<std::string> directoryEntries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

using DownloadRecordTest = test::CaseDirectoryTest;

struct ProposalCase {
  const char* suggested;
  std::vector<std::string> recorded;
  const char* expected;
};

TEST_F(DownloadRecordTest, ProposesNamesThatDoNotClashWithRecordedOnes) {
  // Recorded names count in any order and with any extension: "report(3).pdf" and "report(1).pdf"
  // give "report(4).pdf", and "report(2).txt" gives "report(3).pdf". The stem ends at the last
  // dot, as "archive.tar(1).gz" shows.
  const ProposalCase cases[] = {
      {"report.pdf", {}, "report.pdf"},
      {"report.pdf", {"report.pdf"}, "report(1).pdf"},
      {"report.pdf", {"report.pdf", "report(1).pdf"}, "report(2).pdf"},
      {"report.pdf", {"report(1).pdf", "report.pdf"}, "report(2).pdf"},
      {"report.pdf", {"report(3).pdf", "report(1).pdf"}, "report(4).pdf"},
      {"report.pdf", {"report(2).txt"}, "report(3).pdf"},
      {"README", {"README", "README(1)"}, "README"},
      // Only the stored name's first bytes are compared; its extension never is.
      {"a.txt", {"apple.doc"}, "a(1).txt"},
      {"a.txt", {"a.pdf"}, "a(1).txt"},
      {"a.txt", {"a(3).pdf"}, "a(4).txt"},
      {"report.pdf", {"rep"}, "report.pdf"},
      {"report.pdf", {"other(5).pdf"}, "report.pdf"},
      // The number is read as strtol does: leading blanks and sign taken, no digits give 0.
      {"report.pdf", {"report( 7).pdf"}, "report(8).pdf"},
      {"report.pdf", {"report(x).pdf"}, "report(1).pdf"},
      {"report.pdf", {"report(-4).pdf", "report.pdf"}, "report(1).pdf"},
      {"report.pdf", {"report(2147483647).pdf"}, "report(2147483648).pdf"},
      {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar(1).gz"},
  };
  // A failure prints the suggested name and the recorded list, so the case that broke can be told
  // apart.
  for (const ProposalCase& c : cases) {
    EXPECT_EQ(download_record::ProposeFileName(c.suggested, c.recorded), c.expected)
        << c.suggested << " after " << testing::PrintToString(c.recorded);
  }
}

TEST_F(DownloadRecordTest, FormatsEngineTimesInUtcPlusEight) {
  // 2024-01-01 00:00:00 UTC is 1704067200 s after 1970, which is 11644473600 s after 1601.
  const int64_t newYear2024 = (1704067200LL + 11644473600LL) * 1000000;
  // Time 0 is the engine's epoch, 1601-01-01 00:00:00 UTC, shown eight hours later.
  EXPECT_EQ(download_record::FormatUTC2BJ({0}), "1601-01-01 08:00:00");
  EXPECT_EQ(download_record::FormatUTC2BJ({newYear2024}), "2024-01-01 08:00:00");
  // Microseconds under a whole second are dropped: 999999 more still reads as the same second.
  EXPECT_EQ(download_record::FormatUTC2BJ({newYear2024 + 999999}), "2024-01-01 08:00:00");
  // 16 hours after midnight UTC is midnight of the next day at UTC+8.
  EXPECT_EQ(download_record::FormatUTC2BJ({newYear2024 + 16 * 3600 * 1000000LL}),
            "2024-01-02 00:00:00");
  // The seconds are cut toward zero, so a microsecond before 1601 still reads as its first second.
  EXPECT_EQ(download_record::FormatUTC2BJ({-1}), "1601-01-01 08:00:00");

  EXPECT_EQ(download_record::FormatINT2STR(0), "0");
  EXPECT_EQ(download_record::FormatINT2STR(-1), "-1");
  // The most negative 64-bit value still prints its full magnitude.
  EXPECT_EQ(download_record::FormatINT2STR(INT64_MIN), "-9223372036854775808");
}

TEST_F(DownloadRecordTest, FieldTextsAreCutToTheFieldAndReadUpToNul) {
  DownloadedInfo info;
  // bytesReceived holds 29 characters and a NUL: forty '7's keep 29, and byte 29 is the
  // terminator.
  download_record::SetFieldText(info.bytesReceived, std::string(40, '7'));
  EXPECT_EQ(FieldText(info.bytesReceived), std::string(29, '7'));
  EXPECT_EQ(info.bytesReceived[29], '\0');

  // "状" is three bytes: a cut that would split it drops the whole character.
  download_record::SetFieldText(info.state, std::string(18, 'x') + "状");
  EXPECT_EQ(FieldText(info.state), std::string(18, 'x'));

  // A field filled to its end without NUL reads as the whole field.
  std::memset(info.state, 'y', sizeof(info.state));
  EXPECT_EQ(FieldText(info.state), std::string(20, 'y'));
}

TEST_F(DownloadRecordTest, RecordFileIsTheRecordsBackToBackLittleEndian) {
  std::vector<DownloadedInfo> list = records({"first.bin", "second.bin"});
  list[0].nID = 0x01020304;
  list[1].nID = 0x7ffffffe;
  list[0].bIsComplete = 1;
  download_record::SetFieldText(list[0].savePath, "/tmp/first.bin");
  download_record::SetFieldText(list[0].endTime, "2024-01-01 08:00:00");
  ASSERT_TRUE(download_record::SaveRecords("downloaded.dat", list));

  const std::string bytes = fileBytes("downloaded.dat");
  // Each record is 2184 bytes with no header or padding between records, so two records make 4368
  // bytes.
  ASSERT_EQ(bytes.size(), 2u * 2184);
  // 0x01020304 is stored low byte first: 04 03 02 01.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(bytes.substr(4, 10), std::string("first.bin\0", 10));
  // The offsets are fixed by the layout: bIsComplete at 1088, endTime at 1134 and savePath at 1159
  // within the first record.
  EXPECT_EQ(bytes[1088], '\x01');
  EXPECT_EQ(bytes.substr(1134, 20), std::string("2024-01-01 08:00:00\0", 20));
  EXPECT_EQ(bytes.substr(1159, 15), std::string("/tmp/first.bin\0", 15));
  // The second record starts right after the first, at 2184, with 0x7ffffffe as fe ff ff 7f.
  EXPECT_EQ(bytes.substr(2184, 4), std::string("\xfe\xff\xff\x7f", 4));
  EXPECT_EQ(bytes.substr(2188, 11), std::string("second.bin\0", 11));

  const std::vector<DownloadedInfo> loaded = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].nID, 0x01020304);
  EXPECT_EQ(loaded[1].nID, 0x7ffffffe);
  EXPECT_EQ(FieldText(loaded[0].savePath), "/tmp/first.bin");
  EXPECT_EQ(loaded[0].bIsComplete, 1);
}

TEST_F(DownloadRecordTest, OnlyRecordsAsTheProgramWritesThemAreRead) {
  // change alters one otherwise valid record, and kept says whether reading must keep it.
  struct FieldCase {
    const char* name;
    void (*change)(DownloadedInfo&);
    bool kept;
  };
  const FieldCase cases[] = {
      {"as written", [](DownloadedInfo&) {}, true},
      {"unknown total", [](DownloadedInfo& r) { download_record::SetFieldText(r.totalBytes, "-1"); },
       true},
      {"name of Chinese characters cut to the field",
       [](DownloadedInfo& r) {
         std::string name;
         // 400 three-byte characters are 1200 bytes, more than the field holds; the cut falls
         // between characters, so the name stays valid UTF-8 and is kept.
         for (int i = 0; i < 400; ++i) name += "\xe6\x96\x87";
         download_record::SetFieldText(r.filename, name);
       },
       true},
      {"number 0", [](DownloadedInfo& r) { r.nID = 0; }, false},
      {"negative number", [](DownloadedInfo& r) { r.nID = -2; }, false},
      {"completion flag 2", [](DownloadedInfo& r) { r.bIsComplete = 2; }, false},
      {"last byte set", [](DownloadedInfo& r) { r.reserved = 1; }, false},
      {"state without NUL", [](DownloadedInfo& r) { std::memset(r.state, 'y', sizeof(r.state)); },
       false},
      {"bytes after the NUL", [](DownloadedInfo& r) { r.savePath[1000] = 'x'; }, false},
      {"control character", [](DownloadedInfo& r) { r.filename[0] = '\n'; }, false},
      {"not UTF-8", [](DownloadedInfo& r) { r.filename[0] = '\xe6'; }, false},
      {"received bytes not a number",
       [](DownloadedInfo& r) { download_record::SetFieldText(r.bytesReceived, "12k"); }, false},
      {"time not a time",
       [](DownloadedInfo& r) { download_record::SetFieldText(r.endTime, "2024-01-01T08:00:01"); },
       false},
  };
  // Each case saves an untouched record 2 ahead of the changed one, so a rejected record drops
  // only itself and leaves one record.
  for (const FieldCase& c : cases) {
    DownloadedInfo changed = record(1, "a.txt");
    download_record::SetFieldText(changed.bytesReceived, "9");
    download_record::SetFieldText(changed.startTime, "2024-01-01 08:00:00");
    c.change(changed);
    ASSERT_TRUE(download_record::SaveRecords("downloaded.dat", {record(2, "b.txt"), changed}));
    const download_record::RecordFileContent content =
        download_record::ReadRecordFile("downloaded.dat");
    EXPECT_EQ(content.records.size(), c.kept ? 2u : 1u) << c.name;
    // A fault is reported exactly when a record is dropped, and content.bytes always holds the
    // file as it lies on disk.
    EXPECT_EQ(content.fault.empty(), c.kept) << c.name << ": " << content.fault;
    EXPECT_EQ(content.bytes, fileBytes("downloaded.dat")) << c.name;
  }
}

TEST_F(DownloadRecordTest, MissingFileIsEmptyAndAShortOneIsNoRecord) {
  const download_record::RecordFileContent missing =
      download_record::ReadRecordFile("downloaded.dat");
  EXPECT_TRUE(missing.records.empty());
  EXPECT_TRUE(missing.readable);
  EXPECT_EQ(missing.fault, "");
  // 2183 bytes is one byte short of a record, so nothing is read and the fault names the leftover
  // bytes.
  writeBytes("downloaded.dat", std::string(2183, 'q'));
  const download_record::RecordFileContent shortFile =
      download_record::ReadRecordFile("downloaded.dat");
  EXPECT_TRUE(shortFile.records.empty());
  EXPECT_EQ(shortFile.fault, "it ends in 2183 bytes that are not a whole record");
}

TEST_F(DownloadRecordTest, FailedRewriteLeavesTheOldFileWhole) {
  const std::vector<DownloadedInfo> old = records({"a", "b", "c", "d"});
  ASSERT_TRUE(download_record::SaveRecords("downloaded.dat", old));
  const std::string before = fileBytes("downloaded.dat");

  // Files may not grow past 3000 bytes: the new list's write fails part-way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
  // process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 3000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = download_record::SaveRecords("downloaded.dat", records({"x", "y", "z"}));
  // The limit and handler are restored before any check, so a failed expectation cannot leave
  // later tests writing under them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(fileBytes("downloaded.dat"), before);
  // Only downloaded.dat remains: a failed save leaves no extra file behind in the directory.
  EXPECT_EQ(directoryEntries(), std::vector<std::string>{"downloaded.dat"});
}

TEST_F(DownloadRecordTest, OnlyPartialFilesOfListedDownloadsAreRemovedAtStart) {
  char cwd[4096] = {};
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  const std::string here = cwd;
  for (const char* name : {"a.bin.download", "c.bin", "c.bin.download", "relative.bin.download",
                           "line\nbreak.bin.download", "line.download"})
    writeBytes(name, "partial");
  std::string problem;
  // "line\nbreak.bin" is left out of the list, so "line" before its break is listed only as the
  // separate here + "/line" entry.
  ASSERT_TRUE(unfinished_downloads::Save(
      "downloading.list",
      {here + "/a.bin", here + "/b.bin", here + "/c.bin", "relative.bin", here + "/line\nbreak.bin",
       here + "/line"},
      &problem))
      << problem;
  // A save path with a line break is not listed, so no part of it can be taken for another path.
  ASSERT_EQ(fileBytes("downloading.list"),
            here + "/a.bin\n" + here + "/b.bin\n" + here + "/c.bin\nrelative.bin\n" + here + "/line\n");

  // Only "<path>.download" files of absolute listed paths are removed and returned; b.bin.download
  // never existed, so it is not reported.
  EXPECT_EQ(unfinished_downloads::RemoveLeftovers("downloading.list"),
            (std::vector<std::string>{here + "/a.bin.download", here + "/c.bin.download",
                                      here + "/line.download"}));
  std::vector<std::string> left = directoryEntries();
  std::sort(left.begin(), left.end());
  // c.bin itself stays, the relative entry's partial file stays, and the unlisted path's partial
  // file stays.
  EXPECT_EQ(left, (std::vector<std::string>{"c.bin", "line\nbreak.bin.download",
                                            "relative.bin.download"}));
}

TEST_F(DownloadRecordTest, NumbersFollowTheLastRecordSoARemovedLastNumberIsReused) {
  EXPECT_EQ(download_record::NextRecordId({}), 1);
  ASSERT_TRUE(download_record::SaveRecords("downloaded.dat", records({"a", "b", "c"})));
  DownloadRecordStore store;
  store.Load();
  EXPECT_TRUE(store.Forget(3));
  // With record 3 forgotten, the last record is 2, so 3 is handed out again.
  EXPECT_EQ(download_record::NextRecordId(store.records()), 3);
  EXPECT_TRUE(store.Forget(1));
  // Forgetting a number no record holds reports false and changes nothing.
  EXPECT_FALSE(store.Forget(1));
  ASSERT_EQ(store.records().size(), 1u);
  // An empty JSON object is enough for Add to create a record and take the next number.
  EXPECT_EQ(store.Add(Json::Value(Json::objectValue)), 3);
  // Each change is on disk at once.
  const std::vector<DownloadedInfo> onDisk = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(onDisk[0].nID, 2);
  EXPECT_EQ(onDisk[1].nID, 3);
}

// A record file that cannot be read is never replaced, so nothing of this run is saved: the
// reason stands as the store's unsaved reason from the start, for the downloads pages to show.
TEST_F(DownloadRecordTest, AnUnreadableRecordFileLeavesTheStoreUnsavedWithItsReason) {
  // Every read of it fails (address 0 of this process is not mapped), even for root.
  ASSERT_EQ(symlink("/proc/self/mem", "downloaded.dat"), 0);
  DownloadRecordStore store;
  // Stderr is captured only to keep Load's line about the file out of the test output.
  testing::internal::CaptureStderr();
  store.Load();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.unsavedReason(), "downloaded.dat cannot be read (Input/output error)");
  // Numbering still works from an empty list, so the first record added gets 1.
  EXPECT_EQ(store.Add(Json::Value(Json::objectValue)), 1);
  // Saving is refused while the file cannot be read, so the reason stays and the symlink is never
  // replaced.
  store.SaveIfUnsaved();
  EXPECT_EQ(store.unsavedReason(), "downloaded.dat cannot be read (Input/output error)");
  char target[64] = {};
  ASSERT_GT(readlink("downloaded.dat", target, sizeof(target) - 1), 0);
  EXPECT_STREQ(target, "/proc/self/mem");
}

TEST_F(DownloadRecordTest, NumbersStayPositiveAndUnique) {
  struct NumberCase {
    std::vector<int32_t> numbers;
    int32_t expected;
  };
  const NumberCase cases[] = {
      // After the largest number the smallest free one follows.
      {{2147483647}, 1},
      {{1, 2, 2147483647}, 3},
      // A file whose numbers are out of order or negative.
      {{4, 3}, 1},
      {{1, 2, 3, 2}, 4},
      {{-5}, 1},
      {{1, -1}, 2},
  };
  // Each expected value is the smallest positive number absent from its list: {1, 2, 3, 2} has 1
  // to 3, so 4; {4, 3} lacks 1.
  for (const NumberCase& c : cases) {
    std::vector<DownloadedInfo> list;
    for (int32_t number : c.numbers) list.push_back(record(number, "a"));
    EXPECT_EQ(download_record::NextRecordId(list), c.expected)
        << testing::PrintToString(c.numbers);
  }
}

}  // namespace
