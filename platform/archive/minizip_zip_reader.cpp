/*
 * Reads zip archives through minizip, with minizip's file functions routed to a CefStreamReader.
 * Plain entries are decompressed by minizip; entries flagged as encrypted are opened raw,
 * decrypted by TraditionalZipCipher and, if deflated, inflated here with zlib. Both paths run a
 * CRC-32 over the bytes handed out and compare it with the entry's stored CRC once the entry ends.
 */
#include "platform/archive/minizip_zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>

CefRefPtr<CefZipReader> CefZipReader::Create(CefRefPtr<CefStreamReader> stream) {
  return vesk::MinizipZipReader::Open(stream);
}

namespace vesk {
namespace {

// minizip's file functions over a CefStreamReader; the "file name" is the reader itself.
voidpf openStream(voidpf, const void* reader, int) { return const_cast<void*>(reader); }

// Reads items of one byte, so the item count Read returns is the byte count minizip expects.
uLong readStream(voidpf, voidpf reader, void* buffer, uLong size) {
  return static_cast<uLong>(static_cast<CefStreamReader*>(reader)->Read(buffer, 1, size));
}

uLong writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellStream(voidpf, voidpf reader) {
  const int64_t position = static_cast<CefStreamReader*>(reader)->Tell();
  return position < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(position);
}

// Unrecognised origins fall back to SEEK_SET; the stream's 0 on success stays 0, anything else
// becomes -1.
long seekStream(voidpf, voidpf reader, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
  if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
  return static_cast<CefStreamReader*>(reader)->Seek(static_cast<int64_t>(offset), whence) == 0
             ? 0
             : -1;
}

int closeStream(voidpf, voidpf) { return 0; }

int streamError(voidpf, voidpf) { return 0; }

}  // namespace

CefRefPtr<CefZipReader> MinizipZipReader::Open(CefRefPtr<CefStreamReader> stream) {
  if (!stream) return nullptr;
  zlib_filefunc64_def functions{};
  functions.zopen64_file = openStream;
  functions.zread_file = readStream;
  functions.zwrite_file = writeStream;
  functions.ztell64_file = tellStream;
  functions.zseek64_file = seekStream;
  functions.zclose_file = closeStream;
  functions.zerror_file = streamError;
  // The stream's raw pointer is passed where minizip expects a file name, and openStream hands it
  // back as minizip's handle; stream_ keeps the reader alive while zip_ uses it.
  unzFile zip = unzOpen2_64(stream.get(), &functions);
  if (!zip) return nullptr;
  return new MinizipZipReader(stream, zip);
}

MinizipZipReader::MinizipZipReader(CefRefPtr<CefStreamReader> stream, unzFile zip)
    : stream_(stream), zip_(zip) {}

MinizipZipReader::~MinizipZipReader() { Close(); }

// The open entry is closed first, so its cipher, inflater and CRC never carry over to another
// entry.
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
  // minizip reads 1 as an exact match and 2 as a match that ignores case.
  return zip_ &&
         unzLocateFile(zip_, file_name.ToString().c_str(), case_sensitive ? 1 : 2) == UNZ_OK;
}

bool MinizipZipReader::Close() {
  if (!zip_) return false;
  CloseFile();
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
  return currentInfo(&info, nullptr) ? static_cast<int64_t>(info.uncompressed_size) : -1;
}

bool MinizipZipReader::OpenFile(const CefString& password) {
  CloseFile();
  unz_file_info64 info;
  if (!currentInfo(&info, nullptr)) return false;
  // crc32(0, Z_NULL, 0) gives zlib's starting CRC value; the running CRC, byte count and end flag
  // restart for each entry.
  crc_ = crc32(0L, Z_NULL, 0);
  expectedCrc_ = info.crc;
  produced_ = 0;
  ended_ = false;
  if (info.flag & 1) return openEncrypted(info, password.ToString());
  if (unzOpenCurrentFile(zip_) != UNZ_OK) return false;
  mode_ = Mode::kPlain;
  return true;
}

bool MinizipZipReader::openEncrypted(const unz_file_info64& info, const std::string& password) {
  static const size_t kHeaderSize = 12;
  int method = 0;
  int level = 0;
  // raw=1 makes minizip return the stored bytes unchanged, neither decrypted nor inflated, and
  // report the method. An encrypted entry holds at least its 12-byte header, so a shorter one is
  // refused, as is an empty password.
  if (password.empty() || info.compressed_size < kHeaderSize ||
      unzOpenCurrentFile2(zip_, &method, &level, 1) != UNZ_OK)
    return false;
  // The mode is set before the remaining checks so that each failure below can undo minizip's open
  // through CloseFile.
  mode_ = Mode::kEncrypted;
  cipher_.reset(new TraditionalZipCipher(password));
  unsigned char header[kHeaderSize];
  if ((method != 0 && method != Z_DEFLATED) ||
      unzReadCurrentFile(zip_, header, kHeaderSize) != static_cast<int>(kHeaderSize)) {
    CloseFile();
    return false;
  }
  // Decrypting the header advances the keys, so the data after it decrypts in step.
  cipher_->decrypt(header, kHeaderSize);
  // The header's last byte repeats part of the entry's CRC (or, for entries written with a
  // data descriptor, of its time): a cheap first check of the password.
  const unsigned long check = (info.flag & 8) ? (info.dosDate >> 8) & 0xff : (info.crc >> 24) & 0xff;
  // A wrong password can still match this single byte by chance; the CRC comparison in finish()
  // catches that case.
  if (header[kHeaderSize - 1] != check) {
    CloseFile();
    return false;
  }
  // E.g. a compressed size of 1,012 leaves 1,000 raw bytes to read after the header.
  rawLeft_ = info.compressed_size - kHeaderSize;
  inflateDone_ = false;
  if (method == Z_DEFLATED) {
    inflater_ = z_stream{};
    // Negative window bits tell zlib to expect raw deflate data with no zlib header, as zip stores
    // it.
    if (inflateInit2(&inflater_, -MAX_WBITS) != Z_OK) {
      CloseFile();
      return false;
    }
    deflated_ = true;
  }
  return true;
}

bool MinizipZipReader::CloseFile() {
  if (mode_ == Mode::kClosed) return false;
  const bool plain = mode_ == Mode::kPlain;
  mode_ = Mode::kClosed;
  if (deflated_) inflateEnd(&inflater_);
  deflated_ = false;
  cipher_.reset();
  input_.clear();
  // For an encrypted entry minizip's close result is ignored and true returned; its integrity
  // check comes from finish() instead.
  return unzCloseCurrentFile(zip_) == UNZ_OK || !plain;
}

int MinizipZipReader::ReadFile(void* buffer, size_t buffer_size) {
  if (mode_ == Mode::kClosed) return -1;
  // A zero-size request returns 0 without calling finish(), so it does not mark the entry ended.
  if (buffer_size == 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  const int read = mode_ == Mode::kPlain
                       ? unzReadCurrentFile(zip_, out, static_cast<unsigned>(buffer_size))
                       : readEncrypted(out, buffer_size);
  if (read > 0) {
    crc_ = crc32(crc_, out, static_cast<uInt>(read));
    produced_ += read;
    return read;
  }
  // 0 from the source means the entry is done: the result becomes 0 if the CRC matches, else
  // UNZ_CRCERROR.
  return read == 0 ? finish() : read;
}

int MinizipZipReader::finish() {
  ended_ = true;
  return crc_ == expectedCrc_ ? 0 : UNZ_CRCERROR;
}

int MinizipZipReader::readRaw(unsigned char* buffer, size_t size) {
  // Never asks for more than rawLeft_, so decryption stops at the entry's compressed end.
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, rawLeft_));
  if (wanted == 0) return 0;
  const int read = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(wanted));
  // minizip returning 0 while raw bytes are still owed is reported as UNZ_ERRNO.
  if (read <= 0) return read < 0 ? read : UNZ_ERRNO;
  rawLeft_ -= static_cast<uint64_t>(read);
  cipher_->decrypt(buffer, static_cast<size_t>(read));
  return read;
}

int MinizipZipReader::readEncrypted(unsigned char* buffer, size_t size) {
  if (!deflated_) return readRaw(buffer, size);
  if (inflateDone_) return 0;
  inflater_.next_out = buffer;
  inflater_.avail_out = static_cast<uInt>(size);
  // Loops until inflate has produced at least one byte, refilling input in 16,384-byte chunks as
  // zlib uses it up; e.g. a 4,096-byte request returns as soon as any output appears, giving 4,096
  // minus avail_out bytes.
  while (inflater_.avail_out == size) {
    if (inflater_.avail_in == 0) {
      input_.resize(16384);
      const int read = readRaw(input_.data(), input_.size());
      if (read < 0) return read;
      // Input ran out before the compressed stream ended: the entry is damaged.
      if (read == 0) return UNZ_BADZIPFILE;
      inflater_.next_in = input_.data();
      inflater_.avail_in = static_cast<uInt>(read);
    }
    const int status = inflate(&inflater_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      inflateDone_ = true;
      break;
    }
    if (status != Z_OK) return UNZ_BADZIPFILE;
  }
  return static_cast<int>(size - inflater_.avail_out);
}

// Counts decompressed bytes handed out by ReadFile, not positions in the archive; -1 when no entry
// is open.
int64_t MinizipZipReader::Tell() { return mode_ == Mode::kClosed ? -1 : produced_; }

bool MinizipZipReader::Eof() { return mode_ == Mode::kClosed || ended_; }

}  // namespace vesk
