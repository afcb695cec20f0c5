#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cef_base_time.h"
#include "platform/cef_download_item.h"
#include "platform/cef_ref_ptr.h"

namespace Json {
class Value;
}

// One completed download, laid out exactly as a record of downloaded.dat (2184 bytes, no
// padding). Text fields hold UTF-8 ended by NUL; a field without NUL ends at its width.
struct DownloadedInfo {
  int32_t nID = 0;
  char filename[1024] = {};
  char bytesReceived[30] = {};
  char totalBytes[30] = {};
  char bIsComplete = 0;
  char state[20] = {};
  char startTime[25] = {};
  char endTime[25] = {};
  char savePath[1024] = {};
  char reserved = 0;
};

static_assert(sizeof(DownloadedInfo) == 2184, "a download record is 2184 bytes");

// The download record file, the download JSON of the downloads page and the texts they carry.
namespace download_record {

constexpr char kRecordFile[] = "downloaded.dat";

// The text of a record field: up to its first NUL, or the whole field when it holds none.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0')
    ++length;
  return std::string(field, length);
}

// Stores `text` cut to N - 1 bytes (never inside a UTF-8 character) and NUL-ends it; the rest of
// the field is zeroed.
void SetFieldText(char* field, size_t width, const std::string& text);
template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text) {
  SetFieldText(field, N, text);
}

// The engine's time (microseconds since 1601-01-01 UTC) as "YYYY-MM-DD hh:mm:ss" in UTC+8.
std::string FormatUTC2BJ(CefBaseTime time);
std::string FormatINT2STR(int64_t value);

// The text after the last "/" of a path; the whole path when it has none.
std::string LastPathComponent(const std::string& path);

// A save name for `suggested` that does not clash with `taken`, the names of earlier downloads in
// order: "report.pdf" becomes "report(1).pdf", "report(2).pdf", ... after the numbers taken.
std::string ProposeFileName(const std::string& suggested, const std::vector<std::string>& taken);

// The number of the next record: 1 for an empty list, else the last record's number + 1. Where
// that is not a positive number no record holds (after the largest number, or in a file with
// numbers out of order), the smallest positive number no record holds.
int32_t NextRecordId(const std::vector<DownloadedInfo>& records);

// What the record file holds.
struct RecordFileContent {
  // The records that can be ones the program wrote, in file order.
  std::vector<DownloadedInfo> records;
  // The file's bytes as read.
  std::string bytes;
  // What is wrong with the file; empty when it is missing or wholly valid. For a file that
  // cannot be read, the system's reason.
  std::string fault;
  // False when the file is there but cannot be read.
  bool readable = true;
};

// Reads the record file record by record. A record is kept only when its fields are what the
// program writes (a positive number, NUL-ended UTF-8 texts with zeros after them, numbers and
// times in the program's form); a trailing piece shorter than a record is not one.
RecordFileContent ReadRecordFile(const std::string& path);

// Copies `bytes`, the content of the damaged record file at `path`, to a new file
// "<path>.damaged-<local time>" beside it and returns that file's path; empty on failure, with
// `problem` saying why.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes,
                            std::string* problem);

// Writes the records through a temporary file beside `path` that then replaces it, so the file
// always holds either the old or the new list in full. False when any step failed; `problem`,
// when given, then says which and why, and `reason` only why, in the system's words.
bool SaveRecords(const std::string& path, const std::vector<DownloadedInfo>& records,
                 std::string* problem = nullptr, std::string* reason = nullptr);

// The name a failure of `failure`'s kind has in the download JSON; null for none.
const char* FailureName(cef_download_failure_t failure);

// The download JSON of a running download; "state" is the state text of this update, and a
// failed download's "failure" names the failure's kind.
Json::Value ItemJson(CefRefPtr<CefDownloadItem> item, const std::string& state);
// The download JSON of a stored record.
Json::Value RecordJson(const DownloadedInfo& record);
// A completed download's record from its download JSON, numbered `nID`.
DownloadedInfo RecordFromJson(int32_t nID, const Json::Value& json);

}  // namespace download_record

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_H_
