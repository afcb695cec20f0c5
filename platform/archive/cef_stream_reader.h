#ifndef PLATFORM_ARCHIVE_CEF_STREAM_READER_H_
#define PLATFORM_ARCHIVE_CEF_STREAM_READER_H_

#include <cstddef>
#include <cstdint>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"

// Reads bytes from a file, with the C library's read, seek and tell semantics.
class CefStreamReader : public virtual CefBaseRefCounted {
 public:
  // Null when the file cannot be opened.
  static CefRefPtr<CefStreamReader> CreateForFile(const CefString& file_name);

  // Reads up to `n` items of `size` bytes; returns the number of whole items read.
  virtual size_t Read(void* ptr, size_t size, size_t n) = 0;
  // `whence` is SEEK_SET, SEEK_CUR or SEEK_END; returns 0 on success.
  virtual int Seek(int64_t offset, int whence) = 0;
  virtual int64_t Tell() = 0;
  // Non-zero at the end of the stream.
  virtual int Eof() = 0;
  virtual bool MayBlock() = 0;
};

#endif  // PLATFORM_ARCHIVE_CEF_STREAM_READER_H_
