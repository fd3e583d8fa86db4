// What a script step addresses: a component of an object (or the object itself, through
// the GameObject pseudo-component), the static fields of a type, or a pseudo-target.
//
//   "/Root/Child" + component   an object by path, in any loaded scene
//   "Name" + component          the first active object of that name
//   "*" + component             the first object with that component (active objects
//                               first, then inactive ones; scene order, depth-first)
//   "@static" + component       the type's static fields (GlobalClass.startlevel)
//   "@time"                     timeScale (writable), time, unscaledTime, deltaTime,
//                               unscaledDeltaTime, fixedDeltaTime, frameCount
//   "@scenes"                   loaded (names), count, active (name), activeBuildIndex
//   "@input"                    pointersDown (fingers and mouse buttons down on the screen)
//
// A target is resolved again for every step, so it follows objects that come and go.
#pragma once

#include <string>
#include <string_view>

#include "app/FieldPath.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace ws {
class GameObject;
}

namespace ws::app {

class ScriptTarget {
 public:
  enum class Kind { Instance, Static, Time, Scenes, Input };

  // `component` may be empty: an object target then means the GameObject itself.
  // False with `error` when there is no such object, type or component.
  static bool Resolve(std::string_view target, std::string_view component, ScriptTarget& out,
                      std::string& error);

  // "/Level1/MissionAI MissionAI", "@time", "@static GlobalClass" (for messages).
  const std::string& label() const { return label_; }
  Kind kind() const { return kind_; }
  GameObject* object() const { return object_; }
  const TypeInfo* type() const { return type_; }

  // The value at `path`. A one-shot field (reading it changes it) is read only when
  // `oneShot` says the script means it.
  bool Read(const FieldPath& path, bool oneShot, Value& out, std::string& error) const;
  // Writes the value at `path` (the whole field is read, changed there, written back).
  bool Write(const FieldPath& path, const Value& value, std::string& error) const;
  // The field's enum names when the path is a whole enum field, else nullptr.
  const EnumTable* EnumNamesOf(const FieldPath& path) const;
  // Calls an operation, picked by name and argument kind. A string argument for an
  // operation that takes an object is a target ("/Path" or a name); {"ref": "/Path"} is
  // always an object.
  bool Call(std::string_view op, const Value* arg, std::string& error) const;

  // Every readable field (one-shot ones left out), as a record (dumps).
  Value ReadAll() const;

 private:
  const FieldInfo* FindField(std::string_view name, std::string& error) const;
  bool IsPseudo() const {
    return kind_ == Kind::Time || kind_ == Kind::Scenes || kind_ == Kind::Input;
  }
  Value Pseudo() const;

  Kind kind_ = Kind::Instance;
  std::string label_;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  void* self_ = nullptr;  // the instance as type_, nullptr for statics
};

// The first object holding a component of `type`: active objects first.
GameObject* FindFirstWith(const TypeInfo& type);

}  // namespace ws::app
