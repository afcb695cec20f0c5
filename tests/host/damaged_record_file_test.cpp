// A downloaded.dat that is not wholly what the program writes, met by the browser context at start:
// the valid records survive the next save, the file's original bytes are kept aside before anything
// replaces it, one line says what happened, and a file that cannot be read is left alone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "applications/client/client/context/browser_context_impl.h"
#include "applications/client/client/downloads/download_record.h"
#include "tests/host/case_directory_test.h"
#include "tests/host/fake_host.h"
#include "tests/host/recording_view.h"

namespace {

constexpr size_t kRecordSize = sizeof(DownloadedInfo);

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Records as the program writes them, numbered from 1.
std::vector<DownloadedInfo> validRecords(int count) {
  std::vector<DownloadedInfo> records;
  for (int n = 1; n <= count; ++n) {
    DownloadedInfo record;
    record.nID = n;
    record.bIsComplete = 1;
    download_record::SetFieldText(record.filename, "file" + std::to_string(n) + ".txt");
    download_record::SetFieldText(record.bytesReceived, "9");
    download_record::SetFieldText(record.totalBytes, "9");
    download_record::SetFieldText(record.state, "complete");
    download_record::SetFieldText(record.startTime, "2024-01-01 08:00:00");
    download_record::SetFieldText(record.endTime, "2024-01-01 08:00:01");
    download_record::SetFieldText(record.savePath, "/tmp/file" + std::to_string(n) + ".txt");
    records.push_back(record);
  }
  return records;
}

std::string bytesOf(const std::vector<DownloadedInfo>& records) {
  EXPECT_TRUE(download_record::SaveRecords("scratch.dat", records));
  const std::string bytes = fileBytes("scratch.dat");
  unlink("scratch.dat");
  return bytes;
}

std::vector<std::string> copiesAside() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind("downloaded.dat.damaged-", 0) == 0)
      names.push_back(name);
  }
  closedir(dir);
  return names;
}

// Starts a browser context on the working directory's downloaded.dat and ends it, which saves
// the records; returns what it wrote to standard error.
std::string runContext() {
  std::vector<std::string> log;
  testing::internal::CaptureStderr();
  {
    BrowserContextImpl context(
        [&log](BrowserContext*) { return new test::RecordingView("A", &log, 0x100, 0x101); },
        [&log](vesk::BrowserDelegate* delegate) {
          return std::make_unique<test::FakeHost>(delegate, &log);
        });
  }
  return testing::internal::GetCapturedStderr();
}

// The lines that speak of the record file (a missing webapp.zip is reported too).
size_t recordLines(const std::string& text) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.find("downloaded.dat") != std::string::npos;
  return count;
}

using DamagedRecordFileTest = test::CaseDirectoryTest;

struct DamagedCase {
  const char* name;
  std::string bytes;
  std::vector<int32_t> keptNumbers;  // the records left in downloaded.dat after the save
  const char* fault;                 // part of the logged line
};

TEST_F(DamagedRecordFileTest, ValidRecordsStayAndTheFileIsKeptAsideWithOneLine) {
  const std::string three = bytesOf(validRecords(3));
  std::string impossible = three;
  // Record 2's received bytes become "abc".
  impossible.replace(kRecordSize + 1028, 4, std::string("abc\0", 4));
  std::string noNumber = three;
  noNumber.replace(2 * kRecordSize, 4, std::string(4, '\0'));
  std::mt19937 random(24);
  std::string noise(100000, '\0');
  for (char& c : noise)
    c = static_cast<char>(random());
  const DamagedCase cases[] = {
      {"random bytes", noise, {}, "records are not records"},
      {"trailing partial record", three + std::string(100, 'z'), {1, 2, 3},
       "ends in 100 bytes that are not a whole record"},
      {"impossible byte count", impossible, {1, 3}, "record 2 (a byte count is not a number)"},
      {"record number 0", noNumber, {1, 2}, "record 3 (its number is not positive)"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& old : copiesAside())
      unlink(old.c_str());
    writeBytes("downloaded.dat", c.bytes);

    const std::string err = runContext();

    std::vector<int32_t> kept;
    for (const DownloadedInfo& record : download_record::ReadRecordFile("downloaded.dat").records)
      kept.push_back(record.nID);
    EXPECT_EQ(kept, c.keptNumbers);
    EXPECT_EQ(fileBytes("downloaded.dat").size(), c.keptNumbers.size() * kRecordSize);
    const std::vector<std::string> copies = copiesAside();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fileBytes(copies[0]), c.bytes);
    EXPECT_EQ(recordLines(err), 1u) << err;
    EXPECT_NE(err.find("/downloaded.dat is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find(c.fault), std::string::npos) << err;
    EXPECT_NE(err.find("kept unchanged as /"), std::string::npos) << err;
    EXPECT_NE(err.find(copies[0]), std::string::npos) << err;
  }
}

TEST_F(DamagedRecordFileTest, WhollyValidFileIsNeitherCopiedNorReported) {
  const std::string three = bytesOf(validRecords(3));
  writeBytes("downloaded.dat", three);
  EXPECT_EQ(recordLines(runContext()), 0u);
  EXPECT_EQ(fileBytes("downloaded.dat"), three);
  EXPECT_TRUE(copiesAside().empty());
}

TEST_F(DamagedRecordFileTest, FileThatCannotBeReadIsNeverReplaced) {
  // Opens like a file but every read fails (address 0 of this process is not mapped); tests run
  // as root, for whom a file without read permission still reads.
  ASSERT_EQ(symlink("/proc/self/mem", "downloaded.dat"), 0);

  const std::string err = runContext();

  char target[64] = {};
  ASSERT_GT(readlink("downloaded.dat", target, sizeof(target) - 1), 0);
  EXPECT_STREQ(target, "/proc/self/mem");
  EXPECT_EQ(recordLines(err), 1u) << err;
  EXPECT_NE(err.find("/downloaded.dat cannot be read (Input/output error)"), std::string::npos)
      << err;
  EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
}

}  // namespace
