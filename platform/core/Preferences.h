// Preferences: small integer and string values under string keys (consent given,
// tutorial seen), kept in one JSON file, preferences.json, in the data folder.
//
// The file is read on first use (and again when the data folder changes). Every Set
// and DeleteKey writes the file at once, atomically, so values survive a crash. A
// file that cannot be read as a JSON object logs one error naming it; the
// preferences then start empty and the file is left as it is until the next change.
// A key holds either an int or a string; GetInt on a string key (and GetString on an
// int key) gives the default.
#pragma once

#include <string>
#include <string_view>

namespace ws::Preferences {

inline constexpr std::string_view kFileName = "preferences.json";

int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the file if a change is not on disk yet (a failed write); true when the file
// holds every value.
bool Save();

// Forgets the values in memory; the next use reads the file again, as a new run does.
void Reload();

std::string FilePath();

}  // namespace ws::Preferences
