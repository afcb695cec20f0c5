#ifndef PLATFORM_VALUES_NET_ERROR_NAMES_H_
#define PLATFORM_VALUES_NET_ERROR_NAMES_H_

#include <string>

#include "platform/cef_types.h"

namespace vesk {

// The code of an engine error name such as "ERR_CONNECTION_REFUSED" (a "net::" prefix is
// allowed); ERR_FAILED for a name the engine does not define.
cef_errorcode_t errorCodeFromName(const std::string& name);

}  // namespace vesk

#endif  // PLATFORM_VALUES_NET_ERROR_NAMES_H_
