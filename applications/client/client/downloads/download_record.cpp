/*
 * Converts completed-download records between the fixed 2184-byte layout of the record file, the
 * in-memory struct and the download JSON of the downloads pages. ReadRecordFile reads the whole
 * file, decodes each whole record and keeps only those recordFault passes, building one fault text
 * for the rest and for any trailing piece. SaveRecords encodes every record and writes them
 * through an atomic write; KeepDamagedCopy saves a rejected file's bytes beside it. SetFieldText,
 * FormatINT2STR and FormatUTC2BJ produce the text forms that isStoredText, isNumberText and
 * isTimeText accept when a file is read back.
 */
#include "applications/client/client/downloads/download_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>

#include <json/value.h>

#include "base/atomic_file.h"
#include "platform/cef_download_item.h"

// The offsets pin the file layout, so the struct can be copied to and from the file byte for byte.
// If any padding entered the struct, the build would fail instead of writing shifted records.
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
  // The whole struct is copied first, and then the four bytes of nID are overwritten. For example,
  // nID 258 is stored as 02 01 00 00 on any machine.
  std::memcpy(out, &record, kRecordSize);
  const uint32_t id = static_cast<uint32_t>(record.nID);
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<unsigned char>(id >> (8 * i));
}

// This mirrors encode: the text fields come straight from the bytes, and nID is rebuilt from the
// little-endian first four bytes.
DownloadedInfo decode(const unsigned char* in) {
  DownloadedInfo record;
  std::memcpy(&record, in, kRecordSize);
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i)
    id |= static_cast<uint32_t>(in[i]) << (8 * i);
  record.nID = static_cast<int32_t>(id);
  return record;
}

// Text as SetFieldText stores it: UTF-8 without control characters, ended by NUL, zeros after.
template <size_t N>
bool isStoredText(const char (&field)[N]) {
  const std::string text = FieldText(field);
  // A field with no NUL fills its whole width, and it is refused.
  if (text.size() == N)
    return false;
  // Every byte after the text must be zero, as SetFieldText leaves it.
  for (size_t i = text.size(); i < N; ++i) {
    if (field[i] != '\0')
      return false;
  }
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: below 0x80 is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. A stray continuation byte or 0xF8 and above gives 0.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                    : (lead & 0xF8) == 0xF0 ? 4 : 0;
    // A lead byte below 0x20 or equal to 0x7F can only be a one-byte control character. The leads
    // 0xC0 and 0xC1 only begin overlong two-byte forms. A sequence running past the text is cut
    // short.
    if (length == 0 || (lead < 0x20 || lead == 0x7F) || (length > 1 && lead < 0xC2) ||
        i + length > text.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

// Empty, or what FormatINT2STR writes.
bool isNumberText(const std::string& text) {
  // `digits` is 1 when the text starts with a minus. An empty text passes the first test.
  // Otherwise 1 to 19 decimal digits must follow, as std::to_string writes for any int64_t.
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() == digits ||
         (text.size() > digits && text.size() <= digits + 19 &&
          std::all_of(text.begin() + static_cast<long>(digits), text.end(),
                      [](char c) { return c >= '0' && c <= '9'; }));
}

// Empty, or what FormatUTC2BJ writes.
bool isTimeText(const std::string& text) {
  static const char kPattern[] = "0000-00-00 00:00:00";
  if (text.empty())
    return true;
  if (text.size() != sizeof(kPattern) - 1)
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // Each '0' of the pattern needs a digit, and every other position needs the same '-', ' ' or
    // ':'.
    if (kPattern[i] == '0' ? !digit : text[i] != kPattern[i])
      return false;
  }
  return true;
}

// Why `record` cannot be one the program wrote; empty when it can.
std::string recordFault(const DownloadedInfo& record) {
  // The numbers NextRecordId hands out start at 1.
  if (record.nID <= 0)
    return "its number is not positive";
  if (record.bIsComplete != 0 && record.bIsComplete != 1)
    return "its completion flag is neither 0 nor 1";
  if (record.reserved != 0)
    return "its last byte is not 0";
  if (!isStoredText(record.filename) || !isStoredText(record.bytesReceived) ||
      !isStoredText(record.totalBytes) || !isStoredText(record.state) ||
      !isStoredText(record.startTime) || !isStoredText(record.endTime) ||
      !isStoredText(record.savePath))
    return "a text field is not NUL-ended UTF-8";
  if (!isNumberText(FieldText(record.bytesReceived)) || !isNumberText(FieldText(record.totalBytes)))
    return "a byte count is not a number";
  if (!isTimeText(FieldText(record.startTime)) || !isTimeText(FieldText(record.endTime)))
    return "a time is not a time";
  return std::string();
}

}  // namespace

void SetFieldText(char* field, size_t width, const std::string& text) {
  // Text shorter than the field is kept whole. Longer text is cut to width - 1 bytes so that a NUL
  // always follows. For example, with width 20 and a three-byte character at bytes 18 to 20,
  // text[19] is a continuation byte. The length then steps back to 18, and the whole character is
  // dropped.
  size_t length = text.size() < width ? text.size() : width - 1;
  // Step back over continuation bytes so a cut never splits a character.
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
      --length;
  }
  // Zeroing the whole field leaves only zeros after the text, which isStoredText requires.
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), length);
}

std::string FormatUTC2BJ(CefBaseTime time) {
  // Dividing by 1000000 gives seconds since 1601. Subtracting the shift gives seconds since 1970
  // plus eight hours, so gmtime_r yields UTC+8 wall time. For example, a val of 11644473600000000
  // gives 28800 seconds, which prints as 1970-01-01 08:00:00.
  const std::time_t seconds = static_cast<std::time_t>(time.val / 1000000 - kEpochShiftToBeijing);
  std::tm parts{};
  // An empty result is still a valid stored time for isTimeText.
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
  // A name without a dot is returned unchanged, however many downloads share it.
  if (pos == std::string::npos)
    return suggested;
  const std::string base = suggested.substr(0, pos);
  const std::string ext = suggested.substr(pos);
  // Wider than the numbers read, so a recorded "(2147483647)" still yields a larger one.
  int64_t max = 0;
  std::string proposal = suggested;
  // Suppose "report.pdf" is suggested (pos 6) and taken holds "report.pdf", "report(1).pdf" and
  // "report(3).pdf". The first name gives "report(1).pdf". The second parses 1, so max becomes 2.
  // The third parses 3, so max becomes 4 and the result is "report(4).pdf".
  for (const std::string& stored : taken) {
    if (stored.size() < pos)
      continue;
    const bool sameBase = stored.compare(0, pos, base) == 0;
    const std::string rest = stored.substr(pos);
    if (rest.find('(') != std::string::npos && rest.find(')') != std::string::npos) {
      if (sameBase && stored[pos] == '(') {
        // strtol stops at the first non-digit, so "(abc)" reads as 0 and proposes "(1)".
        const int32_t number =
            static_cast<int32_t>(std::strtol(stored.c_str() + pos + 1, nullptr, 10));
        if (number >= max) {
          max = static_cast<int64_t>(number) + 1;
          proposal = base + "(" + std::to_string(max) + ")" + ext;
        }
      }
    } else if (max == 0 && sameBase) {
      // An unnumbered name only proposes "(1)" while no numbered name has been seen, so it cannot
      // lower a larger proposal.
      proposal = base + "(1)" + ext;
    }
  }
  return proposal;
}

int32_t NextRecordId(const std::vector<DownloadedInfo>& records) {
  std::set<int32_t> taken;
  for (const DownloadedInfo& record : records)
    taken.insert(record.nID);
  // int64_t keeps INT32_MAX + 1 from overflowing before the range test.
  const int64_t next = records.empty() ? 1 : int64_t{records.back().nID} + 1;
  if (next > 0 && next <= std::numeric_limits<int32_t>::max() &&
      !taken.count(static_cast<int32_t>(next)))
    return static_cast<int32_t>(next);
  // This walks the sorted numbers from 1 until the first gap. For example, with records numbered
  // 1, 3, 2, the last + 1 is 3, which is taken. The walk then passes 1, 2 and 3 and returns 4.
  int32_t free = 1;
  for (auto it = taken.lower_bound(1); it != taken.end() && *it == free; ++it)
    ++free;
  return free;
}

RecordFileContent ReadRecordFile(const std::string& path) {
  RecordFileContent content;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file is not a fault: the content stays readable with no records, as for a first run.
  if (fd < 0) {
    if (errno != ENOENT) {
      content.readable = false;
      content.fault = std::strerror(errno);
    }
    return content;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got == 0)
      break;
    if (got < 0) {
      if (errno == EINTR)
        continue;
      content.readable = false;
      content.fault = std::strerror(errno);
      ::close(fd);
      return content;
    }
    content.bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  // Suppose the file is 3 × 2184 + 100 bytes and record 2 fails. The fault then reads "1 of its 3
  // records are not records, the first being record 2 (...), and it ends in 100 bytes that are not
  // a whole record".
  const size_t whole = content.bytes.size() / kRecordSize;
  size_t refused = 0;
  std::string firstFault;
  for (size_t i = 0; i < whole; ++i) {
    const DownloadedInfo record =
        decode(reinterpret_cast<const unsigned char*>(content.bytes.data()) + i * kRecordSize);
    const std::string fault = recordFault(record);
    if (fault.empty()) {
      content.records.push_back(record);
    } else if (refused++ == 0) {
      firstFault = "record " + std::to_string(i + 1) + " (" + fault + ")";
    }
  }
  if (refused > 0)
    content.fault = std::to_string(refused) + " of its " + std::to_string(whole) +
                    " records are not records, the first being " + firstFault;
  const size_t trailing = content.bytes.size() % kRecordSize;
  if (trailing > 0)
    content.fault += (content.fault.empty() ? "it ends in " : ", and it ends in ") +
                     std::to_string(trailing) + " bytes that are not a whole record";
  return content;
}

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes,
                            std::string* problem) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  char stamp[32] = "";
  if (localtime_r(&now, &parts))
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
  std::string copy = path + ".damaged-" + stamp;
  // Counters -2, -3 and so on are tried until a name is free, so a copy made in the same second
  // does not overwrite an earlier one. If localtime_r fails, the stamp stays empty.
  for (int n = 2; ::access(copy.c_str(), F_OK) == 0; ++n)
    copy = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (!base::files::WriteFileAtomically(copy, bytes, problem))
    return std::string();
  return copy;
}

bool SaveRecords(const std::string& path, const std::vector<DownloadedInfo>& records,
                 std::string* problem, std::string* reason) {
  // An empty list gives a zero-byte file.
  std::string bytes(records.size() * kRecordSize, '\0');
  for (size_t i = 0; i < records.size(); ++i)
    encode(records[i], reinterpret_cast<unsigned char*>(&bytes[i * kRecordSize]));
  return base::files::WriteFileAtomically(path, bytes, problem, reason);
}

const char* FailureName(cef_download_failure_t failure) {
  switch (failure) {
    // Null tells ItemJson to leave out the "failure" member.
    case DOWNLOAD_FAILURE_NONE:
      return nullptr;
    case DOWNLOAD_FAILURE_NETWORK:
      return "network";
    case DOWNLOAD_FAILURE_DISK_FULL:
      return "diskFull";
    case DOWNLOAD_FAILURE_NO_PERMISSION:
      return "noPermission";
    case DOWNLOAD_FAILURE_SERVER:
      return "server";
    case DOWNLOAD_FAILURE_OTHER:
      // Both DOWNLOAD_FAILURE_OTHER and any value outside the listed cases end here.
      break;
  }
  return "other";
}

Json::Value ItemJson(CefRefPtr<CefDownloadItem> item, const std::string& state) {
  const std::string fullPath = item->GetFullPath().ToString();
  Json::Value json(Json::objectValue);
  json["nID"] = Json::UInt(item->GetId());
  json["filename"] = LastPathComponent(fullPath);
  json["bytesReceived"] = FormatINT2STR(item->GetReceivedBytes());
  json["totalBytes"] = FormatINT2STR(item->GetTotalBytes());
  json["bIsComplete"] = item->IsComplete();
  json["state"] = state;
  json["startTime"] = FormatUTC2BJ(item->GetStartTime());
  json["endTime"] = FormatUTC2BJ(item->GetEndTime());
  json["savePath"] = fullPath;
  if (const char* failure = FailureName(item->GetFailure()))
    json["failure"] = failure;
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
  // Only completed downloads are recorded, so the flag is set whatever the JSON holds.
  record.bIsComplete = 1;
  SetFieldText(record.state, json["state"].asString());
  SetFieldText(record.startTime, json["startTime"].asString());
  SetFieldText(record.endTime, json["endTime"].asString());
  SetFieldText(record.savePath, json["savePath"].asString());
  return record;
}

}  // namespace download_record
