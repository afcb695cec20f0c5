#ifndef PLATFORM_PAGE_MENU_TEXTS_H_
#define PLATFORM_PAGE_MENU_TEXTS_H_

#include <map>
#include <string>

#include "platform/vesk_export.h"

namespace vesk {

// The entries of a page's own context menu.
enum class PageMenuEntry {
  kBack,
  kForward,
  kReload,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kPasteAndMatchStyle,
  kSelectAll,
  kOpenLinkInNewTab,
  kOpenLinkInNewWindow,
  kCopyLinkAddress,
  kSaveLink,
  kCopyImage,
  kCopyImageAddress,
  kSaveImage,
  kCopyMediaAddress,
  kShowMediaControls,
  kSaveMedia,
  kInspect,
  kExitFullScreen,
  kSavePage,
  kViewSource,
};

// The texts every page's context menu shows from its next opening on, in the program's language.
// An entry without a text keeps the engine's own, which is English.
VESK_EXPORT void SetPageMenuTexts(const std::map<PageMenuEntry, std::wstring>& texts);

}  // namespace vesk

#endif  // PLATFORM_PAGE_MENU_TEXTS_H_
