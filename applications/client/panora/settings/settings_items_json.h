#ifndef APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_ITEMS_JSON_H_
#define APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_ITEMS_JSON_H_

#include <QString>

#include <string>

// The settings page's view of the user settings: styled JSON text.
std::string settingsItemsJson(const QString& homePage, const QString& language,
                              const QString& theme);

#endif  // APPLICATIONS_CLIENT_PANORA_SETTINGS_SETTINGS_ITEMS_JSON_H_
