/*
 * Loads every file entry of a zip archive into a name-to-content map, then answers page paths from
 * it, trying an added ".html" for paths without an extension.
 */
#include "platform/archive/resource_archive.h"

#include "platform/archive/cef_stream_reader.h"
#include "platform/archive/cef_zip_reader.h"

namespace vesk {
namespace {

bool readEntry(CefZipReader& zip, const CefString& password, std::string* content) {
  if (!zip.OpenFile(password)) return false;
  char buffer[16384];
  int read = 0;
  while ((read = zip.ReadFile(buffer, sizeof(buffer))) > 0) content->append(buffer, read);
  return zip.CloseFile() && read == 0;
}

}  // namespace

std::unique_ptr<ResourceArchive> ResourceArchive::Load(const std::string& zipPath,
                                                       const std::string& password) {
  CefRefPtr<CefZipReader> zip = CefZipReader::Create(CefStreamReader::CreateForFile(zipPath));
  if (!zip || !zip->MoveToFirstFile()) return nullptr;
  std::unique_ptr<ResourceArchive> archive(new ResourceArchive);
  do {
    const std::string name = zip->GetFileName().ToString();
    // Inside a do-while, continue jumps to MoveToNextFile, so directory entries (names ending in
    // "/") are skipped; a name seen twice keeps the later content.
    if (name.empty() || name.back() == '/') continue;
    std::string content;
    if (!readEntry(*zip, password, &content)) return nullptr;
    archive->entries_[name] = std::move(content);
  } while (zip->MoveToNextFile());
  return archive;
}

const std::string* ResourceArchive::Find(const std::string& path) const {
  const std::string name = path.empty() ? std::string("index") : path;
  auto it = entries_.find(name);
  if (it != entries_.end()) return &it->second;
  const size_t slash = name.rfind('/');
  // The dot is searched for only from the last slash on, so "a.b/c" has no extension and falls
  // back to "a.b/c.html", while a missing "style.css" returns null.
  const bool hasExtension = name.find('.', slash == std::string::npos ? 0 : slash) !=
                            std::string::npos;
  if (hasExtension) return nullptr;
  it = entries_.find(name + ".html");
  return it != entries_.end() ? &it->second : nullptr;
}

}  // namespace vesk
