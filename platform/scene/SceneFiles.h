// Scene files: builds a scene from its JSON file for the scene manager, and keeps
// the command-line field overrides that every built or instantiated component gets.
//
// A scene is built in two passes into the manager's staged scene, whose objects sleep:
// first every object and component (template instances expanded), then every field,
// so references by path can point at any object of the scene whatever the order. A
// malformed file fails the build with one message naming the file, the object path
// and the field; the manager then destroys what was built, without waking any of it.
// The file format is described in docs/scene-format.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ws {
class Scene;
}

namespace ws::SceneFiles {

// Makes this loader the scene manager's scene builder. Call once at start-up (the
// runner and tests do); calling again is harmless.
void Install();

// Builds `scene` (not loaded yet, so its objects sleep) from the file at scene.path.
// False with `error` when it is malformed; then nothing it built is left.
bool Build(Scene& scene, std::string& error);
// The same from text; `file` names it in messages.
bool BuildFromText(Scene& scene, std::string_view file, std::string_view text, std::string& error);

// Checks the scene or template file at `path` without running it (worksite validate):
// builds it into a scratch scene that never loads, going on after each problem, and
// also reports every field marked kRequired that is left empty. Returns every problem,
// one line each ("<file>: <object path>: <Type.field>: <what>"); empty when the file
// is sound. Nothing of it is kept. A file with "objects" is a scene, any other a
// template (one object's description).
std::vector<std::string> Validate(const std::string& path);
// The same for `text`, as if read from `path` (templates resolve as usual).
std::vector<std::string> ValidateText(const std::string& path, std::string_view text);

// "Component.field" = value for every instance of that component type, set after scene
// data and before the object wakes, in scenes and in instances made later. The value
// text is JSON, or a bare string when it does not parse as JSON. A static field is set
// once, at once. False with `error` when the type or field is unknown, read-only, or
// the value does not fit the field (checked at once where no object is needed).
// Setting the same key again replaces its value.
bool SetFieldOverride(std::string_view key, std::string_view valueText, std::string& error);
// True when `key` names a registered type's field ("MissionAI.LevelTime"), so the
// runner can tell field overrides from configuration keys.
bool IsFieldKey(std::string_view key);
void ClearFieldOverrides();

}  // namespace ws::SceneFiles
