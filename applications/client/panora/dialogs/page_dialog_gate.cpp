/*
 * Keeps each page's dialog state in a map keyed by browser id: ask creates and counts an entry,
 * closed and stop change only an existing one, and forget drops it.
 */
#include "applications/client/panora/dialogs/page_dialog_gate.h"

PageDialogGate::Verdict PageDialogGate::ask(int browserId) {
  Page& page = pages_[browserId];
  if (page.stopped) return Verdict::kStopped;
  if (page.open) return Verdict::kBusy;
  page.open = true;
  // The first ask gives shown 1 and kShow; the second gives 2 and the stop offer.
  return ++page.shown > 1 ? Verdict::kShowOfferingStop : Verdict::kShow;
}

void PageDialogGate::closed(int browserId) {
  auto found = pages_.find(browserId);
  if (found != pages_.end()) found->second.open = false;
}

void PageDialogGate::stop(int browserId) {
  auto found = pages_.find(browserId);
  if (found != pages_.end()) found->second.stopped = true;
}

void PageDialogGate::forget(int browserId) { pages_.erase(browserId); }
