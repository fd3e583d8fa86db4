// Internal to the scene module: builds objects from scene-file descriptions in two
// passes. Pass one (Object/Instance) creates every object and component, asleep, in
// the target scene and queues each component's field values; pass two (Finish) sets
// the queued fields in order, so a reference by path may name any object built in
// pass one, then applies the command-line field overrides. The first problem stops the
// build and is kept as one message: "<file>: <object path>: <Type.field>: <what>".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Value.h"
#include "platform/scene/Template.h"

namespace ws {
class Component;
class GameObject;
class Scene;
class Transform;
}  // namespace ws

namespace ws::scene_internal {

// The file a part of the description came from: messages name it, and relative paths
// ("." and "./Child") start at its template root.
struct FileScope {
  std::string file;
  std::string via;                     // the file that instanced this template, if any
  GameObject* templateRoot = nullptr;  // nullptr in a scene file
};
using ScopePtr = std::shared_ptr<FileScope>;

class ObjectBuilder : public ReadContext {
 public:
  // One build (a scene file or one instantiation) makes at most this many objects: a
  // few templates that each instance two of the next would otherwise make millions.
  static constexpr int kMaxObjects = 50000;

  // Objects are created in `into`, which must not be loaded (so nothing wakes).
  // Absolute paths are looked up in `searchFirst` (if any), then in the loaded scenes.
  ObjectBuilder(Scene& into, Scene* searchFirst);

  // Pass one: an object or template instance description, under `parent` (or at the
  // root of the scene). nullptr once the build has failed.
  GameObject* Object(const Value& desc, Transform* parent, const ScopePtr& scope,
                     std::string_view nameOverride = {});
  // Pass one: an instance of `file`; `desc` holds the instance's own keys (name,
  // transform, overrides, ...) or is nullptr.
  GameObject* Instance(const std::shared_ptr<const TemplateFile>& file, Transform* parent,
                       const ScopePtr& outer, const Value* desc,
                       std::string_view nameOverride = {});
  // Pass two. False when a field does not fit.
  bool Finish();

  // Validation: go on after a problem (skipping only what it spoils), so that
  // problems() lists every problem of the file, not just the first. Call first.
  void CollectAll() { collectAll_ = true; }
  bool collecting() const { return collectAll_; }
  // A problem of the file as a whole (not of one object).
  void FailFile(const FileScope& scope, const std::string& what);
  // After Finish: reports every kRequired field left empty and every problem of the
  // components' Check rules (SettingProblems).
  void CheckRequired();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }  // the first problem
  const std::vector<std::string>& problems() const { return problems_; }
  // Objects built at the root (no parent), in order.
  const std::vector<GameObject*>& roots() const { return roots_; }

  GameObject* ResolveObject(std::string_view path) override;

 private:
  struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const Value* fields;  // an object in a document kept alive by this builder
    ScopePtr scope;
  };

  struct AddedComponent {
    Ref<Component> component;
    ScopePtr scope;  // the file that added it
  };

  // Whether the build stops here: at the first problem, unless collecting them all.
  bool stopped() const { return (failed() && !collectAll_) || overLimit_; }
  // After a step: carry on (it went well, or every problem is wanted)?
  bool Go(bool ok) const { return ok || collectAll_; }
  bool AddComponent(const Value& desc, size_t index, GameObject& go, const ScopePtr& scope);
  bool ApplyOverride(const Value& desc, size_t index, GameObject& root, const TemplateFile& file,
                     const ScopePtr& outer);
  bool SetField(const PendingFields& p, void* self, const GameObject* at, const std::string& key,
                const Value& value);
  // Keeps the first problem; always false, so bool steps can `return Fail(...)`.
  bool Fail(const FileScope& scope, const GameObject* at, const std::string& what);
  // For problems found before the object exists: `path` is where it would be.
  bool FailAt(const FileScope& scope, const std::string& path, const std::string& what);
  bool CheckKeys(const Value& desc, std::initializer_list<std::string_view> allowed,
                 const FileScope& scope, const std::string& path, const std::string& where);
  bool ApplyObjectKeys(const Value& desc, GameObject& go, const FileScope& scope);
  bool ApplyTransform(const Value& desc, GameObject& go, const FileScope& scope);
  bool AddComponents(const Value& list, GameObject& go, const ScopePtr& scope);
  bool AddChildren(const Value& list, GameObject& go, const ScopePtr& scope);
  bool ApplyOverrides(const Value& list, GameObject& root, const TemplateFile& file,
                      const ScopePtr& outer);
  bool CheckCallTargets(const Value& value, std::string& error);

  Scene& into_;
  Scene* searchFirst_;
  int objectCount_ = 0;
  bool overLimit_ = false;  // kMaxObjects reached: the build stops even when collecting
  std::vector<PendingFields> pending_;
  std::vector<AddedComponent> added_;
  std::vector<std::shared_ptr<const TemplateFile>> keep_;  // documents pending_ points into
  std::vector<std::string> instancing_;                    // template files being expanded
  std::vector<GameObject*> roots_;
  ScopePtr current_;  // scope of the field being read, for relative paths
  std::string note_;  // why the last path did not resolve, when not obvious
  std::string error_;
  std::vector<std::string> problems_;
  bool collectAll_ = false;
};

// Finds "/Root/Child" among the scene's root objects (inactive ones too).
GameObject* FindInScene(const Scene& scene, std::string_view path);
// The whole file as text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);
// Keys starting with "//" are comments wherever a description has keys.
inline bool IsComment(std::string_view key) { return key.starts_with("//"); }

}  // namespace ws::scene_internal
