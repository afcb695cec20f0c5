/*
 * Parses, queries, edits and writes INI text while keeping its comments. Load reads the whole file
 * and picks a decoder from its byte-order mark. Each trimmed line goes to handleLine, which
 * gathers whole-line comments and attaches them to the next section or key. Sections, starting
 * with an unnamed one for keys before any header, own their items in file order. Errors return a
 * code and leave a message for GetErrMsg. SaveAs rebuilds the text from the sections and hands it
 * to WriteFileAtomically.
 */
#include "base/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/atomic_file.h"
#include "base/str_util.h"

namespace base {
namespace files {

namespace {

constexpr char kDefaultCommentDelimiter[] = ";";
// Reads use the lower-case wording; SetComment and Setright_comment use the capitalised one.
constexpr char kMissingSection[] = "not find the section ";
constexpr char kMissingSectionForComment[] = "Not find the section ";
constexpr char kUtf16Locale[] = "en_US.utf8";

// Templated so the same test serves the narrow and the wide line readers.
template <typename Char>
bool isBlank(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Trims the six ASCII white-space characters; no other character counts as white space.
template <typename String>
void Trim(String& text) {
  // The end is trimmed first so the start scan stops at `end`. Example: "  a=1 \r" becomes "a=1",
  // and an all-blank string becomes empty.
  size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1]))
    --end;
  size_t start = 0;
  while (start < end && isBlank(text[start]))
    ++start;
  text.erase(end);
  text.erase(0, start);
}

// Splits at the first occurrence of `separator` into trimmed parts; without it the whole line is
// the left part. Tells whether the separator was found.
template <typename String>
bool SplitAtFirst(const String& line, const String& separator, String* left, String* right) {
  // Only the first occurrence splits: with "=", "name = a=b" gives left "name" and right "a=b".
  const size_t pos = line.find(separator);
  if (pos == String::npos) {
    *left = line;
    right->clear();
  } else {
    *left = line.substr(0, pos);
    *right = line.substr(pos + separator.size());
  }
  Trim(*left);
  Trim(*right);
  return pos != String::npos;
}

// These overloads let the handleLine template produce UTF-8 from either line type. Narrow lines
// are already UTF-8 here, because code page 936 lines were converted before.
std::string toUtf8(const std::string& text) {
  return text;
}

std::string toUtf8(const std::wstring& text) {
  return utils::WStringToUTF8(text);
}

// Case folding covers ASCII letters only, and the sizes are compared first so std::equal never
// reads past the end of b.
bool StringCmpIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The line test of files without a mark. Deliberately not a full UTF-8 check: two-byte sequences
// fail it, so lines holding them are read as code page 936, while long lead bytes (F8..FF) pass
// when enough continuation bytes follow.
bool passesUtf8LineTest(const std::string& line) {
  const size_t size = line.size();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = static_cast<unsigned char>(line[i++]);
    if (lead < 0x80)
      continue;
    int ones = 0;
    // Counts the lead byte's leading one bits. Example: 0xE4 gives 3, 0xC3 gives 2, a continuation
    // byte 0x80..0xBF gives 1, and 0xFF gives 8.
    while (ones < 8 && (lead & (0x80 >> ones)))
      ++ones;
    // One or two ones fail, so both stray continuation bytes and two-byte leads send the line to
    // the 936 conversion.
    if (ones <= 2)
      return false;
    // Each of the ones-1 following bytes must match 10xxxxxx, and i ends past the sequence.
    // Example: E4 B8 AD passes, while E4 B8 at the line's end fails.
    for (int k = 1; k < ones; ++k, ++i) {
      if (i >= size || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
        return false;
    }
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info {};
  // Only a regular file's size is reserved in advance; pipes and devices grow the string as they
  // are read.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    bytes->reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got == 0)
      break;
    if (got < 0) {
      // A read interrupted by a signal is retried rather than treated as failure.
      if (errno == EINTR)
        continue;
      close(fd);
      return false;
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

// The typed reads' "OrDefault" forms: the default replaces the output when the lookup failed.
template <typename T>
int withDefault(int code, T* value, T defaultValue) {
  if (code != IniFile::kOk)
    *value = defaultValue;
  return code;
}

// Text already ending in '\n' gets nothing more, so stored comments that end in a line break are
// not followed by a blank line.
void appendLineEndIfMissing(std::string& text) {
  if (text.empty() || text.back() != '\n')
    text += IniFile::delim;
}

}  // namespace

IniFile::IniFile() : commentDelimiter_(kDefaultCommentDelimiter) {}

// Load's result is discarded here; use the default constructor and Load to learn whether reading
// worked.
IniFile::IniFile(const std::string& path) : IniFile() {
  Load(path);
}

IniFile::~IniFile() {
  release();
}

int IniFile::Load(const std::string& path) {
  // Earlier sections are discarded so a reload never merges two files. filePath_ is set before
  // opening, so Save targets this path even after a failed read.
  release();
  filePath_ = path;
  std::string bytes;
  if (!readWholeFile(path, &bytes))
    return fail(kOpenFailed, "open" + path + " file failed");
  const auto startsWith = [&bytes](const char* mark, size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, mark, size) == 0;
  };
  // EF BB BF is read as UTF-8, FF FE as UTF-16 little-endian and FE FF as big-endian. Anything
  // else is tested line by line.
  if (startsWith("\xEF\xBB\xBF", 3))
    return initDataA(bytes, kTextcodeUtf8);
  if (startsWith("\xFF\xFE", 2))
    return initDataW(bytes, kTextcodeUtf16Le);
  if (startsWith("\xFE\xFF", 2))
    return initDataW(bytes, kTextcodeUtf16Be);
  return initDataA(bytes, kTextcodeNone);
}

int IniFile::initDataA(const std::string& bytes, tagTextcode_type type) {
  // Keys before the first header land in this unnamed section, always the first in sections_.
  IniSection* current = addUnnamedSection();
  std::string pending;
  std::string line;
  // Lines end at '\n' only; Trim then drops a trailing '\r', so CRLF files read the same.
  for (size_t pos = type == kTextcodeUtf8 ? 3 : 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos)
      end = bytes.size();
    line.assign(bytes, pos, end - pos);
    pos = end + 1;
    Trim(line);
    // Blank lines are kept as line ends in the pending comment, so SaveAs writes them again above
    // the next section or key.
    if (line.empty()) {
      pending += delim;
      continue;
    }
    if (type == kTextcodeNone && !passesUtf8LineTest(line)) {
      line.erase(std::min(line.find('\0'), line.size()));
      line = utils::GBKToUTF8(line);
    }
    // Errors from a single line, such as a bad header or a line without "=", only set errMsg_: the
    // line is dropped and Load still returns kOk.
    handleLine(line, commentDelimiter_, pending, current);
  }
  return kOk;
}

int IniFile::initDataW(const std::string& bytes, tagTextcode_type type) {
  // Reading UTF-16 switches the whole process to a UTF-8 locale, which stays in force afterwards.
  setlocale(LC_ALL, kUtf16Locale);
  IniSection* current = addUnnamedSection();
  const std::wstring delimiter = utils::UTF8ToWString(commentDelimiter_);
  const bool bigEndian = type == kTextcodeUtf16Be;
  const size_t size = bytes.size();
  // Reads the two bytes at pos as one unit in the file's byte order; callers check pos + 1 < size
  // first.
  const auto unitAt = [&](size_t pos) -> char32_t {
    const unsigned char first = static_cast<unsigned char>(bytes[pos]);
    const unsigned char second = static_cast<unsigned char>(bytes[pos + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  std::string pending;
  std::wstring line;
  // An odd last byte is dropped and an unpaired surrogate becomes U+FFFD.
  for (size_t pos = 2; pos + 1 < size;) {
    char32_t code = unitAt(pos);
    pos += 2;
    // A high surrogate followed by a low one combines. Example: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && pos + 1 < size && unitAt(pos) >= 0xDC00 &&
        unitAt(pos) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(pos) - 0xDC00);
      pos += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    const bool lineEnds = code == '\n';
    if (!lineEnds)
      line.push_back(static_cast<wchar_t>(code));
    // A line is handled at '\n' or when no whole unit remains, so a last line without a line end
    // is still read.
    if (!lineEnds && pos + 1 < size)
      continue;
    Trim(line);
    if (line.empty())
      pending += delim;
    else
      handleLine(line, delimiter, pending, current);
    line.clear();
  }
  return kOk;
}

template <typename String>
void IniFile::handleLine(String& line, const String& delimiter, std::string& pendingComment,
                         IniSection*& current) {
  // An empty delimiter makes every line a comment line.
  if (line.compare(0, delimiter.size(), delimiter) == 0) {
    pendingComment += toUtf8(line);
    pendingComment += delim;
    return;
  }
  String content, rightComment;
  // A delimiter later in the line splits off a right comment. Example: "port=80 ;web" gives
  // content "port=80" and right comment "web"; a ';' inside a value therefore ends the value.
  SplitAtFirst(line, delimiter, &content, &rightComment);
  const std::string text = toUtf8(content);
  if (!text.empty() && text[0] == '[')
    updateSection(text, pendingComment, toUtf8(rightComment), current);
  else
    addKeyValuePair(text, pendingComment, toUtf8(rightComment), current);
  // Cleared even when the line was rejected, so the comments above a bad line are dropped with it.
  pendingComment.clear();
}

int IniFile::updateSection(const std::string& content, const std::string& comment,
                           const std::string& rightComment, IniSection*& current) {
  // Text after ']' is ignored. Example: "[]" fails as an empty name, while "[ ]" trims to "" and
  // fails as an existing section, because the unnamed section already has that name.
  const size_t close = content.find(']');
  if (close == std::string::npos)
    return fail(kNoMatchedBracket, "no matched ] found");
  if (close <= 1)
    return fail(kEmptySectionName, "section name is empty");
  std::string name = content.substr(1, close - 1);
  Trim(name);
  // A repeated header is rejected and current is left unchanged, so its keys join the section read
  // before it.
  if (HasSection(name))
    return fail(kSectionExists, "section " + name + "already exist");
  sections_.push_back(std::make_unique<IniSection>(IniSection{name, comment, rightComment, {}}));
  current = sections_.back().get();
  return kOk;
}

int IniFile::addKeyValuePair(const std::string& content, const std::string& comment,
                             const std::string& rightComment, IniSection* current) {
  std::string key, value;
  // A line without "=" fails; "key=" gives an empty value and "=v" an empty key.
  if (!parse(content, &key, &value))
    return fail(kParseLineFailed, "parse line failed:" + content);
  // Duplicate keys are all kept in order: the single-value getters return the first, GetValues
  // returns them all.
  current->items.push_back(IniItem{std::move(key), std::move(value), comment, rightComment});
  return kOk;
}

bool IniFile::parse(const std::string& content, std::string* key, std::string* value) const {
  return SplitAtFirst(content, std::string("="), key, value);
}

IniSection* IniFile::addUnnamedSection() {
  sections_.push_back(std::make_unique<IniSection>());
  return sections_.back().get();
}

int IniFile::SaveAs(const std::string& path) {
  std::string text;
  // A right comment is written as a space, the delimiter and its text, such as " ;web".
  const auto appendRightComment = [this, &text](const std::string& rightComment) {
    if (!rightComment.empty())
      text += " " + commentDelimiter_ + rightComment;
  };
  for (const auto& section : sections_) {
    if (!section->comment.empty()) {
      text += section->comment;
      appendLineEndIfMissing(text);
    }
    // The unnamed section writes no header, and a line end follows only a header or a right
    // comment.
    if (!section->name.empty())
      text += "[" + section->name + "]";
    appendRightComment(section->right_comment);
    if (!section->name.empty() || !section->right_comment.empty())
      text += delim;
    for (const IniItem& item : section->items) {
      if (!item.comment.empty()) {
        text += item.comment;
        appendLineEndIfMissing(text);
      }
      // Items are written as key=value without spaces, whatever spacing the file had.
      text += item.key + "=" + item.value;
      appendRightComment(item.right_comment);
      appendLineEndIfMissing(text);
    }
  }
  std::string problem;
  if (!WriteFileAtomically(path, text, &problem))
    return fail(kWriteFailed, "write " + path + " file failed: " + problem);
  return kOk;
}

// Saves to the path given to the last Load, which is empty for a default-constructed object.
int IniFile::Save() {
  return SaveAs(filePath_);
}

// The comment delimiter and the last error message survive a release.
void IniFile::release() {
  filePath_.clear();
  sections_.clear();
}

void IniFile::print() {
  std::printf("############ print start ############\n");
  std::printf("filePath:[%s]\n", filePath_.c_str());
  std::printf("commentDelimiter:[%s]\n", commentDelimiter_.c_str());
  for (const auto& section : sections_) {
    std::printf("comment :[\n%s]\n", section->comment.c_str());
    std::printf("section :\n[%s]\n", section->name.c_str());
    if (!section->right_comment.empty())
      std::printf("right_comment:\n%s", section->right_comment.c_str());
    for (const IniItem& item : section->items) {
      std::printf("    comment :[\n%s]\n", item.comment.c_str());
      std::printf("    parm    :%s=%s\n", item.key.c_str(), item.value.c_str());
      if (!item.right_comment.empty())
        std::printf("    rcomment:[\n%s]\n", item.right_comment.c_str());
    }
  }
  std::printf("############ print end ############\n");
  std::fflush(stdout);
}

// The new delimiter applies to later Load, setValue and SaveAs calls; comments already loaded stay
// split by the old one.
void IniFile::SetCommentDelimiter(const std::string& delimiter) {
  commentDelimiter_ = delimiter;
}

const std::string& IniFile::GetErrMsg() const {
  return errMsg_;
}

int IniFile::GetSectionNum() const {
  return static_cast<int>(sections_.size());
}

IniSection* IniFile::GetSection(const std::string& name) const {
  for (const auto& section : sections_) {
    if (section->name == name)
      return section.get();
  }
  return nullptr;
}

bool IniFile::HasSection(const std::string& name) const {
  return GetSection(name) != nullptr;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  const IniSection* found = GetSection(section);
  return found && std::any_of(found->items.begin(), found->items.end(),
                              [&key](const IniItem& item) { return item.key == key; });
}

// Appends without clearing and returns the total size of names, earlier entries included; the
// unnamed section appears as "".
int IniFile::GetSections(std::vector<std::string>* names) const {
  for (const auto& section : sections_)
    names->push_back(section->name);
  return static_cast<int>(names->size());
}

int IniFile::findItem(const std::string& section, const std::string& key, IniItem** item,
                      const char* missingSectionText) {
  IniSection* found = GetSection(section);
  if (!found)
    return fail(kSectionNotFound, missingSectionText + section);
  // Returns the first item with the key, so lookups by key see only the first duplicate.
  for (IniItem& candidate : found->items) {
    if (candidate.key == key) {
      *item = &candidate;
      return kOk;
    }
  }
  return fail(kKeyNotFound, "not find the key " + key);
}

int IniFile::findComment(const std::string& section, const std::string& key, bool right,
                         const char* missingSectionText, std::string** field) {
  // An empty key addresses the section's own comments instead of an item's.
  if (key.empty()) {
    IniSection* found = GetSection(section);
    if (!found)
      return fail(kSectionNotFound, missingSectionText + section);
    *field = right ? &found->right_comment : &found->comment;
    return kOk;
  }
  IniItem* item = nullptr;
  const int code = findItem(section, key, &item, missingSectionText);
  if (code == kOk)
    *field = right ? &item->right_comment : &item->comment;
  return code;
}

int IniFile::getValue(const std::string& section, const std::string& key, std::string* value,
                      std::string* comment) {
  IniItem* item = nullptr;
  const int code = findItem(section, key, &item, kMissingSection);
  if (code != kOk)
    return code;
  *value = item->value;
  if (comment)
    *comment = item->comment;
  return kOk;
}

int IniFile::getValue(const std::string& section, const std::string& key, std::string* value) {
  return getValue(section, key, value, nullptr);
}

int IniFile::GetStringValue(const std::string& section, const std::string& key, std::string* value) {
  return getValue(section, key, value, nullptr);
}

void IniFile::GetStringValueOrDefault(const std::string& section, const std::string& key,
                                      std::string* value, const std::string& defaultValue) {
  if (getValue(section, key, value, nullptr) != kOk)
    *value = defaultValue;
}

int IniFile::GetIntValue(const std::string& section, const std::string& key, int* value) {
  std::string text;
  const int code = getValue(section, key, &text, nullptr);
  *value = code == kOk ? static_cast<int>(std::strtol(text.c_str(), nullptr, 10)) : 0;
  return code;
}

int IniFile::GetIntValueOrDefault(const std::string& section, const std::string& key, int* value,
                                  int defaultValue) {
  return withDefault(GetIntValue(section, key, value), value, defaultValue);
}

int IniFile::GetDoubleValue(const std::string& section, const std::string& key, double* value) {
  std::string text;
  const int code = getValue(section, key, &text, nullptr);
  *value = code == kOk ? std::strtod(text.c_str(), nullptr) : 0;
  return code;
}

int IniFile::GetDoubleValueOrDefault(const std::string& section, const std::string& key,
                                     double* value, double defaultValue) {
  return withDefault(GetDoubleValue(section, key, value), value, defaultValue);
}

int IniFile::GetBoolValue(const std::string& section, const std::string& key, bool* value) {
  std::string text;
  const int code = getValue(section, key, &text, nullptr);
  if (code != kOk)
    return code;
  // Only "true" or "false" in any case, "1" and "0" are recognised. Other text leaves *value as it
  // was but returns kOk, so GetBoolValueOrDefault does not store its default then.
  if (StringCmpIgnoreCase(text, "true") || text == "1")
    *value = true;
  else if (StringCmpIgnoreCase(text, "false") || text == "0")
    *value = false;
  return kOk;
}

int IniFile::GetBoolValueOrDefault(const std::string& section, const std::string& key, bool* value,
                                   bool defaultValue) {
  return withDefault(GetBoolValue(section, key, value), value, defaultValue);
}

int IniFile::getValues(const std::string& section, const std::string& key,
                       std::vector<std::string>* values, std::vector<std::string>* comments) {
  // The outputs are cleared first, so after any failure they are empty.
  values->clear();
  if (comments)
    comments->clear();
  const IniSection* found = GetSection(section);
  if (!found)
    return fail(kSectionNotFound, kMissingSection + section);
  for (const IniItem& item : found->items) {
    if (item.key != key)
      continue;
    values->push_back(item.value);
    if (comments)
      comments->push_back(item.comment);
  }
  if (values->empty())
    return fail(kKeyNotFound, "not find the key " + key);
  return kOk;
}

int IniFile::GetValues(const std::string& section, const std::string& key,
                       std::vector<std::string>* values) {
  return getValues(section, key, values, nullptr);
}

int IniFile::GetComment(const std::string& section, const std::string& key, std::string* comment) {
  std::string* field = nullptr;
  const int code = findComment(section, key, false, kMissingSection, &field);
  if (code == kOk)
    *comment = *field;
  return code;
}

int IniFile::Getright_comment(const std::string& section, const std::string& key,
                              std::string* comment) {
  std::string* field = nullptr;
  const int code = findComment(section, key, true, kMissingSection, &field);
  if (code == kOk)
    *comment = *field;
  return code;
}

int IniFile::setValue(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& comment) {
  // The comment gets the delimiter in front, so "x" is stored as ";x", while SetComment stores
  // text as given. Passing an empty comment, as SetStringValue does, clears an existing key's
  // comment.
  const std::string storedComment = comment.empty() ? comment : commentDelimiter_ + comment;
  IniSection* found = GetSection(section);
  if (!found) {
    auto created = std::make_unique<IniSection>();
    created->name = section;
    found = created.get();
    // A missing section is created: an unnamed one goes first, where keys before any header
    // belong, and named ones go last.
    sections_.insert(section.empty() ? sections_.begin() : sections_.end(), std::move(created));
  }
  for (IniItem& item : found->items) {
    if (item.key == key) {
      item.value = value;
      item.comment = storedComment;
      return kOk;
    }
  }
  found->items.push_back(IniItem{key, value, storedComment, std::string()});
  return kOk;
}

int IniFile::SetStringValue(const std::string& section, const std::string& key,
                            const std::string& value) {
  return setValue(section, key, value, std::string());
}

int IniFile::SetIntValue(const std::string& section, const std::string& key, int value) {
  return SetStringValue(section, key, std::to_string(value));
}

int IniFile::SetDoubleValue(const std::string& section, const std::string& key, double value) {
  char text[512];
  // "%f" writes six decimals, so 0.5 is stored as "0.500000".
  std::snprintf(text, sizeof(text), "%f", value);
  return SetStringValue(section, key, text);
}

int IniFile::SetBoolValue(const std::string& section, const std::string& key, bool value) {
  return SetStringValue(section, key, value ? "true" : "false");
}

int IniFile::SetComment(const std::string& section, const std::string& key,
                        const std::string& comment) {
  std::string* field = nullptr;
  const int code = findComment(section, key, false, kMissingSectionForComment, &field);
  if (code == kOk)
    *field = comment;
  return code;
}

int IniFile::Setright_comment(const std::string& section, const std::string& key,
                              const std::string& comment) {
  std::string* field = nullptr;
  const int code = findComment(section, key, true, kMissingSectionForComment, &field);
  if (code == kOk)
    *field = comment;
  return code;
}

// Removes only the first section with the name; a missing name does nothing.
void IniFile::DeleteSection(const std::string& name) {
  const auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&name](const auto& section) { return section->name == name; });
  if (it != sections_.end())
    sections_.erase(it);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
  IniSection* found = GetSection(section);
  if (!found)
    return;
  const auto it = std::find_if(found->items.begin(), found->items.end(),
                               [&key](const IniItem& item) { return item.key == key; });
  if (it != found->items.end())
    found->items.erase(it);
}

// Records the message and passes the code through, so each error path is a single return.
int IniFile::fail(int code, const std::string& message) {
  errMsg_ = message;
  return code;
}

}  // namespace files
}  // namespace base
