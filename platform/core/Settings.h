// Configuration values (ad unit ids, feed addresses, store, bundle identifier...).
//
// Every *.json file under the configuration folder (content/config/, sub-folders
// included) holds one JSON object. Nested objects are flattened to dotted keys:
// {"ads": {"JsonAddress": "http://..."}} gives the key "ads.JsonAddress". The file
// name is not part of the key, so a file may be split or renamed freely; when two
// files give the same key, the later file in path order wins and a warning names both.
// Leaves are kept as text: strings as they are, numbers in their shortest form ("1",
// "0.5"), booleans as "true"/"false", arrays as compact JSON, null as "".
//
// Set() (the runner's --set KEY=VALUE) overrides a key over every file, including
// files loaded later. A value is never written to the log when its key looks secret
// (IsSecretKey).
#pragma once

#include <string>
#include <string_view>

namespace ws::Settings {

// Loads the configuration folder in place of the files loaded before (overrides are
// kept). A file that is not a JSON object logs one error naming it and is skipped.
// Returns false when any file was bad or the folder is missing.
bool LoadFolder(const std::string& folder);

// config/ of the content root (platform/core/Assets.h). The getters load
// it on first use when LoadFolder was not called.
std::string DefaultFolder();

void Set(std::string_view key, std::string_view valueText);
bool Has(std::string_view key);

// Typed reads. A missing key gives the default; a value of the wrong form gives the
// default and one warning per key. Ints and floats are decimal text; bools are
// true/false/1/0 in any case.
std::string GetString(std::string_view key, std::string_view defaultValue = "");
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
bool GetBool(std::string_view key, bool defaultValue = false);

// True when the key contains "key", "secret", "token" or "password", in any case.
bool IsSecretKey(std::string_view key);
// The value as it may appear in a log line: "<hidden>" for secret keys.
std::string LoggableValue(std::string_view key);

// Forgets files and overrides; the next read loads the default folder again.
void Reset();

}  // namespace ws::Settings
