/*
 * Keeps one process-wide table of interface texts, parsed from a JSON language resource.
 * SetLanguage loads the table first, then switches Qt's own catalogue and hands the page
 * context-menu texts to the platform layer. That order matters because giveToPageMenus reads its
 * texts through Translate, which needs the new table.
 */
#include "applications/client/panora/settings/translator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

#include <json/json.h>

#include <map>
#include <string>

#include "platform/page_menu_texts.h"

namespace {

using vesk::PageMenuEntry;

// Pairs a context-menu entry with the key of its text in the language file.
struct PageMenuKey {
  PageMenuEntry entry;
  const char* key;
};

// The engine ships no Chinese texts for the pages' context menus: the language files give them.
constexpr PageMenuKey kPageMenuKeys[] = {
    {PageMenuEntry::kBack, "PAGE_MENU_BACK"},
    {PageMenuEntry::kForward, "PAGE_MENU_FORWARD"},
    {PageMenuEntry::kReload, "PAGE_MENU_RELOAD"},
    {PageMenuEntry::kUndo, "PAGE_MENU_UNDO"},
    {PageMenuEntry::kRedo, "PAGE_MENU_REDO"},
    {PageMenuEntry::kCut, "PAGE_MENU_CUT"},
    {PageMenuEntry::kCopy, "PAGE_MENU_COPY"},
    {PageMenuEntry::kPaste, "PAGE_MENU_PASTE"},
    {PageMenuEntry::kPasteAndMatchStyle, "PAGE_MENU_PASTE_AND_MATCH_STYLE"},
    {PageMenuEntry::kSelectAll, "PAGE_MENU_SELECT_ALL"},
    {PageMenuEntry::kOpenLinkInNewTab, "PAGE_MENU_OPEN_LINK_IN_NEW_TAB"},
    {PageMenuEntry::kOpenLinkInNewWindow, "PAGE_MENU_OPEN_LINK_IN_NEW_WINDOW"},
    {PageMenuEntry::kCopyLinkAddress, "PAGE_MENU_COPY_LINK_ADDRESS"},
    {PageMenuEntry::kSaveLink, "PAGE_MENU_SAVE_LINK"},
    {PageMenuEntry::kCopyImage, "PAGE_MENU_COPY_IMAGE"},
    {PageMenuEntry::kCopyImageAddress, "PAGE_MENU_COPY_IMAGE_ADDRESS"},
    {PageMenuEntry::kSaveImage, "PAGE_MENU_SAVE_IMAGE"},
    {PageMenuEntry::kCopyMediaAddress, "PAGE_MENU_COPY_MEDIA_ADDRESS"},
    {PageMenuEntry::kShowMediaControls, "PAGE_MENU_SHOW_MEDIA_CONTROLS"},
    {PageMenuEntry::kSaveMedia, "PAGE_MENU_SAVE_MEDIA"},
    {PageMenuEntry::kInspect, "PAGE_MENU_INSPECT"},
    {PageMenuEntry::kExitFullScreen, "PAGE_MENU_EXIT_FULL_SCREEN"},
    {PageMenuEntry::kSavePage, "PAGE_MENU_SAVE_PAGE"},
    {PageMenuEntry::kViewSource, "PAGE_MENU_VIEW_SOURCE"},
};

}  // namespace

class TranslatorPrivate {
 public:
  // Qt's own catalogue of the language ("qtbase_zh_CN"): dialog buttons, the file dialog. None
  // is installed for a language Qt speaks untranslated.
  void followInQt(const QString& code) {
    // Removing first means a switch from "zh-CN" to "en-US" leaves no Chinese Qt texts behind.
    QCoreApplication::removeTranslator(&qtTexts);
    // "zh-CN" becomes "qtbase_zh_CN".
    const QString name = QStringLiteral("qtbase_") + QString(code).replace(QLatin1Char('-'), QLatin1Char('_'));
    if (qtTexts.load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(&qtTexts);
  }

  void giveToPageMenus(const Translator& translator) const {
    std::map<PageMenuEntry, std::wstring> texts;
    for (const PageMenuKey& item : kPageMenuKeys) {
      const QString text = translator.Translate(QString::fromLatin1(item.key));
      // Entries whose key has no text are left out of the map.
      if (!text.isEmpty()) texts[item.entry] = text.toStdWString();
    }
    vesk::SetPageMenuTexts(texts);
  }

  // Null until the first successful load, so Translate gives empty text until then.
  Json::Value table;
  QTranslator qtTexts;
};

// Constructed on first call; C++ makes that first construction thread-safe.
Translator* Translator::getInstance() {
  static Translator instance;
  return &instance;
}

Translator::Translator() : d(std::make_unique<TranslatorPrivate>()) {}

Translator::~Translator() = default;

void Translator::SetLanguage(const QString& code) {
  // A code without a resource gives empty text, which fails to parse, so the Qt catalogue and menu
  // texts stay as they were.
  if (!loadTranslations(QStringLiteral(":/resources/locales/") + code)) return;
  d->followInQt(code);
  d->giveToPageMenus(*this);
}

QString Translator::Translate(const QString& key) const {
  // Only an object has members; asking anything else for one would throw.
  if (!d->table.isObject())
    return QString();
  const std::string name = key.toStdString();
  const Json::Value* text = d->table.find(name.data(), name.data() + name.size());
  // A number or nested object under the key also gives empty text rather than being converted.
  if (!text || !text->isString())
    return QString();
  return QString::fromStdString(text->asString());
}

bool Translator::loadTranslations(const QString& path) {
  QString text;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream stream(&file);
    // Reads the file as UTF-8 whatever the system locale is.
    stream.setCodec("UTF-8");
    text = stream.readAll();
  } else {
    qDebug() << "Unable to open the resource file:" << path;
  }

  const std::string utf8 = text.toStdString();
  Json::CharReaderBuilder builder;
  // Lets language files carry comments.
  builder["allowComments"] = true;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Parse aside so that a broken file cannot leave half a table behind.
  Json::Value parsed;
  std::string errors;
  if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &parsed, &errors)) {
    qDebug() << "parse json string error frome the resource file:" << path;
    return false;
  }
  // The old table is replaced only after the whole file has parsed.
  d->table.swap(parsed);
  return true;
}
