#ifndef APPLICATIONS_CLIENT_PANORA_SETTINGS_THEME_SWITCHER_H_
#define APPLICATIONS_CLIENT_PANORA_SETTINGS_THEME_SWITCHER_H_

class BrowserContext;
class QWidget;
class Settings;
class TabController;

// The theme button of a window: swaps light and dark in the user's settings, restyles the
// application, and tells the navigation service's pages in this window's tabs. A theme that could
// not be saved still applies until the program ends, and a short note below `button` says so.
class ThemeSwitcher {
 public:
  ThemeSwitcher(BrowserContext* context, Settings* settings, const TabController* tabs,
                QWidget* button);

  void switchTheme();

 private:
  BrowserContext* context_;
  Settings* settings_;
  const TabController* tabs_;
  QWidget* button_;
};

#endif  // APPLICATIONS_CLIENT_PANORA_SETTINGS_THEME_SWITCHER_H_
