#ifndef APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_SANITIZE_FILENAME_H_
#define APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_SANITIZE_FILENAME_H_

#include <QString>

// A suggested download name with "_" in place of the characters no file name may hold and of
// those that change how the rest reads: control characters (newlines), format characters (the
// bidirectional controls that show "invoice\u202Etxt.exe" as "invoiceexe.txt"), line and
// paragraph separators and noncharacters.
QString sanitizeFilename(const QString& name);

#endif  // APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_SANITIZE_FILENAME_H_
