#ifndef PLATFORM_VESK_H_
#define PLATFORM_VESK_H_

#include <string>

#include "platform/cef_ref_ptr.h"
#include "platform/vesk_export.h"

class CefApp;

namespace vesk {

// Makes the framework's application object for CefExecuteProcess and CefInitialize.
VESK_EXPORT void InitCefApp(CefRefPtr<CefApp>& app, int argc, char** argv);

// Serves the entries of the zip archive `zipPath`, read with `password`, under
// "chrome://" + name + "/". An address maps to the entry of the same path; a path without an
// extension that names no entry is tried with ".html" appended, and an empty path is "index".
// Returns false, serving nothing, when the archive cannot be opened or read with the password.
VESK_EXPORT bool InsertResourceFileMap(const std::wstring& name, const std::wstring& zipPath,
                           const std::wstring& password);

// The entry `path` of the archive served under "chrome://" + name + "/", found as a page
// address's path is. False, leaving `content` untouched, when no such archive or entry is served.
VESK_EXPORT bool ReadResourceFile(const std::wstring& name, const std::string& path, std::string& content);

}  // namespace vesk

#endif  // PLATFORM_VESK_H_
