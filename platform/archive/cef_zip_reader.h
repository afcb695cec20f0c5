#ifndef PLATFORM_ARCHIVE_CEF_ZIP_READER_H_
#define PLATFORM_ARCHIVE_CEF_ZIP_READER_H_

#include <cstddef>
#include <cstdint>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"

class CefStreamReader;

// Walks the entries of a zip archive and reads them, also with traditional zip encryption.
class CefZipReader : public virtual CefBaseRefCounted {
 public:
  // Null when the stream does not hold a zip archive.
  static CefRefPtr<CefZipReader> Create(CefRefPtr<CefStreamReader> stream);

  virtual bool MoveToFirstFile() = 0;
  virtual bool MoveToNextFile() = 0;
  virtual bool MoveToFile(const CefString& file_name, bool case_sensitive) = 0;
  virtual bool Close() = 0;
  // The current entry's name, empty when there is none.
  virtual CefString GetFileName() = 0;
  virtual int64_t GetFileSize() = 0;
  // Opens the current entry for reading; an empty password for an unencrypted entry.
  virtual bool OpenFile(const CefString& password) = 0;
  virtual bool CloseFile() = 0;
  // Returns the number of bytes read, 0 at the end of the entry and a negative value on error
  // (a wrong password shows here at the latest, as a failed check of the entry's CRC).
  virtual int ReadFile(void* buffer, size_t buffer_size) = 0;
  virtual int64_t Tell() = 0;
  virtual bool Eof() = 0;
};

#endif  // PLATFORM_ARCHIVE_CEF_ZIP_READER_H_
