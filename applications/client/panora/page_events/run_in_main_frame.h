#ifndef APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_RUN_IN_MAIN_FRAME_H_
#define APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_RUN_IN_MAIN_FRAME_H_

#include <QString>

class BrowserContext;

// Runs the script in the page's main frame, under the frame's address; nothing when the page or
// its frame is gone.
void runInMainFrame(BrowserContext* context, int browserId, const QString& script);

#endif  // APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_RUN_IN_MAIN_FRAME_H_
