#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_STORE_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_STORE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record.h"

namespace Json {
class Value;
}

// The completed downloads: those of downloaded.dat in the working directory, then those of this
// run. Every change is written at once, not only at exit, so a crash loses nothing completed.
class DownloadRecordStore {
 public:
  // Reads the file, keeping a damaged one aside.
  void Load();
  // Writes every record, replacing the file as a whole. A failure is logged; the records stay in
  // memory, and the next change and the end of the program save them all again.
  void Save();
  // Saves again when the last save failed: its cause (a full disk, say) may have gone.
  void SaveIfUnsaved();
  // Records a completed download from its download JSON and saves; returns its number.
  int32_t Add(const Json::Value& json);
  // Forgets every record numbered `nID` and saves; false (nothing saved) when none was.
  bool Forget(int32_t nID);

  const std::vector<DownloadedInfo>& records() const { return records_; }
  // Why the last save failed, in the system's words, or why the file is never replaced; empty
  // once a save succeeded.
  const std::string& unsavedReason() const { return unsavedReason_; }

 private:
  std::vector<DownloadedInfo> records_;
  // False when the file could not be read or, damaged, not be kept aside: it is then never
  // replaced.
  bool replaceable_ = true;
  std::string unsavedReason_;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_RECORD_STORE_H_
