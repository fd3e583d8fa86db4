// Whole-file replacement that survives a crash: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed over
// the target. Readers see either the old file or the new one, never a mix. A crash
// before the rename leaves the old file whole and a stale temporary file
// (".<name>.<pid>.<n>.tmp"); RemoveStaleTemporaries clears those of dead writers.
// Temporary names are unique per process and write, so two games writing into one
// folder never write into each other's temporary file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ws {

// Replaces (or creates) `path` with `bytes`. The folder must exist. Returns false,
// and logs an error naming the file, when any step fails; the old file is then kept.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// A fresh temporary file name for `path` (".<name>.<pid>.<n>.tmp" in its folder).
std::string AtomicTempPath(const std::string& path);

// Removes the temporary files in `folder` left by writers that are no longer running
// (killed mid-write), and the fixed-name ".<name>.tmp" files of older versions. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// Test hook, run after the temporary file is written and flushed, before the rename.
// Returning true stops the write there, as a crash would (the temporary file stays,
// the write reports failure). Pass nullptr to remove.
using AtomicWriteCrashHook = std::function<bool(const std::string& path)>;
void SetAtomicWriteCrashHookForTests(AtomicWriteCrashHook hook);

}  // namespace ws
