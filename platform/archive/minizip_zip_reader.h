#ifndef PLATFORM_ARCHIVE_MINIZIP_ZIP_READER_H_
#define PLATFORM_ARCHIVE_MINIZIP_ZIP_READER_H_

#include <minizip/unzip.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "platform/archive/cef_stream_reader.h"
#include "platform/archive/cef_zip_reader.h"
#include "platform/ref_counted_object.h"
#include "platform/archive/traditional_zip_cipher.h"

namespace vesk {

// A zip archive read through minizip from a stream reader. Encrypted entries are read raw and
// decrypted and inflated here.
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
  bool openEncrypted(const unz_file_info64& info, const std::string& password);
  // The next decrypted bytes of an encrypted entry: its data, or for a compressed entry its
  // inflated data. Negative on error.
  int readEncrypted(unsigned char* buffer, size_t size);
  int readRaw(unsigned char* buffer, size_t size);
  // At the end of the entry: 0 when what was read matches its CRC, else an error.
  int finish();

  enum class Mode { kClosed, kPlain, kEncrypted };

  CefRefPtr<CefStreamReader> stream_;
  unzFile zip_;
  Mode mode_ = Mode::kClosed;
  // The CRC of what was read of the open entry, checked at its end, so that a wrong password
  // never passes as good data.
  unsigned long crc_ = 0;
  unsigned long expectedCrc_ = 0;
  int64_t produced_ = 0;
  bool ended_ = false;
  // An encrypted entry's state: its cipher, the raw bytes still to read, and for a compressed
  // entry the inflater with its input.
  std::unique_ptr<TraditionalZipCipher> cipher_;
  uint64_t rawLeft_ = 0;
  bool deflated_ = false;
  bool inflateDone_ = false;
  z_stream inflater_{};
  std::vector<unsigned char> input_;
};

}  // namespace vesk

#endif  // PLATFORM_ARCHIVE_MINIZIP_ZIP_READER_H_
