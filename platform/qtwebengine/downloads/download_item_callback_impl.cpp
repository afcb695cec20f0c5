/*
 * Forwards cancel, pause and resume to the engine's download item. Each call is guarded by a
 * QPointer check, so a call made after the item is destroyed does nothing.
 */
#include "platform/qtwebengine/downloads/download_item_callback_impl.h"

#include <QWebEngineDownloadItem>

namespace vesk {

DownloadItemCallbackImpl::DownloadItemCallbackImpl(QWebEngineDownloadItem* item) : item_(item) {}

void DownloadItemCallbackImpl::Cancel() {
  if (item_)
    item_->cancel();
}

void DownloadItemCallbackImpl::Pause() {
  if (item_)
    item_->pause();
}

void DownloadItemCallbackImpl::Resume() {
  if (item_)
    item_->resume();
}

}  // namespace vesk
