#include "applications/client/panora/settings/settings_items_json.h"

#include <QRegularExpression>

#include <json/json.h>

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
