// Loads arbitrary bytes as a settings file, walks the model and writes it back. For a plain ASCII
// file (no encoding step involved) the written text must come back unchanged from a second load
// and save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/ini_file.h"
#include "tests/fuzz/scratch_files.h"

namespace {

const std::string& workDir() { return fuzz::scratchDir("ini-file-fuzzer"); }

using fuzz::readAll;

bool isAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

std::string loadAndSave(const std::string& delimiter, const std::string& input,
                        const std::string& output) {
  base::files::IniFile ini;
  ini.SetCommentDelimiter(delimiter);
  if (ini.Load(input) != base::files::IniFile::kOk)
    std::abort();
  std::vector<std::string> names;
  ini.GetSections(&names);
  for (const std::string& name : names) {
    const base::files::IniSection* section = ini.GetSection(name);
    for (const base::files::IniItem& item : section->items) {
      std::string value;
      int number = 0;
      bool flag = false;
      std::vector<std::string> values;
      if (ini.getValue(name, item.key, &value) != 0 || ini.GetValues(name, item.key, &values) != 0)
        std::abort();
      ini.GetIntValue(name, item.key, &number);
      ini.GetBoolValue(name, item.key, &flag);
    }
  }
  if (ini.SaveAs(output) != base::files::IniFile::kOk)
    std::abort();
  return readAll(output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kDelimiters[] = {";", "#", "//", ""};
  // The first byte picks the comment delimiter; the rest is the file.
  const std::string delimiter = size > 0 ? kDelimiters[data[0] % 4] : ";";
  const std::string input = workDir() + "/input.ini";
  const std::string first = workDir() + "/first.ini";
  const std::string second = workDir() + "/second.ini";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    if (size > 1)
      out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const std::string saved = loadAndSave(delimiter, input, first);
  if (isAscii(readAll(input)) && loadAndSave(delimiter, first, second) != saved)
    std::abort();
  return 0;
}
