/*
 * Wraps a stdio FILE opened in binary mode as a CefStreamReader, forwarding each call to the
 * matching stdio function; the reader owns the FILE and closes it in its destructor.
 */
#include "platform/archive/file_stream_reader.h"

CefRefPtr<CefStreamReader> CefStreamReader::CreateForFile(const CefString& file_name) {
  FILE* file = std::fopen(file_name.ToString().c_str(), "rb");
  // A file that cannot be opened yields null, never a reader.
  if (!file) return nullptr;
  return new vesk::FileStreamReader(file);
}

namespace vesk {

FileStreamReader::FileStreamReader(FILE* file) : file_(file) {}

FileStreamReader::~FileStreamReader() { std::fclose(file_); }

size_t FileStreamReader::Read(void* ptr, size_t size, size_t n) {
  return std::fread(ptr, size, n, file_);
}

int FileStreamReader::Seek(int64_t offset, int whence) {
  return fseeko(file_, static_cast<off_t>(offset), whence);
}

int64_t FileStreamReader::Tell() { return ftello(file_); }

int FileStreamReader::Eof() { return std::feof(file_); }

bool FileStreamReader::MayBlock() { return true; }

}  // namespace vesk
