/*
 * Keeps integer and string settings in memory and mirrors them to one JSON file. The calls that
 * read or change settings get the shared state through Current, which loads the file when nothing
 * is loaded or the path has changed. Changes then rewrite the whole file through WriteFile, whose
 * outcome sets the dirty flag that Save looks at. A key sits in either values or others, not both.
 * The state has no lock, and even a read may load the file, so calls from several threads need
 * ordering by the caller.
 */
#include "platform/core/Preferences.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <variant>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"

namespace ws::Preferences {
namespace {

using Json = nlohmann::json;
using Entry = std::variant<int, std::string>;

struct State {
  bool loaded = false;
  std::string path;  // the file the values belong to
  std::map<std::string, Entry, std::less<>> values;
  // Keys of kinds the store does not hold (0.5, nested records, big integers), written
  // by something else: kept as they are and written back, never dropped.
  std::map<std::string, Json, std::less<>> others;
  std::set<std::string, std::less<>> reported;  // keys read as the wrong kind, logged once
  bool dirty = false;                           // a change that is not on disk
};

State& S() {
  static State state;
  return state;
}

void Load(const std::string& path) {
  State& s = S();
  // Starting from a fresh State drops the values, the reported keys and the dirty flag of the file
  // used before.
  s = State{};
  s.loaded = true;
  s.path = path;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // first run
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Json json;
  // A nesting error turns the file away before the parser sees it.
  if (std::string deep = JsonNestingError(text.str()); !deep.empty()) {
    Log::Error("Preferences: " + path + " is not valid JSON (" + deep + "); starting empty");
    return;
  }
  try {
    json = Json::parse(text.str());
  } catch (const Json::exception& e) {
    Log::Error("Preferences: " + path + " is not valid JSON (" + e.what() + "); starting empty");
    return;
  }
  if (!json.is_object()) {
    Log::Error("Preferences: " + path + " does not hold a JSON object; starting empty");
    return;
  }
  // Entries are sorted by kind and range: 3 becomes an int, while 3000000000 is beyond int and
  // goes to others, like 0.5.
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      s.values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
               value <= std::numeric_limits<int>::max()) {
      s.values.emplace(key, value.get<int>());
    } else {
      s.others.emplace(key, value);  // kept for the next write
    }
  }
}

// The state of the current data folder's file.
State& Current() {
  const std::string path = FilePath();
  if (!S().loaded || S().path != path) Load(path);
  return S();
}

bool WriteFile(State& s) {
  Json json = Json::object();
  for (const auto& [key, value] : s.others) json[key] = value;
  for (const auto& [key, entry] : s.values) {
    if (const int* i = std::get_if<int>(&entry)) {
      json[key] = *i;
    } else {
      json[key] = std::get<std::string>(entry);
    }
  }
  // A failed write leaves dirty set, so the next Save or change tries the whole file again.
  s.dirty = !WriteFileAtomically(s.path, json.dump());
  return !s.dirty;
}

void Change(std::string_view key, Entry entry) {
  State& s = Current();
  // A key that gets a new value moves over from others, which keeps it in one map only.
  if (auto it = s.others.find(key); it != s.others.end()) s.others.erase(it);
  s.values.insert_or_assign(std::string(key), std::move(entry));
  WriteFile(s);
}

// One error per key and load when a stored value is not of the kind asked for.
void ReportKind(State& s, std::string_view key, const char* wanted) {
  // insert reports false for a key already in the set, so repeated reads stay quiet until the file
  // is loaded again.
  if (!s.reported.insert(std::string(key)).second) return;
  Log::Error("Preferences: " + s.path + ": key \"" + std::string(key) + "\" does not hold " +
             wanted + "; using the default");
}

}  // namespace

std::string FilePath() { return Application::dataFolder() + "/" + std::string(kFileName); }

int GetInt(std::string_view key, int defaultValue) {
  State& s = Current();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    // A key missing from both maps is the ordinary case and gives the default without an error.
    if (s.others.count(key)) ReportKind(s, key, "a whole number");
    return defaultValue;
  }
  const int* i = std::get_if<int>(&it->second);
  if (!i) ReportKind(s, key, "a whole number");
  return i ? *i : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
  State& s = Current();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    if (s.others.count(key)) ReportKind(s, key, "a text");
    return std::string(defaultValue);
  }
  const std::string* text = std::get_if<std::string>(&it->second);
  if (!text) ReportKind(s, key, "a text");
  return text ? *text : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) { Change(key, value); }
void SetString(std::string_view key, std::string_view value) { Change(key, std::string(value)); }

bool HasKey(std::string_view key) {
  const State& s = Current();
  return s.values.find(key) != s.values.end() || s.others.find(key) != s.others.end();
}

void DeleteKey(std::string_view key) {
  State& s = Current();
  const bool ours = s.values.erase(std::string(key)) > 0;
  const bool foreign = s.others.erase(std::string(key)) > 0;
  // Deleting an absent key leaves the file untouched.
  if (ours || foreign) WriteFile(s);
}

void DeleteAll() {
  State& s = Current();
  s.values.clear();
  s.others.clear();
  WriteFile(s);
}

bool Save() {
  State& s = Current();
  // Without a pending change this returns true and writes nothing.
  return !s.dirty || WriteFile(s);
}

// Clearing loaded makes the next Current read the file. Nothing is written first, so a change
// whose write failed is forgotten.
void Reload() { S() = State{}; }

}  // namespace ws::Preferences
