#ifndef APPLICATIONS_CLIENT_PANORA_SIGN_IN_PORTAL_SIGN_IN_H_
#define APPLICATIONS_CLIENT_PANORA_SIGN_IN_PORTAL_SIGN_IN_H_

#include <QString>

#include <string>


namespace base {
namespace files {
class DeploymentSettings;
}  // namespace files
}  // namespace base

// Signing a user in to the portal with the passport's authorisation code. Each request waits in a
// local event loop for at most 2000 ms; results double as status codes: "-5" time-out, empty for a
// failed request or a reply without the member asked for. The overloads without settings use the
// installation's deployment settings.

// The value of the first query key ending in "code" ("code=" up to the next "&"), or empty.
std::wstring extractCodeRegex(const std::wstring& url);

// Exchanges the code at the passport's token endpoint for the user's varkonId.
QString getVarkonId(std::wstring code);
QString getVarkonId(std::wstring code, const base::files::DeploymentSettings& settings);

// The permission text the permission service holds for the user.
QString getPermission(const QString& userName);
QString getPermission(const QString& userName,
                                    const base::files::DeploymentSettings& settings);

// The exchange, then the permission lookup: the permission text, "-1" when no varkonId came back,
// "-5" when a request timed out.
QString signInWithCode(std::wstring code, const base::files::DeploymentSettings& settings);

#endif  // APPLICATIONS_CLIENT_PANORA_SIGN_IN_PORTAL_SIGN_IN_H_
