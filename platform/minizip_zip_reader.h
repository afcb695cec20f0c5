#ifndef PLATFORM_MINIZIP_ZIP_READER_H_
#define PLATFORM_MINIZIP_ZIP_READER_H_

#include <minizip/unzip.h>

#include "platform/cef_stream_reader.h"
#include "platform/cef_zip_reader.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A zip archive read through minizip from a stream reader.
class MinizipZipReader : public RefCountedObject<CefZipReader> {
 public:
  // Null when the stream holds no readable zip directory.
  static CefRefPtr<CefZipReader> Open(CefRefPtr<CefStreamReader> stream);
  ~MinizipZipReader() override;

  bool MoveToFirstFile() override;
  bool MoveToNextFile() override;
  bool MoveToFile(const CefString& file_name, bool case_sensitive) override;
  bool Close() override;
  CefString GetFileName() override;
  int64_t GetFileSize() override;
  bool OpenFile(const CefString& password) override;
  bool CloseFile() override;
  int ReadFile(void* buffer, size_t buffer_size) override;
  int64_t Tell() override;
  bool Eof() override;

 private:
  MinizipZipReader(CefRefPtr<CefStreamReader> stream, unzFile zip);
  bool currentInfo(unz_file_info64* info, std::string* name);

  CefRefPtr<CefStreamReader> stream_;
  unzFile zip_;
  bool fileOpen_ = false;
  // The CRC of what was read of the open entry, checked at its end, so that a wrong password
  // of a traditionally encrypted entry never passes as good data.
  unsigned long crc_ = 0;
};

}  // namespace vesk

#endif  // PLATFORM_MINIZIP_ZIP_READER_H_
