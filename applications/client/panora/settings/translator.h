#ifndef APPLICATIONS_CLIENT_PANORA_SETTINGS_TRANSLATOR_H_
#define APPLICATIONS_CLIENT_PANORA_SETTINGS_TRANSLATOR_H_

#include <QString>

#include <memory>

class TranslatorPrivate;

// The texts of one language, shared by the whole process. A key without a text gives empty
// text: there is no fallback to another language or to the key itself.
class Translator {
 public:
  static Translator* getInstance();

  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Loads the built-in language file of that code ("zh-CN", "zh-TW", "en-US") and makes the texts
  // of Qt's own dialogs and of the pages' context menus follow it. A code without a file changes
  // nothing.
  void SetLanguage(const QString& code);
  QString Translate(const QString& key) const;
  // Replaces the table with the file's content; a file that cannot be read or parsed leaves it
  // and gives false.
  bool loadTranslations(const QString& path);

 private:
  Translator();
  ~Translator();

  std::unique_ptr<TranslatorPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_SETTINGS_TRANSLATOR_H_
