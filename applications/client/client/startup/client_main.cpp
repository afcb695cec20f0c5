#include "applications/client/client/startup/client_main.h"

#include <memory>
#include <string>
#include <utility>

#include "applications/client/client/startup/engine_startup.h"
#include "applications/client/client/site_list/gmssl_tool.h"
#include "applications/client/client/context/navigate_filter.h"
#include "applications/client/client/startup/profile_lock.h"
#include "applications/client/client/startup/second_start.h"
#include "applications/client/client/startup/startup_notice.h"
#include "applications/client/client/page_calls/v8_handler_ex.h"
#include "applications/client/panora/panora.h"
#include "base/deployment_settings.h"
#include "base/file_util.h"
#include "base/str_util.h"
#include "platform/application_arguments.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_settings.h"
#include "platform/quv_util.h"
#include "platform/vesk.h"

int RunClient(int argc, char** argv, BrowserContextImpl::ViewFactory createView) {
  // Every process gets the page side's hooks, the engine's helpers included.
  vesk::QuvUtil::SetInjectV8Extention(JSInjecttion);
  vesk::QuvUtil::SetReleaseV8Extention(JSInjectRelease);
  CefRefPtr<CefApp> application;
  vesk::InitCefApp(application, argc, argv);
  const CefMainArgs mainArgs(argc, argv);
  const int helperExitCode = CefExecuteProcess(mainArgs, application, nullptr);
  if (helperExitCode >= 0)
    return helperExitCode;

  // Before anything of the profile is read or cleaned up: one running copy per profile.
  const ProfileLock profile(base::utils::ConfigFilePath());
  if (profile.claim() != ProfileLock::Claim::kOwned)
    return second_start::Run(profile);

  // The engine reads its switches from the application object's arguments, so the settings and
  // switches come first.
  const std::string language = engine_startup::ReadLanguage();
  const CefSettings settings = engine_startup::MakeSettings(language);
  const auto& deployment = base::files::DeploymentSettings::instance();
  startup_notice::ReportDeployment(deployment);
  const std::wstring portalStartUrl = base::utils::UTF8ToWString(deployment.portalStartUrl());
  engine_startup::ConfigureFramework(language, navigateFilter(portalStartUrl));
  // The application object is never destroyed and keeps referring to its arguments.
  auto* arguments = new vesk::ApplicationArguments(mainArgs, settings);
  AppInit(arguments->argc(), arguments->argv());
  StartMessageLoop();
  // The engine has said why on standard error.
  if (!CefInitialize(mainArgs, settings, application, nullptr)) {
    StopMessageLoop();
    return 1;
  }

  gmssl_tool::SetDatabaseKey(deployment.databaseKey());
  auto context = std::make_unique<BrowserContextImpl>(std::move(createView));
  context->AddNewView(portalStartUrl);
  // Unlocked, the socket could be a running copy's.
  LaterStartServer* laterStarts =
      profile.holdsSettingsFolder()
          ? ServeLaterStarts(context.get(), profile.handOverSocket().c_str(), portalStartUrl.c_str())
          : nullptr;
  const int exitCode = AppExec();

  StopServingLaterStarts(laterStarts);
  // The context writes the download record and closes what is left while the engine still runs.
  context.reset();
  StopMessageLoop();
  CefShutdown();
  return exitCode;
}
