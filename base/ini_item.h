#ifndef BASE_INI_ITEM_H_
#define BASE_INI_ITEM_H_

#include <string>

namespace base {
namespace files {

// One "key=value" entry of a settings file. `comment` is the block of comment and empty lines before
// the entry; `right_comment` the comment behind it on its line, without the delimiter.
struct IniItem {
  std::string key;
  std::string value;
  std::string comment;
  std::string right_comment;
};

}  // namespace files
}  // namespace base

#endif  // BASE_INI_ITEM_H_
