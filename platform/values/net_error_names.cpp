/*
 * Turns an engine error name into its code through a table built once from the engine's error
 * list, after stripping a leading "net::"; unknown names give ERR_FAILED.
 */
#include "platform/values/net_error_names.h"

#include <unordered_map>

namespace vesk {

cef_errorcode_t errorCodeFromName(const std::string& name) {
  static const std::unordered_map<std::string, cef_errorcode_t> codes = {
#define NET_ERROR(name, value) {"ERR_" #name, ERR_##name},
#include "platform/net_error_list.h"
#undef NET_ERROR
  };
  static const std::string kPrefix = "net::";
  // compare at position 0 also handles names shorter than the prefix, which simply do not match
  // it.
  const std::string bare = name.compare(0, kPrefix.size(), kPrefix) == 0
                               ? name.substr(kPrefix.size())
                               : name;
  const auto it = codes.find(bare);
  return it != codes.end() ? it->second : ERR_FAILED;
}

}  // namespace vesk
