// Files written so that a crash, a kill or a power cut at any moment leaves
// either the earlier state or the complete new file, never half of one: the
// bytes go to a temporary file in the same folder, are flushed to the disk,
// and only then get their name; the folder is flushed after that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace engine {

// A temporary file is hidden (".NAME.XXXXXX"); one that a kill left behind
// is removed by a later write in the same folder once it is a quarter of an
// hour old. Where the file system has unnamed files (Linux: ext4, tmpfs...)
// a new file has no name at all until it is whole.
//
// Writes `path` whole, replacing an older file of that name in one step.
// Only a regular file (or nothing) may stand there: a symbolic link, a
// device, a pipe or a directory is refused with the reason, untouched.
bool writeFileReplacing(const std::string& path, const uint8_t* data, size_t size, std::string& error);

enum class NewFileResult { Written, Exists, Failed };
// Writes a file that must not exist yet: an existing file is never touched
// (Exists), even when another writer takes the name at the same moment.
NewFileResult writeNewFile(const std::string& path, const uint8_t* data, size_t size, std::string& error);

// Writes all of `data` to an open file (through the write seam below); false
// with errno set when the disk refuses.
bool writeAll(int fd, const uint8_t* data, size_t size);

// Removes `path` and flushes its folder; a file that is not there is fine.
bool removeFileDurably(const std::string& path, std::string& error);

// How many files these functions have written or removed so far (a
// platform that must copy its files elsewhere to keep them, such as a
// browser's storage, sees from it when to).
uint64_t durableChanges();

// Test seam: every write(2) these functions make goes through `fn` (a slow
// or failing disk); an empty function restores the real one.
using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;
void setWriteFunctionForTests(WriteFunction fn);

}  // namespace engine
