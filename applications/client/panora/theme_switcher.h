#ifndef APPLICATIONS_CLIENT_PANORA_THEME_SWITCHER_H_
#define APPLICATIONS_CLIENT_PANORA_THEME_SWITCHER_H_

class BrowserContext;
class Settings;
class TabController;

// The theme button of a window: swaps light and dark in the user's settings, restyles the
// application, and tells the navigation service's pages in this window's tabs.
class ThemeSwitcher {
 public:
  ThemeSwitcher(BrowserContext* context, Settings* settings, const TabController* tabs);

  void switchTheme();

 private:
  BrowserContext* context_;
  Settings* settings_;
  const TabController* tabs_;
};

#endif  // APPLICATIONS_CLIENT_PANORA_THEME_SWITCHER_H_
