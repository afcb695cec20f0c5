/*
 * Flips the saved theme between light and dark and restyles the application. It then runs a script
 * in each of this window's tabs whose recorded address begins with the navigation service's admin
 * page, so those pages switch too.
 */
#include "applications/client/panora/theme_switcher.h"

#include <QString>

#include <string>

#include "applications/client/panora/run_in_main_frame.h"
#include "applications/client/panora/settings.h"
#include "applications/client/panora/tab_controller.h"
#include "applications/client/panora/tab_record.h"
#include "base/deployment_settings.h"

namespace {

// The theme name fills %1; a page that defines no toggleTheme function is left as it is.
const char kThemeScript[] = "(function(){ if(window.toggleTheme)window.toggleTheme('%1');})();";

}  // namespace

ThemeSwitcher::ThemeSwitcher(BrowserContext* context, Settings* settings,
                             const TabController* tabs)
    : context_(context), settings_(settings), tabs_(tabs) {}

void ThemeSwitcher::switchTheme() {
  // "light" becomes "dark"; any other value, including an unset one, becomes "light".
  const QString theme = settings_->GetTheme() == QLatin1String("light") ? QStringLiteral("dark")
                                                                        : QStringLiteral("light");
  settings_->SetTheme(theme);
  settings_->InitStyle();
  const QString script = QString::fromUtf8(kThemeScript).arg(theme);
  const std::wstring navigation =
      (QStringLiteral("http://") +
       QString::fromStdString(base::files::DeploymentSettings::instance().navigationServiceHost()) +
       QStringLiteral("/admin/navigation"))
          .toStdWString();
  for (const TabRecord* tab : tabs_->records()) {
    const std::wstring& url = tab->page.url;
    // compare returns 0 only when the address begins with the whole prefix, so an address shorter
    // than it never matches.
    if (!url.empty() && url.compare(0, navigation.size(), navigation) == 0)
      runInMainFrame(context_, tab->page.browserId, script);
  }
}
