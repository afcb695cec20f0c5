#ifndef PLATFORM_QTWEBENGINE_DATA_DOCUMENT_RULE_H_
#define PLATFORM_QTWEBENGINE_DATA_DOCUMENT_RULE_H_

#include <QUrl>
#include <QWebEnginePage>

namespace vesk {

// Qt WebEngine lets a page put a "data:" document at the top of a page (a link, a form, a
// script, a new page it opens), where its script runs under an address that names no site. Only
// the user and the program load one there (a typed address, the load-error page), and the
// history and reloads return to one; every other main-frame navigation to "data:" is refused.
bool pageStartedDataDocument(const QUrl& url, QWebEnginePage::NavigationType type,
                             bool isMainFrame);

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DATA_DOCUMENT_RULE_H_
