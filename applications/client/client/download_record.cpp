/*
 * Stores completed downloads as fixed-size binary records and converts between those records,
 * engine download items and the JSON the downloads pages use. SetFieldText cuts text into the
 * fixed char fields, and encode and decode fix the byte order of the record number. SaveRecords
 * replaces the whole file at once, while ProposeFileName and NextRecordId pick names and numbers
 * that do not clash with those already held.
 */
#include "applications/client/client/download_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <set>

#include <json/value.h>

#include "platform/cef_download_item.h"

// Pins every field's offset so the stored layout stays the same; changing a field's width or order
// would make files written earlier unreadable.
static_assert(offsetof(DownloadedInfo, filename) == 4, "record layout");
static_assert(offsetof(DownloadedInfo, bytesReceived) == 1028, "record layout");
static_assert(offsetof(DownloadedInfo, totalBytes) == 1058, "record layout");
static_assert(offsetof(DownloadedInfo, bIsComplete) == 1088, "record layout");
static_assert(offsetof(DownloadedInfo, state) == 1089, "record layout");
static_assert(offsetof(DownloadedInfo, startTime) == 1109, "record layout");
static_assert(offsetof(DownloadedInfo, endTime) == 1134, "record layout");
static_assert(offsetof(DownloadedInfo, savePath) == 1159, "record layout");
static_assert(offsetof(DownloadedInfo, reserved) == 2183, "record layout");

namespace download_record {

namespace {

constexpr size_t kRecordSize = sizeof(DownloadedInfo);

// Seconds from 1601-01-01 to 1970-01-01, less the eight hours of UTC+8.
constexpr int64_t kEpochShiftToBeijing = 11644473600LL - 8 * 3600;

// The record's bytes as stored: the number little-endian whatever the machine's order.
void encode(const DownloadedInfo& record, unsigned char* out) {
  // All other bytes go as they are in memory; only the first four, the number, are rewritten, so
  // 258 is stored as 02 01 00 00.
  std::memcpy(out, &record, kRecordSize);
  const uint32_t id = static_cast<uint32_t>(record.nID);
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<unsigned char>(id >> (8 * i));
}

DownloadedInfo decode(const unsigned char* in) {
  DownloadedInfo record;
  std::memcpy(&record, in, kRecordSize);
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i)
    id |= static_cast<uint32_t>(in[i]) << (8 * i);
  record.nID = static_cast<int32_t>(id);
  return record;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; any error
  // ends it with false.
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0)
      return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

void SetFieldText(char* field, size_t width, const std::string& text) {
  // One byte is always left for the terminating zero when the text does not fit.
  size_t length = text.size() < width ? text.size() : width - 1;
  // Step back over continuation bytes so a cut never splits a character.
  if (length < text.size()) {
    // text[length] is the first byte left out. For example, width 4 and "ab" followed by a
    // three-byte character gives length 3, which lands on a continuation byte and backs off to 2.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
      --length;
  }
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), length);
}

std::string FormatUTC2BJ(CefBaseTime time) {
  // The engine's time counts microseconds from 1601. A value of 11644473600000000 (1970-01-01
  // 00:00 UTC) gives 28800 seconds, printed as "1970-01-01 08:00:00".
  const std::time_t seconds = static_cast<std::time_t>(time.val / 1000000 - kEpochShiftToBeijing);
  std::tm parts{};
  if (!gmtime_r(&seconds, &parts))
    return std::string();
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::string FormatINT2STR(int64_t value) { return std::to_string(value); }

std::string LastPathComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProposeFileName(const std::string& suggested, const std::vector<std::string>& taken) {
  const size_t pos = suggested.rfind('.');
  // Without an extension the suggestion is returned as it is, even when it is taken.
  if (pos == std::string::npos)
    return suggested;
  const std::string base = suggested.substr(0, pos);
  const std::string ext = suggested.substr(pos);
  // Wider than the numbers read, so a recorded "(2147483647)" still yields a larger one.
  int64_t max = 0;
  std::string proposal = suggested;
  for (const std::string& stored : taken) {
    // Any taken name starting with the base counts. For "a.txt" with taken {"a.txt", "a(1).txt"},
    // the first entry gives "a(1).txt" and the second raises max to 2, giving "a(2).txt".
    if (stored.size() < pos)
      continue;
    const bool sameBase = stored.compare(0, pos, base) == 0;
    const std::string rest = stored.substr(pos);
    if (rest.find('(') != std::string::npos && rest.find(')') != std::string::npos) {
      if (sameBase && stored[pos] == '(') {
        const int32_t number =
            static_cast<int32_t>(std::strtol(stored.c_str() + pos + 1, nullptr, 10));
        if (number >= max) {
          max = static_cast<int64_t>(number) + 1;
          proposal = base + "(" + std::to_string(max) + ")" + ext;
        }
      }
    } else if (max == 0 && sameBase) {
      proposal = base + "(1)" + ext;
    }
  }
  return proposal;
}

int32_t NextRecordId(const std::vector<DownloadedInfo>& records) {
  std::set<int32_t> taken;
  for (const DownloadedInfo& record : records)
    taken.insert(record.nID);
  // First tries one past the last record's number, computed in 64 bits so INT32_MAX cannot
  // overflow; numbers {1,2,5} give 6.
  const int64_t next = records.empty() ? 1 : int64_t{records.back().nID} + 1;
  if (next > 0 && next <= std::numeric_limits<int32_t>::max() &&
      !taken.count(static_cast<int32_t>(next)))
    return static_cast<int32_t>(next);
  // Otherwise returns the smallest positive number not in use: for {2,1} it tries 2, finds it
  // taken, walks past 1 and 2, and returns 3.
  int32_t free = 1;
  for (auto it = taken.lower_bound(1); it != taken.end() && *it == free; ++it)
    ++free;
  return free;
}

std::vector<DownloadedInfo> LoadRecords(const std::string& path) {
  std::vector<DownloadedInfo> records;
  std::ifstream file(path, std::ios::binary);
  unsigned char bytes[kRecordSize];
  // Only whole records are read; a short tail is dropped, and a missing file gives an empty list.
  while (file.read(reinterpret_cast<char*>(bytes), kRecordSize))
    records.push_back(decode(bytes));
  return records;
}

bool SaveRecords(const std::string& path, const std::vector<DownloadedInfo>& records) {
  // Written beside the target and renamed over it, so readers see either the old file or the whole
  // new one; on failure the target is left untouched.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(&temporary[0]);
  if (fd < 0)
    return false;
  // mkstemp makes the file private; give it the mode a plainly created file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  unsigned char bytes[kRecordSize];
  for (size_t i = 0; ok && i < records.size(); ++i) {
    encode(records[i], bytes);
    ok = writeAll(fd, bytes, kRecordSize);
  }
  ok = ok && ::fsync(fd) == 0;
  // The descriptor is closed even after a failed write.
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok)
    std::remove(temporary.c_str());
  return ok;
}

Json::Value ItemJson(CefRefPtr<CefDownloadItem> item, const std::string& state) {
  const std::string fullPath = item->GetFullPath().ToString();
  Json::Value json(Json::objectValue);
  // This is the engine's download id, not a record number.
  json["nID"] = Json::UInt(item->GetId());
  json["filename"] = LastPathComponent(fullPath);
  json["bytesReceived"] = FormatINT2STR(item->GetReceivedBytes());
  json["totalBytes"] = FormatINT2STR(item->GetTotalBytes());
  json["bIsComplete"] = item->IsComplete();
  json["state"] = state;
  json["startTime"] = FormatUTC2BJ(item->GetStartTime());
  json["endTime"] = FormatUTC2BJ(item->GetEndTime());
  json["savePath"] = fullPath;
  return json;
}

Json::Value RecordJson(const DownloadedInfo& record) {
  Json::Value json(Json::objectValue);
  json["nID"] = record.nID;
  json["filename"] = FieldText(record.filename);
  json["bytesReceived"] = FieldText(record.bytesReceived);
  json["totalBytes"] = FieldText(record.totalBytes);
  json["bIsComplete"] = record.bIsComplete != 0;
  json["state"] = FieldText(record.state);
  json["startTime"] = FieldText(record.startTime);
  json["endTime"] = FieldText(record.endTime);
  json["savePath"] = FieldText(record.savePath);
  return json;
}

DownloadedInfo RecordFromJson(int32_t nID, const Json::Value& json) {
  DownloadedInfo record;
  record.nID = nID;
  SetFieldText(record.filename, json["filename"].asString());
  SetFieldText(record.bytesReceived, json["bytesReceived"].asString());
  SetFieldText(record.totalBytes, json["totalBytes"].asString());
  // Marked complete whatever the JSON says.
  record.bIsComplete = 1;
  SetFieldText(record.state, json["state"].asString());
  SetFieldText(record.startTime, json["startTime"].asString());
  SetFieldText(record.endTime, json["endTime"].asString());
  SetFieldText(record.savePath, json["savePath"].asString());
  return record;
}

}  // namespace download_record
