#include "applications/client/client/startup_notice.h"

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
  if (deployment.fileRead()) return;
  std::cerr << deployment.path() << " " << state(deployment.path())
            << ": the shipped portal addresses are used, and without its archive password and "
               "database key the built-in pages, the load-error page and the GM site list will "
               "not work.\n";
}

void ReportArchive(const std::string& path, bool mapped) {
  if (mapped) return;
  std::cerr << path << " " << state(path)
            << ": the settings and downloads pages and the load-error page will not work.\n";
}

}  // namespace startup_notice
