/*
 * Position and size of a rectangle; every field starts at zero.
 */
#ifndef PLATFORM_CEF_RECT_H_
#define PLATFORM_CEF_RECT_H_

struct CefRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

#endif  // PLATFORM_CEF_RECT_H_
