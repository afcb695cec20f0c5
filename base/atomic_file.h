#ifndef BASE_ATOMIC_FILE_H_
#define BASE_ATOMIC_FILE_H_

#include <string>

namespace base {
namespace files {

// What a save's temporary file adds to the target's name: a dot and six letters or digits.
constexpr int kTemporarySuffixLength = 7;

// Replaces the file at `path` by `content` as a whole: the bytes go to a new file in the same
// directory, are flushed to disk and then renamed over `path`, so readers see either the old or
// the whole new file. A symbolic link at `path` stays: the file it leads to is the one replaced.
// An existing target keeps its permission bits; a new one gets what the process's file mode mask
// allows. False on failure, with nothing left beside the target, `problem` (when given) saying
// which step failed on which path and why, and `reason` (when given) only why, in the system's
// words.
bool WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string* problem = nullptr, std::string* reason = nullptr);

// Removes what interrupted saves of `path` left beside it, or beside the file a link at `path`
// leads to (its name, a dot and six letters or digits); nothing else in the directory is touched.
void RemoveInterruptedSaves(const std::string& path);

}  // namespace files
}  // namespace base

#endif  // BASE_ATOMIC_FILE_H_
