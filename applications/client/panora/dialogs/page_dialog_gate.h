#ifndef APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOG_GATE_H_
#define APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOG_GATE_H_

#include <map>

// Decides whether a page may put a question to the user now. A page (all its frames together)
// has one dialog open at most; from its second dialog on the user is offered to stop it asking,
// and once stopped it asks in vain. Everything is forgotten when the page holds a new document.
class PageDialogGate {
 public:
  enum class Verdict {
    kShow,
    // Show, offering the user to stop the page asking.
    kShowOfferingStop,
    // Its dialog is still open: refused as cancelled.
    kBusy,
    // The user stopped it asking: refused without a dialog.
    kStopped,
  };

  // A Show verdict counts the dialog as open until `closed`.
  Verdict ask(int browserId);
  void closed(int browserId);
  // The user chose to hear no more from the page.
  void stop(int browserId);
  // The page holds a new document, or is gone.
  void forget(int browserId);

 private:
  struct Page {
    bool open = false;
    bool stopped = false;
    int shown = 0;
  };

  std::map<int, Page> pages_;
};

#endif  // APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOG_GATE_H_
