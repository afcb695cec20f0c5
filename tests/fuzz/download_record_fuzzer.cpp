// Reads arbitrary bytes as downloaded.dat, as the program does at start, and uses the records as
// the program then does: the downloads page's JSON, the next record number and a name proposal.
// Saving what was read must give back the whole records byte for byte, and the next number must be
// positive and held by no record.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <json/value.h>

#include "applications/client/client/download_record.h"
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

  const std::vector<DownloadedInfo> records = download_record::LoadRecords(input);
  check(records.size() == size / sizeof(DownloadedInfo));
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
  check(readAll(output) == bytes.substr(0, records.size() * sizeof(DownloadedInfo)));
  return 0;
}
