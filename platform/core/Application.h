// Facts about the running application and the few requests it can make of the
// device: quit, keep the screen awake, open a web or store link.
//
// The runner sets these from its options (--bundle-id, --platform, --dev-build,
// --data-dir); the defaults suit a desktop development run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

namespace Application {

// Screen sleep timeouts, besides a number of seconds.
inline constexpr int NeverSleep = -1;     // keep the screen on
inline constexpr int SystemSetting = -2;  // the device's own setting (default)

// The identifier set by SetBundleIdentifier, else the setting
// "application.bundleIdentifier", else "com.worksite.game".
std::string bundleIdentifier();
void SetBundleIdentifier(std::string_view id);

RuntimePlatform platform();  // default Other
void SetPlatform(RuntimePlatform platform);
// "android", "ios" or "other" (any case), as --platform takes them.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);

bool isDevelopmentBuild();  // default false
void SetDevelopmentBuild(bool on);

// Where the save store and preferences live: the folder set by SetDataFolder, else
// $XDG_DATA_HOME/worksite, else $HOME/.local/share/worksite. Created on demand (a
// failure logs an error once; writes into the folder then fail and log too).
std::string dataFolder();
void SetDataFolder(std::string path);  // "" goes back to the default

// Asks the engine to end the run after the current frame.
void Quit();

// Whether something covers the game, as a full-screen ad does (a phone puts the app in
// the background behind one): while covered, game time stands still (deltaTime 0, so
// no fixed step, timed call or game-time tween advances) and frames go on for the
// unscaled-time work in front. Default false.
bool isCovered();
void SetCovered(bool covered);

int sleepTimeout();  // seconds, NeverSleep or SystemSetting
void SetSleepTimeout(int value);

// Opens a web or store link. Only "http://", "https://" and "market://" links (scheme
// in any case) of printable ASCII without spaces are opened; anything else logs a
// warning and is dropped. The opener gets the link as one argument and must never
// pass it through a shell. Returns whether the link was opened: accepted here and
// handed on by the opener.
bool OpenURL(std::string_view url);
bool IsOpenableUrl(std::string_view url);

// The window backend installs the desktop opener; nullptr restores the headless
// default, which opens nothing, logs "Open URL: <url>" and counts as opened. An opener
// returns false when it could not open the link (and logs why).
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);
// Every opened link in order, whichever opener handled it (scripts expect them); a link
// an opener refused is not among them.
const std::vector<std::string>& openedUrls();

// Back to the defaults: identifier override, platform, development flag, data folder,
// covered flag, sleep timeout, opener and the opened links.
void Reset();

}  // namespace Application
}  // namespace ws
