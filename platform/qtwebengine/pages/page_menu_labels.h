#ifndef PLATFORM_QTWEBENGINE_PAGES_PAGE_MENU_LABELS_H_
#define PLATFORM_QTWEBENGINE_PAGES_PAGE_MENU_LABELS_H_

class QWebEnginePage;

namespace vesk {

// Gives the page's actions, which its standard context menu shows, the program's texts.
void labelPageMenu(QWebEnginePage& page);

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_PAGE_MENU_LABELS_H_
