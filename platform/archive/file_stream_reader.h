#ifndef PLATFORM_ARCHIVE_FILE_STREAM_READER_H_
#define PLATFORM_ARCHIVE_FILE_STREAM_READER_H_

#include <cstdio>

#include "platform/archive/cef_stream_reader.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// Reads an open file; closes it when the last reference goes.
class FileStreamReader : public RefCountedObject<CefStreamReader> {
 public:
  explicit FileStreamReader(FILE* file);
  ~FileStreamReader() override;

  size_t Read(void* ptr, size_t size, size_t n) override;
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Eof() override;
  bool MayBlock() override;

 private:
  FILE* file_;
};

}  // namespace vesk

#endif  // PLATFORM_ARCHIVE_FILE_STREAM_READER_H_
