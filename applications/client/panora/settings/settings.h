#ifndef APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_H_
#define APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_H_

#include <QObject>
#include <QString>

#include <memory>

class SettingsPrivate;

// The user's config.ini, shared by every window: each window keeps its own Settings, and Qt's
// settings objects on one file share their state within the process.
class Settings : public QObject {
  Q_OBJECT

 public:
  explicit Settings(QObject* parent = nullptr);
  ~Settings() override;

  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The setters write config.ini at once. False, with a warning naming the file and the reason,
  // when it could not be written; the value then holds only until the program ends.
  QString GetHomePage() const;
  bool SetHomePage(const QString& homePage);
  // Whether `homePage` is an address the user can go to from Home: an http or https one (with or
  // without its scheme, as typed) or a built-in page. A script address would run in whatever
  // page Home is pressed on, a built-in one too.
  static bool AcceptsHomePage(const QString& homePage);
  QString GetTheme() const;
  bool SetTheme(const QString& theme);
  QString GetLanguage() const;
  bool SetLanguage(const QString& language);
  double GetZoomLevel() const;
  bool SetZoomLevel(double zoomLevel);

  // Installs the current theme's style sheet for the whole application.
  void InitStyle();

 private:
  std::unique_ptr<SettingsPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_H_
