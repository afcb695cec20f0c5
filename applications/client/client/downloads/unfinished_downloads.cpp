#include "applications/client/client/downloads/unfinished_downloads.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/atomic_file.h"
#include "platform/quv_util.h"

namespace unfinished_downloads {

std::vector<std::string> RemoveLeftovers(const std::string& listPath) {
  base::files::RemoveInterruptedSaves(listPath);
  std::vector<std::string> removed;
  std::ifstream list(listPath);
  for (std::string savePath; std::getline(list, savePath);) {
    // Only an engine's partial file of an absolute save path: a damaged list removes nothing else.
    if (savePath.empty() || savePath[0] != '/')
      continue;
    const std::string partial = vesk::QuvUtil::PartialDownloadPath(savePath);
    if (::unlink(partial.c_str()) == 0)
      removed.push_back(partial);
  }
  ::unlink(listPath.c_str());
  return removed;
}

std::vector<std::string> RemoveEarlyFiles(const std::string& folder) {
  std::vector<std::string> removed;
  DIR* entries = ::opendir(folder.c_str());
  if (!entries)
    return removed;
  while (const dirent* entry = ::readdir(entries)) {
    if (!vesk::QuvUtil::IsEarlyDownloadFile(entry->d_name))
      continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
      removed.push_back(path);
  }
  ::closedir(entries);
  return removed;
}

bool Save(const std::string& listPath, const std::vector<std::string>& savePaths,
          std::string* problem) {
  std::string text;
  // Nothing unfinished: no list is left beside the record.
  if (savePaths.empty()) {
    if (::unlink(listPath.c_str()) == 0 || errno == ENOENT)
      return true;
    if (problem)
      *problem = "cannot remove " + listPath + ": " + std::strerror(errno);
    return false;
  }
  // A path with a line break in it would read back as other paths: such a download is not listed.
  for (const std::string& path : savePaths) {
    if (path.find('\n') == std::string::npos)
      text += path + "\n";
  }
  return base::files::WriteFileAtomically(listPath, text, problem);
}

}  // namespace unfinished_downloads
