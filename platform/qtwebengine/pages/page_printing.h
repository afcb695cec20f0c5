#ifndef PLATFORM_QTWEBENGINE_PAGES_PAGE_PRINTING_H_
#define PLATFORM_QTWEBENGINE_PAGES_PAGE_PRINTING_H_

class QWebEnginePage;
class QWidget;

namespace vesk {

// Asks the user for a printer with the print dialog and prints the page there.
void printPage(QWebEnginePage* page, QWidget* dialogParent);

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_PAGE_PRINTING_H_
