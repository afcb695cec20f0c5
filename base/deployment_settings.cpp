#include "base/deployment_settings.h"

#include <unistd.h>

#include "base/ini_file.h"

namespace base {
namespace files {

namespace {

constexpr char kSection[] = "deployment";
constexpr char kFileName[] = "deployment.ini";

// The directory of the running executable, with a trailing "/"; empty when it cannot be found.
std::string executableDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size())
    return std::string();
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

DeploymentSettings::DeploymentSettings(const std::string& path) : path_(path) {
  IniFile file;
  fileRead_ = file.Load(path) == IniFile::kOk;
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
      {"web_search_host", "www.bing.com", &DeploymentSettings::webSearchHost_},
      {"oauth_client_id", "", &DeploymentSettings::oauthClientId_},
      {"oauth_client_secret", "", &DeploymentSettings::oauthClientSecret_},
      {"archive_password", "", &DeploymentSettings::archivePassword_},
      {"database_key", "", &DeploymentSettings::databaseKey_},
  };
  for (const auto& entry : entries)
    file.GetStringValueOrDefault(kSection, entry.key, &(this->*entry.member), entry.fallback);
}

const DeploymentSettings& DeploymentSettings::instance() {
  static const DeploymentSettings settings(executableDirectory() + kFileName);
  return settings;
}

}  // namespace files
}  // namespace base
