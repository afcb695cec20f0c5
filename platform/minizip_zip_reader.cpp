/*
 * Reads zip archives through minizip from a CefStreamReader. Open gives minizip a table of file
 * functions that send its reads, seeks and tells to the stream, and writing is refused. Each
 * MoveTo call first closes the open entry before it moves. OpenFile starts an entry and ReadFile
 * streams its bytes while keeping a running CRC. Close releases the archive, and the destructor
 * also calls it.
 */
#include "platform/minizip_zip_reader.h"

#include <zlib.h>

#include <cstdio>
#include <string>

// The engine's zip-reader factory hands the work to this class.
CefRefPtr<CefZipReader> CefZipReader::Create(CefRefPtr<CefStreamReader> stream) {
  return vesk::MinizipZipReader::Open(stream);
}

namespace vesk {
namespace {

// minizip's file functions over a CefStreamReader; the "file name" is the reader itself.
voidpf openStream(voidpf, const void* reader, int) { return const_cast<void*>(reader); }

// Asks for `size` items of one byte each, so the count returned is a byte count.
uLong readStream(voidpf, voidpf reader, void* buffer, uLong size) {
  return static_cast<uLong>(static_cast<CefStreamReader*>(reader)->Read(buffer, 1, size));
}

// Reports 0 bytes written: the archive is only read.
uLong writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellStream(voidpf, voidpf reader) {
  const int64_t position = static_cast<CefStreamReader*>(reader)->Tell();
  // A negative position is passed on as (ZPOS64_T)-1, the unsigned form of -1.
  return position < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(position);
}

// Maps minizip's origin to the stdio constants, and any other origin seeks from the start. Seek
// returning 0 means success; any other result gives -1.
long seekStream(voidpf, voidpf reader, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
  if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
  return static_cast<CefStreamReader*>(reader)->Seek(static_cast<int64_t>(offset), whence) == 0
             ? 0
             : -1;
}

// Does nothing, since the stream stays held by the reader's stream_ reference.
int closeStream(voidpf, voidpf) { return 0; }

int streamError(voidpf, voidpf) { return 0; }

}  // namespace

CefRefPtr<CefZipReader> MinizipZipReader::Open(CefRefPtr<CefStreamReader> stream) {
  if (!stream) return nullptr;
  // Zero-initialised, so every field not set below, such as the opaque pointer, is null.
  zlib_filefunc64_def functions{};
  functions.zopen64_file = openStream;
  functions.zread_file = readStream;
  functions.zwrite_file = writeStream;
  functions.ztell64_file = tellStream;
  functions.zseek64_file = seekStream;
  functions.zclose_file = closeStream;
  functions.zerror_file = streamError;
  // The stream's raw pointer stands in for the file name. openStream returns it as the handle that
  // every other function receives.
  unzFile zip = unzOpen2_64(stream.get(), &functions);
  if (!zip) return nullptr;
  // stream_ keeps the stream alive for as long as minizip holds its pointer.
  return new MinizipZipReader(stream, zip);
}

MinizipZipReader::MinizipZipReader(CefRefPtr<CefStreamReader> stream, unzFile zip)
    : stream_(stream), zip_(zip) {}

MinizipZipReader::~MinizipZipReader() { Close(); }

bool MinizipZipReader::MoveToFirstFile() {
  CloseFile();
  return zip_ && unzGoToFirstFile(zip_) == UNZ_OK;
}

bool MinizipZipReader::MoveToNextFile() {
  CloseFile();
  return zip_ && unzGoToNextFile(zip_) == UNZ_OK;
}

bool MinizipZipReader::MoveToFile(const CefString& file_name, bool case_sensitive) {
  CloseFile();
  // minizip's case flag: 1 compares names exactly, 2 ignores case.
  return zip_ &&
         unzLocateFile(zip_, file_name.ToString().c_str(), case_sensitive ? 1 : 2) == UNZ_OK;
}

bool MinizipZipReader::Close() {
  if (!zip_) return false;
  CloseFile();
  // zip_ is cleared whether or not unzClose succeeds, so a second Close returns false.
  const bool closed = unzClose(zip_) == UNZ_OK;
  zip_ = nullptr;
  return closed;
}

bool MinizipZipReader::currentInfo(unz_file_info64* info, std::string* name) {
  if (!zip_) return false;
  char buffer[1024];
  if (unzGetCurrentFileInfo64(zip_, info, buffer, sizeof(buffer), nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return false;
  if (name) name->assign(buffer);
  return true;
}

CefString MinizipZipReader::GetFileName() {
  unz_file_info64 info;
  std::string name;
  return currentInfo(&info, &name) ? CefString(name) : CefString();
}

int64_t MinizipZipReader::GetFileSize() {
  unz_file_info64 info;
  // -1 when no current entry can be read.
  return currentInfo(&info, nullptr) ? static_cast<int64_t>(info.uncompressed_size) : -1;
}

bool MinizipZipReader::OpenFile(const CefString& password) {
  CloseFile();
  if (!zip_) return false;
  const std::string secret = password.ToString();
  // An empty password passes null, which opens the entry without decryption.
  if (unzOpenCurrentFilePassword(zip_, secret.empty() ? nullptr : secret.c_str()) != UNZ_OK)
    return false;
  fileOpen_ = true;
  // The running CRC starts from zlib's initial value.
  crc_ = crc32(0L, Z_NULL, 0);
  return true;
}

bool MinizipZipReader::CloseFile() {
  // Returns false when no entry is open, which lets the MoveTo calls close without checking first.
  if (!fileOpen_) return false;
  fileOpen_ = false;
  // fileOpen_ is cleared before the call, so a failed close still leaves no entry open.
  return unzCloseCurrentFile(zip_) == UNZ_OK;
}

int MinizipZipReader::ReadFile(void* buffer, size_t buffer_size) {
  if (!fileOpen_) return -1;
  if (buffer_size == 0) return 0;
  const int read = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(buffer_size));
  if (read > 0) {
    crc_ = crc32(crc_, static_cast<const Bytef*>(buffer), static_cast<uInt>(read));
    return read;
  }
  // At the entry's end, the CRC of every byte read must match the one recorded for the entry. A
  // mismatch returns UNZ_CRCERROR instead of 0.
  if (read == 0) {
    unz_file_info64 info;
    if (!currentInfo(&info, nullptr) || info.crc != crc_) return UNZ_CRCERROR;
  }
  // Negative minizip error codes pass through unchanged.
  return read;
}

int64_t MinizipZipReader::Tell() {
  // The position within the open entry's uncompressed data, or -1 when no entry is open.
  return fileOpen_ ? static_cast<int64_t>(unztell64(zip_)) : -1;
}

// With no entry open, the reader reports end of file.
bool MinizipZipReader::Eof() { return !fileOpen_ || unzeof(zip_) == 1; }

}  // namespace vesk
