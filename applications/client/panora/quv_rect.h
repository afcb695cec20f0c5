#ifndef APPLICATIONS_CLIENT_PANORA_QUV_RECT_H_
#define APPLICATIONS_CLIENT_PANORA_QUV_RECT_H_

// A rectangle in global screen coordinates: the frame of a window's tab bar, where a dragged tab
// may be dropped. All zeros for a window without a tab bar.
struct QuvRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

#endif  // APPLICATIONS_CLIENT_PANORA_QUV_RECT_H_
