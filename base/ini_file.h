#ifndef BASE_INI_FILE_H_
#define BASE_INI_FILE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/ini_section.h"

namespace base {
namespace files {

// A settings file of INI form held as an ordered model of sections, entries and comments.
//
// The encoding is taken from the byte-order mark (UTF-8, UTF-16 LE or BE); in a file without one,
// each line that fails a UTF-8 test is read as code page 936. The model always holds UTF-8 and is
// written back as UTF-8 with "\n" line ends. Failures are returned as result codes with a last-error
// text (GetErrMsg); nothing throws. Lookups take the first match; names and keys compare exactly.
class IniFile {
 public:
  enum ResultCode {
    kOk = 0,
    kNoMatchedBracket = 2,  // header line without "]"
    kEmptySectionName = 3,  // "[]"
    kSectionExists = 4,     // a second header of a section already present
    kParseLineFailed = 5,   // entry line without "="
    kOpenFailed = 6,        // the file cannot be read
    kKeyNotFound = 8,
    kSectionNotFound = 9,
    kWriteFailed = 10,      // SaveAs could not replace the file
  };

  // The line end of the format.
  static constexpr char delim[] = "\n";
  static constexpr wchar_t delim_w[] = L"\n";

  IniFile();
  // Loads `path`; a failure is left to GetErrMsg and to the lookups, which then fail.
  explicit IniFile(const std::string& path);
  ~IniFile();

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Replaces the model by the file's content. 0 once the file could be read, even when lines were
  // refused (the last refused line is then named by GetErrMsg); kOpenFailed leaves no section at all.
  int Load(const std::string& path);
  // Writes the model through a temporary file in the target's directory that then replaces the
  // target, so a failed write never leaves a truncated file behind. kWriteFailed on failure.
  int SaveAs(const std::string& path);
  // SaveAs of the path of the last Load.
  int Save();
  // Empties the model and forgets the path; the delimiter and the last error stay.
  void release();
  // Dumps the model to standard output.
  void print();
  // The comment delimiter (";" by default) of later loads, splits and writes.
  void SetCommentDelimiter(const std::string& delimiter);
  const std::string& GetErrMsg() const;

  int GetSectionNum() const;
  IniSection* GetSection(const std::string& name) const;
  bool HasSection(const std::string& name) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  // Appends every section's name to `names` (not cleared first); returns the list's length.
  int GetSections(std::vector<std::string>* names) const;

  // The lookups return kOk, kKeyNotFound or kSectionNotFound and write their outputs only on success
  // unless said otherwise.
  int getValue(const std::string& section, const std::string& key, std::string* value,
               std::string* comment);
  int getValue(const std::string& section, const std::string& key, std::string* value);
  int GetStringValue(const std::string& section, const std::string& key, std::string* value);
  // `value` may point to `defaultValue` itself.
  void GetStringValueOrDefault(const std::string& section, const std::string& key,
                               std::string* value, const std::string& defaultValue);
  // strtol in base 10; 0 is stored when the lookup fails.
  int GetIntValue(const std::string& section, const std::string& key, int* value);
  int GetIntValueOrDefault(const std::string& section, const std::string& key, int* value,
                           int defaultValue);
  // strtod under the process locale; 0 is stored when the lookup fails.
  int GetDoubleValue(const std::string& section, const std::string& key, double* value);
  int GetDoubleValueOrDefault(const std::string& section, const std::string& key, double* value,
                              double defaultValue);
  // "true"/"1" and "false"/"0" in any ASCII case; other text leaves `value` unchanged.
  int GetBoolValue(const std::string& section, const std::string& key, bool* value);
  int GetBoolValueOrDefault(const std::string& section, const std::string& key, bool* value,
                            bool defaultValue);
  // Empties the lists, then appends every matching entry's value and comment in order.
  int getValues(const std::string& section, const std::string& key, std::vector<std::string>* values,
                std::vector<std::string>* comments);
  int GetValues(const std::string& section, const std::string& key, std::vector<std::string>* values);
  // Key "": the section's own comment.
  int GetComment(const std::string& section, const std::string& key, std::string* comment);
  int Getright_comment(const std::string& section, const std::string& key, std::string* comment);

  // Sets the first entry with the key, or appends one; creates a missing section (the unnamed one at
  // the front, others at the end). A non-empty comment is stored behind the delimiter; the entry's
  // right comment stays. Returns kOk.
  int setValue(const std::string& section, const std::string& key, const std::string& value,
               const std::string& comment);
  int SetStringValue(const std::string& section, const std::string& key, const std::string& value);
  int SetIntValue(const std::string& section, const std::string& key, int value);
  // "%f": six decimals with the process locale's decimal separator.
  int SetDoubleValue(const std::string& section, const std::string& key, double value);
  int SetBoolValue(const std::string& section, const std::string& key, bool value);
  // Key "": the section's own comment. The text is stored as given, delimiter included.
  int SetComment(const std::string& section, const std::string& key, const std::string& comment);
  int Setright_comment(const std::string& section, const std::string& key, const std::string& comment);
  void DeleteSection(const std::string& name);
  void DeleteKey(const std::string& section, const std::string& key);

 private:
  // The byte-order mark found by Load.
  enum tagTextcode_type { kTextcodeNone = 0, kTextcodeUtf8 = 1, kTextcodeUtf16Le = 2, kTextcodeUtf16Be = 3 };

  int initDataA(const std::string& bytes, tagTextcode_type type);
  int initDataW(const std::string& bytes, tagTextcode_type type);
  template <typename String>
  void handleLine(String& line, const String& delimiter, std::string& pendingComment,
                  IniSection*& current);
  int updateSection(const std::string& content, const std::string& comment,
                    const std::string& rightComment, IniSection*& current);
  int addKeyValuePair(const std::string& content, const std::string& comment,
                      const std::string& rightComment, IniSection* current);
  bool parse(const std::string& content, std::string* key, std::string* value) const;
  IniSection* addUnnamedSection();
  int findItem(const std::string& section, const std::string& key, IniItem** item,
               const char* missingSectionText);
  // Key "": the section's own (right) comment; otherwise that of its first entry with the key.
  int findComment(const std::string& section, const std::string& key, bool right,
                  const char* missingSectionText, std::string** field);
  int fail(int code, const std::string& message);

  std::vector<std::unique_ptr<IniSection>> sections_;
  std::string filePath_;
  std::string commentDelimiter_;
  std::string errMsg_;
};

}  // namespace files
}  // namespace base

#endif  // BASE_INI_FILE_H_
