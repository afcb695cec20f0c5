#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_NAVIGATE_FILTER_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_NAVIGATE_FILTER_H_

#include <functional>
#include <string>

// The navigation filter for the host framework: true (block) for any address that holds the
// portal's sign-in callback with an authorisation code, `portalStartUrl` + "callback?code=",
// anywhere in it, compared case-sensitively. The window then takes the user to the portal's home.
std::function<bool(std::wstring)> navigateFilter(const std::wstring& portalStartUrl);

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_NAVIGATE_FILTER_H_
