/*
 * Holds the run's process-wide facts in one static State and carries out the requests that reach
 * outside it. The state has no lock, so concurrent callers need their own synchronisation. OpenURL
 * lets a link reach an opener only after IsOpenableUrl accepts it, and records it only when the
 * opener reports success. The data folder is resolved and created afresh on each request, while
 * two sets in the state keep its error log and clean-up to once per folder.
 */
#include "platform/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws::Application {
namespace {

constexpr const char* kBundleKey = "application.bundleIdentifier";
constexpr const char* kDefaultBundle = "com.worksite.game";

// Reset assigns a fresh State, so these initialisers are the defaults and a new field is reset
// without further code.
struct State {
  std::optional<std::string> bundleIdentifier;  // --bundle-id, over the setting
  RuntimePlatform platform = RuntimePlatform::Other;
  bool developmentBuild = false;
  std::string dataFolder;  // "" = default location
  bool covered = false;
  int sleepTimeout = SystemSetting;
  UrlOpener opener;
  std::vector<std::string> openedUrls;
  std::set<std::string> reportedFolders;  // folders whose creation failed, logged once
  std::set<std::string> cleanedFolders;   // stale temporary files removed
};

State& S() {
  static State state;
  return state;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because std::tolower is undefined for negative char values other than EOF.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Control characters and non-ASCII bytes shown as \xNN, so a refused link cannot
// break the log line.
std::string Printable(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Spaces are escaped as well, so "a b" becomes "a\x20b"; byte 0xE9 is split into 14 and 9 and
    // gives "\xE9".
    if (c > 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool DefaultOpener(const std::string& url) {
  Log::Info("Open URL: " + url);
  return true;
}

}  // namespace

std::string bundleIdentifier() {
  // Tests whether an identifier was set, not whether it has text, so an override of "" still wins
  // over the setting.
  if (S().bundleIdentifier) return *S().bundleIdentifier;
  return Settings::GetString(kBundleKey, kDefaultBundle);
}
void SetBundleIdentifier(std::string_view id) { S().bundleIdentifier = std::string(id); }

RuntimePlatform platform() { return S().platform; }
void SetPlatform(RuntimePlatform platform) { S().platform = platform; }

std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "android") return RuntimePlatform::Android;
  if (lower == "ios") return RuntimePlatform::IPhonePlayer;
  if (lower == "other") return RuntimePlatform::Other;
  return std::nullopt;
}

bool isDevelopmentBuild() { return S().developmentBuild; }
void SetDevelopmentBuild(bool on) { S().developmentBuild = on; }

// The path is returned even when the folder could not be created, so callers cannot take it as
// proof that the folder exists.
std::string dataFolder() {
  std::string folder = S().dataFolder;
  if (folder.empty()) {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') {
      folder = std::string(xdg) + "/worksite";
    } else if (home && home[0]) {
      folder = std::string(home) + "/.local/share/worksite";
    } else {
      folder = "worksite-data";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // insert(...).second is true only the first time a folder is added, which limits the error to
  // one per folder. A folder that already exists is not an error.
  if (ec && S().reportedFolders.insert(folder).second) {
    Log::Error("Cannot create the data folder " + folder + ": " + ec.message());
  }
  // The first use of a folder clears what writers killed mid-write left behind.
  if (!ec && S().cleanedFolders.insert(folder).second) RemoveStaleTemporaries(folder);
  return folder;
}

// "/tmp/save//" becomes "/tmp/save", while "/" is kept. One spelling per folder also matters to
// the two sets, which compare paths as text.
void SetDataFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  S().dataFolder = std::move(path);
}

void Quit() { Engine::Get().RequestQuit(); }

bool isCovered() { return S().covered; }
void SetCovered(bool covered) { S().covered = covered; }

int sleepTimeout() { return S().sleepTimeout; }
void SetSleepTimeout(int value) { S().sleepTimeout = value; }

bool IsOpenableUrl(std::string_view url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;  // controls, spaces, DEL, non-ASCII
  }
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep + 3 == url.size()) return false;
  const std::string scheme = Lower(url.substr(0, sep));
  return scheme == "http" || scheme == "https" || scheme == "market";
}

bool OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Open URL refused (only http, https and market links): " + Printable(url));
    return false;
  }
  std::string link(url);
  // Copy: an opener may replace itself.
  const UrlOpener opener = S().opener;
  const bool opened = opener ? opener(link) : DefaultOpener(link);
  if (opened) S().openedUrls.push_back(link);
  return opened;
}

void SetUrlOpener(UrlOpener opener) { S().opener = std::move(opener); }

// This refers to the live list: a later OpenURL may invalidate iterators into it, and Reset
// empties it.
const std::vector<std::string>& openedUrls() { return S().openedUrls; }

// Also forgets which folders were reported and cleaned, so the next dataFolder call may log and
// clean again.
void Reset() { S() = State{}; }

}  // namespace ws::Application
