/*
 * Keeps one process-wide table of translated strings, loaded from a JSON resource picked by
 * language code. Lookups read that table and yield an empty string for anything missing or not
 * text.
 */
#include "applications/client/panora/translator.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <json/json.h>

#include <string>

class TranslatorPrivate {
 public:
  Json::Value table;
};

Translator* Translator::getInstance() {
  static Translator instance;
  return &instance;
}

Translator::Translator() : d(std::make_unique<TranslatorPrivate>()) {}

Translator::~Translator() = default;

void Translator::SetLanguage(const QString& code) {
  // Code "en" reads the Qt resource :/resources/locales/en.
  loadTranslations(QStringLiteral(":/resources/locales/") + code);
}

QString Translator::Translate(const QString& key) const {
  // Only an object has members; asking anything else for one would throw.
  if (!d->table.isObject())
    return QString();
  const std::string name = key.toStdString();
  // find takes the key as a byte range and yields null when the member is absent.
  const Json::Value* text = d->table.find(name.data(), name.data() + name.size());
  if (!text || !text->isString())
    return QString();
  return QString::fromStdString(text->asString());
}

void Translator::loadTranslations(const QString& path) {
  QString text;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // When the file cannot be opened the text stays empty and still goes to the parser; the table
    // changes only if parsing succeeds.
    text = stream.readAll();
  } else {
    qDebug() << "Unable to open the resource file:" << path;
  }

  const std::string utf8 = text.toStdString();
  Json::CharReaderBuilder builder;
  // Lets the locale file carry comments.
  builder["allowComments"] = true;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Parse aside so that a broken file cannot leave half a table behind.
  Json::Value parsed;
  std::string errors;
  if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &parsed, &errors)) {
    qDebug() << "parse json string error frome the resource file:" << path;
    return;
  }
  d->table.swap(parsed);
}
