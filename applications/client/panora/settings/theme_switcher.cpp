/*
 * Flips the saved theme between light and dark, restyles the whole application, and passes the new
 * theme to the navigation service's pages open in this window's tabs. The theme is saved first,
 * then the style sheet is installed, then the open pages are told, so each step sees the new
 * value.
 */
#include "applications/client/panora/settings/theme_switcher.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QToolTip>
#include <QWidget>

#include <string>

#include "applications/client/panora/page_events/run_in_main_frame.h"
#include "applications/client/panora/settings/settings.h"
#include "applications/client/panora/tabs/tab_controller.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "applications/client/panora/settings/translator.h"
#include "base/deployment_settings.h"

namespace {

// %1 becomes "light" or "dark"; a page that defines no toggleTheme function is left as it is, so
// the script can go to any matching tab.
const char kThemeScript[] = "(function(){ if(window.toggleTheme)window.toggleTheme('%1');})();";
// Long enough to read, short enough not to stand in the way.
constexpr int kNotSavedShownMs = 6000;

}  // namespace

ThemeSwitcher::ThemeSwitcher(BrowserContext* context, Settings* settings,
                             const TabController* tabs, QWidget* button)
    : context_(context), settings_(settings), tabs_(tabs), button_(button) {}

void ThemeSwitcher::switchTheme() {
  // Any theme other than "light" becomes "light", including an empty or unknown stored value.
  const QString theme = settings_->GetTheme() == QLatin1String("light") ? QStringLiteral("dark")
                                                                        : QStringLiteral("light");
  if (!settings_->SetTheme(theme)) {
    const QString note =
        Translator::getInstance()->Translate(QStringLiteral("BROWSER_VIEW_THEME_NOT_SAVED"));
    QToolTip::showText(button_->mapToGlobal(QPoint(0, button_->height())), note, button_, QRect(),
                       kNotSavedShownMs);
  }
  // Runs even when saving failed, so the new theme still applies for the rest of this run.
  settings_->InitStyle();
  const QString script = QString::fromUtf8(kThemeScript).arg(theme);
  const std::wstring navigation =
      (QStringLiteral("http://") +
       QString::fromStdString(base::files::DeploymentSettings::instance().navigationServiceHost()) +
       QStringLiteral("/admin/navigation"))
          .toStdWString();
  // Only tabs whose recorded address begins with the navigation page's http address get the
  // script. This is a plain prefix test, so a query after the path still matches.
  for (const TabRecord* tab : tabs_->records()) {
    const std::wstring& url = tab->page.url;
    if (!url.empty() && url.compare(0, navigation.size(), navigation) == 0)
      runInMainFrame(context_, tab->page.browserId, script);
  }
}
