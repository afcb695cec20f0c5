/*
 * Writes start-up warnings to standard error for the deployment settings file and the built-in
 * pages' archive. A missing file is told apart from one that is present but unusable only by
 * checking whether it exists. ReportDeployment gathers all missing keys into one line, and
 * ReportArchive stays silent when mapping succeeded.
 */
#include "applications/client/client/startup/startup_notice.h"

#include <unistd.h>

#include <iostream>

#include "base/deployment_settings.h"

namespace startup_notice {
namespace {

// "is missing", or "cannot be read" for a file that is there: unreadable, damaged, or not
// matching its password.
const char* state(const std::string& path) {
  return access(path.c_str(), F_OK) == 0 ? "cannot be read" : "is missing";
}

}  // namespace

void ReportDeployment(const base::files::DeploymentSettings& deployment) {
  if (!deployment.fileRead()) {
    std::cerr << deployment.path() << " " << state(deployment.path())
              << ": the shipped portal addresses are used, and without its archive password and "
                 "database key the built-in pages, the load-error page and the GM site list will "
                 "not work.\n";
    return;
  }
  const auto& missing = deployment.missingKeys();
  if (missing.empty()) return;
  std::string keys;
  std::string fallbacks;
  std::string emptySecrets;
  std::string consequences;
  const auto append = [](std::string& list, const std::string& item) {
    list += (list.empty() ? "" : ", ") + item;
  };
  // A key with a non-empty fallback is listed with that value. A key without one is counted as a
  // missing secret and mapped to what stops working.
  for (const auto& fallback : missing) {
    append(keys, fallback.key);
    if (!fallback.value.empty()) {
      append(fallbacks, fallback.key + " falls back to " + fallback.value);
      continue;
    }
    append(emptySecrets, fallback.key);
    // Any other key without a fallback is taken as a sign-in setting. The find keeps that
    // consequence from being listed twice when several such keys are missing.
    if (fallback.key == "archive_password")
      append(consequences, "the built-in pages and the load-error page will not work");
    else if (fallback.key == "database_key")
      append(consequences, "the GM site list will not work");
    else if (consequences.find("sign-in") == std::string::npos)
      append(consequences, "the portal sign-in requests will fail");
  }
  // With missing keys A (fallback "x") and database_key, the line reads "<path> lacks A,
  // database_key: A falls back to x; without database_key, the GM site list will not work."
  std::cerr << deployment.path() << " lacks " << keys << ": ";
  if (!fallbacks.empty())
    std::cerr << fallbacks << (emptySecrets.empty() ? "" : "; ");
  if (!emptySecrets.empty())
    std::cerr << "without " << emptySecrets << ", " << consequences;
  std::cerr << ".\n";
}

void ReportArchive(const std::string& path, bool mapped, bool passwordKnown) {
  if (mapped) return;
  // Without a password the archive cannot open, and the deployment settings are at fault.
  if (!passwordKnown && access(path.c_str(), F_OK) == 0) {
    std::cerr << path << " cannot be opened without the archive password of deployment.ini: the "
                         "settings and downloads pages and the load-error page will not work.\n";
    return;
  }
  std::cerr << path << " " << state(path)
            << ": the settings and downloads pages and the load-error page will not work.\n";
}

}  // namespace startup_notice
