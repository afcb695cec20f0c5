#ifndef PLATFORM_CEF_BASE_TIME_H_
#define PLATFORM_CEF_BASE_TIME_H_

#include <cstdint>

// A point in time: microseconds since 1601-01-01 00:00:00 UTC; 0 means not set.
struct CefBaseTime {
  int64_t val = 0;
};

#endif  // PLATFORM_CEF_BASE_TIME_H_
