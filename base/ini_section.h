#ifndef BASE_INI_SECTION_H_
#define BASE_INI_SECTION_H_

#include <string>
#include <vector>

#include "base/ini_item.h"

namespace base {
namespace files {

// One "[name]" section of a settings file; the entries before the first header form the section
// named "".
struct IniSection {
  std::string name;
  std::string comment;
  std::string right_comment;
  std::vector<IniItem> items;
};

}  // namespace files
}  // namespace base

#endif  // BASE_INI_SECTION_H_
