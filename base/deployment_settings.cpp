/*
 * Loads one installation's settings into a DeploymentSettings. The constructor reads an IniFile
 * once and fills each string member from the "deployment" section through a table of member
 * pointers, with a per-key fallback. It also records which keys a readable file lacks. instance()
 * builds one shared object on its first call.
 */
#include "base/deployment_settings.h"

#include "base/file_util.h"
#include "base/ini_file.h"

namespace base {
namespace files {

namespace {

constexpr char kSection[] = "deployment";
constexpr char kFileName[] = "deployment.ini";

}  // namespace

DeploymentSettings::DeploymentSettings(const std::string& path) : path_(path) {
  IniFile file;
  fileRead_ = file.Load(path) == IniFile::kOk;
  // Each row pairs a key with its fallback and the member it fills, so one loop serves every
  // setting.
  const struct {
    const char* key;
    const char* fallback;
    std::string DeploymentSettings::*member;
  } entries[] = {
      {"portal_start_url", "https://portal.example.org/", &DeploymentSettings::portalStartUrl_},
      {"portal_home_url", "https://home.portal.example.org/", &DeploymentSettings::portalHomeUrl_},
      {"portal_callback_url", "https://portal.example.org/callback",
       &DeploymentSettings::portalCallbackUrl_},
      {"passport_authorize_url", "https://passport.example.org/oauth2/authorize",
       &DeploymentSettings::passportAuthorizeUrl_},
      {"passport_base_url", "https://passport.example.org", &DeploymentSettings::passportBaseUrl_},
      {"permission_service_url", "https://permission.example.org",
       &DeploymentSettings::permissionServiceUrl_},
      {"navigation_service_host", "nav.portal.example.org",
       &DeploymentSettings::navigationServiceHost_},
      {"web_search_host", "www.baidu.com", &DeploymentSettings::webSearchHost_},
      {"oauth_client_id", "", &DeploymentSettings::oauthClientId_},
      {"oauth_client_secret", "", &DeploymentSettings::oauthClientSecret_},
      {"archive_password", "", &DeploymentSettings::archivePassword_},
      {"database_key", "", &DeploymentSettings::databaseKey_},
  };
  for (const auto& entry : entries) {
    // When Load failed the file holds no sections, so every lookup fails and each member takes its
    // fallback.
    file.GetStringValueOrDefault(kSection, entry.key, &(this->*entry.member), entry.fallback);
    // Only a file that was read reports missing keys, so an absent file leaves the list empty.
    if (fileRead_ && !file.HasKey(kSection, entry.key))
      missingKeys_.push_back({entry.key, entry.fallback});
  }
}

const DeploymentSettings& DeploymentSettings::instance() {
  // A function-local static is built once, thread-safely, on the first call; later calls never
  // reread the file.
  static const DeploymentSettings settings(utils::PathBesideExecutable(kFileName));
  return settings;
}

}  // namespace files
}  // namespace base
