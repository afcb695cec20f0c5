/*
 * Holds the completed downloads in memory and mirrors them to downloaded.dat, a path relative to
 * the working directory. Load runs first: it reads the file and decides whether later saves may
 * replace it. Add and Forget change the list and call Save at once, and Save rewrites the whole
 * file unless it was marked not replaceable. unsavedReason_ is shared state: Load sets it when the
 * file must be left alone, Save sets or clears it, and SaveIfUnsaved retries while it is
 * non-empty.
 */
#include "applications/client/client/downloads/download_record_store.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "base/atomic_file.h"

namespace {

std::string absolutePath(const std::string& path) {
  std::error_code unknown;
  // The error code is ignored, because the absolute path only appears in log lines.
  return std::filesystem::absolute(path, unknown).string();
}

}  // namespace

void DownloadRecordStore::Load() {
  const std::string path = download_record::kRecordFile;
  base::files::RemoveInterruptedSaves(path);
  download_record::RecordFileContent content = download_record::ReadRecordFile(path);
  // Even a damaged file's valid records are kept and shown.
  records_ = std::move(content.records);
  if (content.fault.empty())
    return;
  const std::string name = absolutePath(path);
  const char* const leftAlone =
      ": it is left as it is, and this run's downloads are not recorded in it";
  // A file that is never replaced saves nothing of this run: the downloads pages say so.
  if (!content.readable) {
    // A file whose contents could not be read might still hold records, so replacing it with this
    // run's list could lose them.
    replaceable_ = false;
    unsavedReason_ = std::string(download_record::kRecordFile) + " cannot be read (" +
                     content.fault + ")";
    std::cerr << "The download record " << name << " cannot be read (" << content.fault << ")"
              << leftAlone << std::endl;
    return;
  }
  // Kept aside before the first save replaces it with the valid records.
  std::string problem;
  // The damaged bytes are copied first, because the next Save writes only the valid records over
  // the file.
  const std::string copy = download_record::KeepDamagedCopy(path, content.bytes, &problem);
  if (copy.empty()) {
    replaceable_ = false;
    unsavedReason_ = std::string(download_record::kRecordFile) +
                     " is damaged and cannot be kept aside (" + problem + ")";
    std::cerr << "The download record " << name << " is damaged: " << content.fault
              << "; it cannot be kept aside (" << problem << ")" << leftAlone << std::endl;
    return;
  }
  std::cerr << "The download record " << name << " is damaged: " << content.fault
            << "; it is kept unchanged as " << absolutePath(copy) << ", and its "
            << records_.size() << " valid records are kept" << std::endl;
}

void DownloadRecordStore::Save() {
  std::cout << "flushDownloadInfo" << std::endl;
  // unsavedReason_ keeps Load's reason, so SaveIfUnsaved keeps calling Save, which stops here each
  // time.
  if (!replaceable_)
    return;
  std::string problem;
  if (download_record::SaveRecords(download_record::kRecordFile, records_, &problem,
                                   &unsavedReason_)) {
    unsavedReason_.clear();
    return;
  }
  std::cerr << "The download record " << absolutePath(download_record::kRecordFile)
            << " was not saved: " << problem
            << "; it is saved again at the next change, when a downloads page opens and at exit"
            << std::endl;
}

void DownloadRecordStore::SaveIfUnsaved() {
  if (!unsavedReason_.empty())
    Save();
}

int32_t DownloadRecordStore::Add(const Json::Value& json) {
  // The number is chosen before the push, so the new record is not counted among the taken ones.
  const int32_t nID = download_record::NextRecordId(records_);
  records_.push_back(download_record::RecordFromJson(nID, json));
  Save();
  return nID;
}

bool DownloadRecordStore::Forget(int32_t nID) {
  const size_t before = records_.size();
  // Every record with that number is removed, since a file may hold duplicates.
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [nID](const DownloadedInfo& record) { return record.nID == nID; }),
                 records_.end());
  if (records_.size() == before)
    return false;
  Save();
  return true;
}
