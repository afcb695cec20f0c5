/*
 * Keeps the program's texts for the page's context menu in one process-wide map, set by
 * SetPageMenuTexts, and copies them onto a page's engine actions when labelPageMenu is called. The
 * table ties each menu entry to the engine action that carries its label. An entry with no text
 * keeps the engine's own label. Texts set after a page was labelled reach only pages labelled
 * later.
 */
#include "platform/qtwebengine/pages/page_menu_labels.h"

#include <QAction>
#include <QString>
#include <QWebEnginePage>

#include "platform/page_menu_texts.h"

namespace vesk {
namespace {

// One row of the table: a program-side entry and the engine action that shows its text.
struct EntryAction {
  PageMenuEntry entry;
  QWebEnginePage::WebAction action;
};

// The engine's action behind each entry of its standard context menu.
constexpr EntryAction kEntryActions[] = {
    {PageMenuEntry::kBack, QWebEnginePage::Back},
    {PageMenuEntry::kForward, QWebEnginePage::Forward},
    {PageMenuEntry::kReload, QWebEnginePage::Reload},
    {PageMenuEntry::kUndo, QWebEnginePage::Undo},
    {PageMenuEntry::kRedo, QWebEnginePage::Redo},
    {PageMenuEntry::kCut, QWebEnginePage::Cut},
    {PageMenuEntry::kCopy, QWebEnginePage::Copy},
    {PageMenuEntry::kPaste, QWebEnginePage::Paste},
    {PageMenuEntry::kPasteAndMatchStyle, QWebEnginePage::PasteAndMatchStyle},
    {PageMenuEntry::kSelectAll, QWebEnginePage::SelectAll},
    {PageMenuEntry::kOpenLinkInNewTab, QWebEnginePage::OpenLinkInNewTab},
    {PageMenuEntry::kOpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewWindow},
    {PageMenuEntry::kCopyLinkAddress, QWebEnginePage::CopyLinkToClipboard},
    {PageMenuEntry::kSaveLink, QWebEnginePage::DownloadLinkToDisk},
    {PageMenuEntry::kCopyImage, QWebEnginePage::CopyImageToClipboard},
    {PageMenuEntry::kCopyImageAddress, QWebEnginePage::CopyImageUrlToClipboard},
    {PageMenuEntry::kSaveImage, QWebEnginePage::DownloadImageToDisk},
    {PageMenuEntry::kCopyMediaAddress, QWebEnginePage::CopyMediaUrlToClipboard},
    {PageMenuEntry::kShowMediaControls, QWebEnginePage::ToggleMediaControls},
    {PageMenuEntry::kSaveMedia, QWebEnginePage::DownloadMediaToDisk},
    {PageMenuEntry::kInspect, QWebEnginePage::InspectElement},
    {PageMenuEntry::kExitFullScreen, QWebEnginePage::ExitFullScreen},
    {PageMenuEntry::kSavePage, QWebEnginePage::SavePage},
    {PageMenuEntry::kViewSource, QWebEnginePage::ViewSource},
};

// A function-local static, so the map exists on first use whatever order other statics start in.
std::map<PageMenuEntry, std::wstring>& programTexts() {
  static std::map<PageMenuEntry, std::wstring> texts;
  return texts;
}

}  // namespace

void SetPageMenuTexts(const std::map<PageMenuEntry, std::wstring>& texts) {
  // Replaces the whole map: an entry missing from `texts` loses any text set before.
  programTexts() = texts;
}

void labelPageMenu(QWebEnginePage& page) {
  const std::map<PageMenuEntry, std::wstring>& texts = programTexts();
  // Walks the table, not the map, so a text for an entry with no engine action is ignored.
  for (const EntryAction& pair : kEntryActions) {
    const auto text = texts.find(pair.entry);
    if (text != texts.end()) page.action(pair.action)->setText(QString::fromStdWString(text->second));
  }
}

}  // namespace vesk
