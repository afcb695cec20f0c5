#ifndef PLATFORM_VESK_EXPORT_H_
#define PLATFORM_VESK_EXPORT_H_

// Marks what libvesk offers the program and the window library; everything else stays inside.
#define VESK_EXPORT __attribute__((visibility("default")))

#endif  // PLATFORM_VESK_EXPORT_H_
