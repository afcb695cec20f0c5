#ifndef APPLICATIONS_CLIENT_CLIENT_STARTUP_STARTUP_NOTICE_H_
#define APPLICATIONS_CLIENT_CLIENT_STARTUP_STARTUP_NOTICE_H_

#include <string>

namespace base {
namespace files {
class DeploymentSettings;
}
}  // namespace base

// Lines on standard error (where Qt's log goes too) for the files beside the program that a start
// finds missing or unreadable: each names the file and what will not work without it, once per
// start. The program runs on without them.
namespace startup_notice {

// `deployment.ini`: without it the shipped addresses and no secrets; a file that lacks keys (empty,
// damaged, cut short) is named with those keys and what each falls back to.
void ReportDeployment(const base::files::DeploymentSettings& deployment);

// The built-in pages' archive at `path`, after mapping it: `mapped` is the mapping's result,
// `passwordKnown` whether the deployment settings gave an archive password.
void ReportArchive(const std::string& path, bool mapped, bool passwordKnown);

}  // namespace startup_notice

#endif  // APPLICATIONS_CLIENT_CLIENT_STARTUP_STARTUP_NOTICE_H_
