#ifndef PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_CALLBACK_IMPL_H_
#define PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_CALLBACK_IMPL_H_

#include <QPointer>

#include "platform/cef_download_item_callback.h"
#include "platform/ref_counted_object.h"

class QWebEngineDownloadItem;

namespace vesk {

// Acts on the engine's download for as long as it exists; afterwards every call does nothing.
class DownloadItemCallbackImpl : public RefCountedObject<CefDownloadItemCallback> {
 public:
  explicit DownloadItemCallbackImpl(QWebEngineDownloadItem* item);

  void Cancel() override;
  void Pause() override;
  void Resume() override;

 private:
  QPointer<QWebEngineDownloadItem> item_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_CALLBACK_IMPL_H_
