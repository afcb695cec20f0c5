#ifndef BASE_DEPLOYMENT_SETTINGS_H_
#define BASE_DEPLOYMENT_SETTINGS_H_

#include <string>
#include <vector>

namespace base {
namespace files {

// The settings of one installation, section "deployment" of deployment.ini beside the executable.
// A missing file or key gives the default: the shipped address for addresses, empty text for the
// secrets (OAuth client id and secret, archive password, database key). Secrets are never logged.
class DeploymentSettings {
 public:
  // Reads the file at `path` once.
  explicit DeploymentSettings(const std::string& path);

  // The settings of this process, read on first use from deployment.ini beside /proc/self/exe.
  static const DeploymentSettings& instance();

  // A key and the default it falls back to (empty for the secrets).
  struct Fallback {
    std::string key;
    std::string value;
  };

  // The file's path, and whether it could be read.
  const std::string& path() const { return path_; }
  bool fileRead() const { return fileRead_; }
  // The keys a file that could be read does not hold (empty, damaged or cut short), in the order
  // of the accessors below.
  const std::vector<Fallback>& missingKeys() const { return missingKeys_; }

  // Defaults: "https://portal.example.org/", "https://home.portal.example.org/",
  // "https://portal.example.org/callback".
  const std::string& portalStartUrl() const { return portalStartUrl_; }
  const std::string& portalHomeUrl() const { return portalHomeUrl_; }
  const std::string& portalCallbackUrl() const { return portalCallbackUrl_; }
  // Defaults: "https://passport.example.org/oauth2/authorize", "https://passport.example.org".
  const std::string& passportAuthorizeUrl() const { return passportAuthorizeUrl_; }
  const std::string& passportBaseUrl() const { return passportBaseUrl_; }
  // Default: "https://permission.example.org".
  const std::string& permissionServiceUrl() const { return permissionServiceUrl_; }
  // Host names. Defaults: "nav.portal.example.org", "www.baidu.com".
  const std::string& navigationServiceHost() const { return navigationServiceHost_; }
  // The search engine of typed text, asked at https://<host>/s?ie=UTF-8&wd=<text>.
  const std::string& webSearchHost() const { return webSearchHost_; }
  // Secrets, empty when not configured.
  const std::string& oauthClientId() const { return oauthClientId_; }
  const std::string& oauthClientSecret() const { return oauthClientSecret_; }
  const std::string& archivePassword() const { return archivePassword_; }
  const std::string& databaseKey() const { return databaseKey_; }

 private:
  std::string path_;
  bool fileRead_ = false;
  std::vector<Fallback> missingKeys_;
  std::string portalStartUrl_;
  std::string portalHomeUrl_;
  std::string portalCallbackUrl_;
  std::string passportAuthorizeUrl_;
  std::string passportBaseUrl_;
  std::string permissionServiceUrl_;
  std::string navigationServiceHost_;
  std::string webSearchHost_;
  std::string oauthClientId_;
  std::string oauthClientSecret_;
  std::string archivePassword_;
  std::string databaseKey_;
};

}  // namespace files
}  // namespace base

#endif  // BASE_DEPLOYMENT_SETTINGS_H_
