#ifndef PLATFORM_QTWEBENGINE_PAGES_DATA_DOCUMENT_RULE_H_
#define PLATFORM_QTWEBENGINE_PAGES_DATA_DOCUMENT_RULE_H_

#include <QUrl>
#include <QWebEnginePage>

namespace vesk {

// Qt WebEngine lets a page put a document of its own writing at the top of a page (a link, a
// form, a script, a new page it opens): a "data:" one, whose script runs under an address that
// names no site, or a "filesystem:" one, a file the page wrote under an address that reads like
// a served file's. Only the user and the program load one there (a typed address, the
// load-error page), and the history and reloads return to one; every other main-frame
// navigation to either is refused.
bool pageStartedOwnDocument(const QUrl& url, QWebEnginePage::NavigationType type,
                            bool isMainFrame);

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_DATA_DOCUMENT_RULE_H_
