/*
 * Reads a folder of JSON files into a flat map of dotted keys to text, and parses that text only
 * when a typed getter asks for it. Every read goes through Find, which loads the default folder if
 * nothing was loaded yet and looks at overrides before file values. All state sits in one static
 * State, with no locking, so callers on several threads must do their own.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/FloatChars.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"
#include "platform/core/Value.h"

namespace ws::Settings {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct FileValue {
  std::string text;
  std::string file;  // where the value came from, for clash warnings
};

struct State {
  bool loaded = false;
  std::map<std::string, FileValue, std::less<>> fileValues;
  std::map<std::string, std::string, std::less<>> overrides;
  std::set<std::string, std::less<>> warned;  // keys already reported as malformed
};

State& S() {
  static State state;
  return state;
}

// LoadFolder sets loaded before it looks at the disk, so a missing folder is tried once and not
// again on each read. Reset clears the flag.
void EnsureLoaded() {
  if (!S().loaded) LoadFolder(DefaultFolder());
}

// Floats lose a trailing ".0" here: 1.0 in a file becomes "1", which GetInt then accepts, while
// 0.5 stays "0.5" and GetInt refuses it. Signed and unsigned integers have separate cases so that
// the full range of both 64-bit types survives.
std::string LeafText(const Json& j) {
  switch (j.type()) {
    case Json::value_t::string:
      return j.get<std::string>();
    case Json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
      return std::to_string(j.get<int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(j.get<uint64_t>());
    case Json::value_t::number_float:
      return FormatDouble(j.get<double>());
    case Json::value_t::null:
      return "";
    default:
      return j.dump();
  }
}

// Recurses with the path so far as prefix: {"a": {"b": {"c": 1}}} goes through "a" and "a.b" and
// stores "a.b.c". An empty object stores nothing, so Has is false for its key.
void Flatten(const Json& object, const std::string& prefix, const std::string& file) {
  for (const auto& [name, value] : object.items()) {
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    if (value.is_object()) {
      Flatten(value, key, file);
      continue;
    }
    // try_emplace leaves an existing entry alone, so the warning can still name the earlier file
    // before the entry is overwritten.
    auto [it, inserted] = S().fileValues.try_emplace(key, FileValue{LeafText(value), file});
    if (!inserted) {
      Log::Warning("Settings: " + key + " in " + file + " replaces the value from " +
                   it->second.file);
      it->second = FileValue{LeafText(value), file};
    }
  }
}

bool LoadFile(const fs::path& path) {
  const std::string name = path.string();
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Covers both a failed open and a failed read. An empty file gets past this test, since
  // inserting no characters sets the fail bit of text and not of in; it is refused as JSON further
  // down.
  if (!in) {
    Log::Error("Settings: cannot read " + name);
    return false;
  }
  Json json;
  // Runs ahead of the parser, so text refused for its nesting never becomes a tree that Flatten
  // would have to recurse through.
  if (std::string deep = JsonNestingError(text.str()); !deep.empty()) {
    Log::Error("Settings: " + name + " is not valid JSON: " + deep);
    return false;
  }
  try {
    json = Json::parse(text.str());
  } catch (const Json::exception& e) {
    Log::Error("Settings: " + name + " is not valid JSON: " + e.what());
    return false;
  }
  if (!json.is_object()) {
    Log::Error("Settings: " + name + " must hold a JSON object");
    return false;
  }
  Flatten(json, "", name);
  return true;
}

// The pointer leads into a map node: it stays valid while other keys are added, but LoadFolder
// frees the file values and Reset frees everything. Copy the text before calling either.
const std::string* Find(std::string_view key) {
  EnsureLoaded();
  if (auto it = S().overrides.find(key); it != S().overrides.end()) return &it->second;
  if (auto it = S().fileValues.find(key); it != S().fileValues.end()) return &it->second.text;
  return nullptr;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void WarnMalformed(std::string_view key, const char* expected) {
  if (!S().warned.emplace(key).second) return;
  Log::Warning("Settings: " + std::string(key) + " is not " + expected + " (value " +
               LoggableValue(key) + "); using the default");
}

// The whole text must be one number. from_chars takes neither leading spaces nor a plus sign, so
// both are stripped first: " +5 " gives 5. "12px" stops at the p and fails the end test, as does
// "1.5" read as an int; a value too large for T fails through ec.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* first = text.data();
  const char* last = first + text.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = FromChars(first, last, out);
  else
    r = std::from_chars(first, last, out);
  const auto [end, ec] = r;
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string DefaultFolder() { return Assets::Root() + "/config"; }

bool LoadFolder(const std::string& folder) {
  State& s = S();
  s.loaded = true;
  s.fileValues.clear();
  s.warned.clear();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Warning("Settings: no configuration folder " + folder);
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order. Sorting makes the winner of a duplicate key the same
  // on every machine.
  std::sort(files.begin(), files.end());
  bool allGood = !ec;
  // LoadFile stands left of && so that it still runs after an earlier file has failed.
  for (const fs::path& file : files) allGood = LoadFile(file) && allGood;
  return allGood;
}

void Set(std::string_view key, std::string_view valueText) {
  S().overrides.insert_or_assign(std::string(key), std::string(valueText));
  // Forgetting the old warning lets a new malformed value be reported in its turn.
  if (auto it = S().warned.find(key); it != S().warned.end()) S().warned.erase(it);
}

bool Has(std::string_view key) { return Find(key) != nullptr; }

// A key that is present with empty text, such as a JSON null, returns "" and not the default.
std::string GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find(key);
  return v ? *v : std::string(defaultValue);
}

int GetInt(std::string_view key, int defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  int out = 0;
  if (ParseNumber(*v, out)) return out;
  WarnMalformed(key, "an integer");
  return defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  float out = 0;
  if (ParseNumber(*v, out)) return out;
  WarnMalformed(key, "a number");
  return defaultValue;
}

bool GetBool(std::string_view key, bool defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  const std::string text = Lower(Trim(*v));
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  WarnMalformed(key, "true or false");
  return defaultValue;
}

// Matches anywhere in the dotted key, section names included, so "ui.KeyboardLayout" counts as
// secret because it contains "key".
bool IsSecretKey(std::string_view key) {
  const std::string lower = Lower(key);
  for (const char* word : {"key", "secret", "token", "password"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string LoggableValue(std::string_view key) {
  if (IsSecretKey(key)) return "<hidden>";
  const std::string* v = Find(key);
  return v ? "\"" + *v + "\"" : "<unset>";
}

void Reset() { S() = State{}; }

}  // namespace ws::Settings
