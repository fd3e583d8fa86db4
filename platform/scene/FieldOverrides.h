// Internal to the scene module: the command-line field overrides ("--set
// MissionAI.LevelTime=10") kept by SceneFiles::SetFieldOverride.
#pragma once

#include <vector>

namespace ws {
class GameObject;
class ReadContext;
}  // namespace ws

namespace ws::scene_internal {

// Sets every override on each matching component under `roots` (the objects and their
// descendants), in the order the overrides were given. A value that does not fit logs
// one error per override and is skipped.
void ApplyFieldOverrides(const std::vector<GameObject*>& roots, ReadContext* ctx);

}  // namespace ws::scene_internal
