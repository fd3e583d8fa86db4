// Readable dumps of objects for scripts ("dump" steps) and the run summary: each
// object's path and active state, then one line per component with its readable fields
// as compact JSON (one-shot fields left out, references as paths).
#pragma once

#include <ostream>

namespace ws {
class GameObject;
}

namespace ws::app {

class ScriptTarget;

// The object and its descendants, depth-first.
void DumpHierarchy(std::ostream& out, GameObject& root);
// One component (or the object's own fields), a type's statics or a pseudo-target.
void DumpTarget(std::ostream& out, const ScriptTarget& target);

}  // namespace ws::app
