// The save store: text records (compact JSON written by the caller) under string
// identifiers, one file per identifier in the data folder (Application::dataFolder()),
// the file named exactly after the identifier. Each write replaces the file atomically,
// so a crash mid-write leaves the old record whole.
//
// Identifiers are file names: empty ones, ones containing '/', '\\', NUL or "..", ones
// starting with '.' (temporary files), the preferences file's name and names longer
// than 200 bytes are refused with an error in the log, and nothing is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ws::SaveStore {

bool IsValidIdentifier(std::string_view id);

// Replaces the record. Returns false (and logs) when the identifier is refused, the
// place holds something other than a regular file, or the write fails; what was there
// is then kept.
bool Write(std::string_view id, std::string_view text);

// The stored text. A missing record gives nullopt and a warning (the caller falls back
// to its default record); so do a refused identifier (error) and an unreadable file.
std::optional<std::string> Read(std::string_view id);

// Something is stored under the identifier: a record, or a bad one (a folder, a FIFO, a
// dangling link in its place), which Read and Write report and leave untouched.
bool Exists(std::string_view id);
// Removes the record; true when it is gone (or never was).
bool Delete(std::string_view id);

// The file that holds the record, "" for a refused identifier.
std::string PathOf(std::string_view id);

}  // namespace ws::SaveStore
