#ifndef PLATFORM_QTWEBENGINE_PAGES_FRAME_KEY_H_
#define PLATFORM_QTWEBENGINE_PAGES_FRAME_KEY_H_

#include <QString>

namespace vesk {

// Names one document of one page on the page side: the page's token (fixed for the page's
// life) and the token the document drew for itself when it was created.
struct FrameKey {
  QString page;
  QString frame;

  bool operator==(const FrameKey& other) const {
    return page == other.page && frame == other.frame;
  }
  bool operator<(const FrameKey& other) const {
    return page != other.page ? page < other.page : frame < other.frame;
  }
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_FRAME_KEY_H_
