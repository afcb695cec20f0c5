#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_UNFINISHED_DOWNLOADS_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_UNFINISHED_DOWNLOADS_H_

#include <string>
#include <vector>

// The downloads of a run that have not completed, kept beside the download record in a small file
// (their save paths, one a line), so that the start after a run that ended without finishing them
// (killed, crashed, the machine switched off) finds the partial files the engine left.
namespace unfinished_downloads {

constexpr char kListFile[] = "downloading.list";

// Removes the partial files of the downloads the list at `listPath` names that are still there,
// then the list; returns the paths of the files removed.
std::vector<std::string> RemoveLeftovers(const std::string& listPath);

// Removes the files the engine fetched into `folder` for downloads whose save question a process
// that died left open; returns their paths. Only for a folder no live copy of the program uses.
std::vector<std::string> RemoveEarlyFiles(const std::string& folder);

// Replaces the list at `listPath` as a whole by `savePaths`; an empty list removes the file. False
// on failure, with `problem`
// naming the file and the reason.
bool Save(const std::string& listPath, const std::vector<std::string>& savePaths,
          std::string* problem);

}  // namespace unfinished_downloads

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_UNFINISHED_DOWNLOADS_H_
