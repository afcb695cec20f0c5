// Reads arbitrary bytes as downloaded.dat, as the program does at start, and uses the records as
// the program then does: the downloads page's JSON, the next record number and a name proposal.
// The file is faulty exactly when something in it was not kept; saving what was kept must give back
// those records byte for byte, in order, as a file that reads back without fault; the next number
// must be positive and held by no record.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <json/value.h>

#include "applications/client/client/downloads/download_record.h"
#include "tests/fuzz/scratch_files.h"

namespace {

const std::string& workDir() { return fuzz::scratchDir("download-record-fuzzer"); }

using fuzz::readAll;

void check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = workDir() + "/downloaded.dat";
  const std::string output = workDir() + "/saved.dat";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;

  const download_record::RecordFileContent content = download_record::ReadRecordFile(input);
  const std::vector<DownloadedInfo>& records = content.records;
  check(content.readable && content.bytes == bytes);
  check(content.fault.empty() == (records.size() * sizeof(DownloadedInfo) == size));
  std::vector<std::string> names;
  for (const DownloadedInfo& record : records) {
    const Json::Value json = download_record::RecordJson(record);
    check(json["filename"].asString().size() < sizeof(record.filename) + 1);
    check(json["savePath"].asString().size() < sizeof(record.savePath) + 1);
    names.push_back(download_record::FieldText(record.filename));
  }

  const int32_t next = download_record::NextRecordId(records);
  check(next > 0);
  for (const DownloadedInfo& record : records)
    check(record.nID != next);
  if (!names.empty())
    download_record::ProposeFileName(names.back(), names);

  check(download_record::SaveRecords(output, records));
  const std::string saved = readAll(output);
  check(saved.size() == records.size() * sizeof(DownloadedInfo));
  size_t kept = 0;
  for (size_t at = 0; at + sizeof(DownloadedInfo) <= size && kept < records.size();
       at += sizeof(DownloadedInfo)) {
    if (bytes.compare(at, sizeof(DownloadedInfo), saved, kept * sizeof(DownloadedInfo),
                      sizeof(DownloadedInfo)) == 0)
      ++kept;
  }
  check(kept == records.size());
  const download_record::RecordFileContent again = download_record::ReadRecordFile(output);
  check(again.fault.empty() && again.records.size() == records.size());
  return 0;
}
