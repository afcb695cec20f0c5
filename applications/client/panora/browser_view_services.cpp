/*
 * Gives the browser window its host-facing services: a save-path dialog, opening a file or its
 * folder, the settings page's JSON and its edits, and window sizing by state. Every settings call
 * goes through d->settings and yields an empty string or false when that is absent.
 */
#include "applications/client/panora/browser_view_impl.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <json/json.h>

#include <cstdio>
#include <cstdlib>

#include "applications/client/panora/browser_view_impl_private.h"
#include "applications/client/panora/translator.h"
#include "platform/cef_process.h"

using namespace browser_view_impl;

QString sanitizeFilename(QString name) {
  static const QRegularExpression forbidden(R"([\\/:*?"<>|])");
  return name.replace(forbidden, QStringLiteral("_"));
}

// Builds an object with homepage.home_page, language.items (key/value pairs in a fixed order),
// language.selected and theme; the selected language is written as given, even when no item has
// that key.
std::string settingsItemsJson(const QString& homePage, const QString& language,
                              const QString& theme) {
  Json::Value items;
  items["homepage"]["home_page"] = homePage.toStdString();
  const char* const languages[][2] = {
      {"zh-CN", "中文简体"}, {"zh-TW", "中文繁體"}, {"en-US", "English"}};
  for (const auto& entry : languages) {
    Json::Value item;
    item["key"] = entry[0];
    item["value"] = entry[1];
    items["language"]["items"].append(item);
  }
  items["language"]["selected"] = language.toStdString();
  items["theme"] = theme.toStdString();

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  builder["emitUTF8"] = true;
  // The builder opens nested objects and arrays on a line of their own; the settings page gets
  // them after the member name, as the styled writer lays them out. Text values hold no raw line
  // breaks (they are escaped), so only layout matches.
  static const QRegularExpression openerOnOwnLine(QStringLiteral(" : \n *([\\[{])"));
  QString text = QString::fromStdString(Json::writeString(builder, items));
  text.replace(openerOnOwnLine, QStringLiteral(" : \\1"));
  return text.toStdString() + "\n";
}

// ---- Window services ----

void BrowserViewImpl::LoadUrl(std::wstring url) { d->tabs->load(url); }

// Aborts the process unless called on the engine's UI thread. Proposes the sanitized name in the
// download folder; a cancelled dialog gives an empty string.
std::wstring BrowserViewImpl::GetSaveFilePath(std::wstring suggestedName) {
  if (!CefCurrentlyOn(TID_UI)) {
    std::fputs("Check failed: CefCurrentlyOn(TID_UI). ", stderr);
    std::abort();
  }
  const QString name = sanitizeFilename(QString::fromStdWString(suggestedName));
  const QString proposed =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name);
  const QString chosen = QFileDialog::getSaveFileName(
      this, Translator::getInstance()->Translate("BROWSER_VIEW_SAVE_DIALOG_TITLE"), proposed,
      QString());
  return QDir::toNativeSeparators(chosen).toStdWString();
}

// Opens the folder that holds the path, not the file itself.
void BrowserViewImpl::OpenFilePath(std::wstring path) {
  const QString folder = QFileInfo(QString::fromStdWString(path)).absoluteDir().absolutePath();
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void BrowserViewImpl::OpenFile(std::wstring path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdWString(path)));
}

std::string BrowserViewImpl::GetThemeName() {
  return d->settings ? d->settings->GetTheme().toStdString() : std::string();
}

std::string BrowserViewImpl::GetSettingsItems() {
  if (!d->settings) return std::string();
  return settingsItemsJson(d->settings->GetHomePage(), d->settings->GetLanguage(),
                           d->settings->GetTheme());
}

// Only homepage and language can be set here; any other name, theme included, gives false.
bool BrowserViewImpl::SetSettingsItem(std::string name, std::string value) {
  if (!d->settings) return false;
  if (name == "homepage") return d->settings->SetHomePage(fromUtf8(value));
  if (name == "language") return d->settings->SetLanguage(fromUtf8(value));
  return false;
}

// States 1 and 2 hide the tabs and toolbar in a centred 400-wide box, 250 or 400 high; on
// 1920x1080, state 1 lands at (760, 415). Other states fill the middle three quarters: (240, 135),
// 1440x810.
void BrowserViewImpl::SetWindowState(int state) {
  const QRect desktop = QApplication::desktop()->geometry();
  const int w = desktop.width();
  const int h = desktop.height();
  if (state == 1 || state == 2) {
    d->tabBar->hide();
    d->newTabButton->hide();
    d->toolBar->hide();
    const int height = state == 1 ? 250 : 400;
    setGeometry((w - 400) / 2, (h - height) / 2, 400, height);
    return;
  }
  d->titleBar->show();
  d->tabBar->show();
  d->newTabButton->show();
  d->toolBar->show();
  setGeometry(w / 8, h / 8, (3 * w) / 4, (3 * h) / 4);
}
