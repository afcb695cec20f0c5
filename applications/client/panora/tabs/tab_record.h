#ifndef APPLICATIONS_CLIENT_PANORA_TABS_TAB_RECORD_H_
#define APPLICATIONS_CLIENT_PANORA_TABS_TAB_RECORD_H_

#include <QPointer>
#include <QWindow>

#include <cstdint>

#include "applications/client/panora/browser_info.h"

// What a window keeps of one of its tabs: the page, and what the window shows of it when the tab
// comes forward.
struct TabRecord {
  TabRecord() = default;
  TabRecord(const TabRecord&) = delete;
  TabRecord& operator=(const TabRecord&) = delete;
  // The page area may have taken the adopted window with it already.
  ~TabRecord() { delete adoptedWindow.data(); }

  // What travels with the page when it moves to another window.
  BrowserInfo page;
  // Higher for the tab that came forward later; the most recent one follows a closed current tab.
  uint32_t activation = 0;
  // This window's hold on a page that came from another window; freed with the record, so each
  // move leaves nothing behind.
  QPointer<QWindow> adoptedWindow;
};

#endif  // APPLICATIONS_CLIENT_PANORA_TABS_TAB_RECORD_H_
