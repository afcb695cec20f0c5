#ifndef PLATFORM_ARCHIVE_RESOURCE_ARCHIVE_H_
#define PLATFORM_ARCHIVE_RESOURCE_ARCHIVE_H_

#include <map>
#include <memory>
#include <string>

namespace vesk {

// The entries of a password-protected zip archive, read completely into memory, so that a page
// is either served whole or not at all.
class ResourceArchive {
 public:
  // Null when the file is missing, is not a zip archive, or any entry does not read back intact
  // with `password` (the usual sign of a wrong one).
  static std::unique_ptr<ResourceArchive> Load(const std::string& zipPath,
                                               const std::string& password);

  // The entry for the path of a page address (without the leading "/"): the entry of that
  // name, else, for a path without an extension, that name with ".html"; an empty path is
  // "index". Null when there is none.
  const std::string* Find(const std::string& path) const;

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace vesk

#endif  // PLATFORM_ARCHIVE_RESOURCE_ARCHIVE_H_
