#include "platform/scene/SceneFiles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Template.h"

namespace ws {

using scene_internal::FileScope;
using scene_internal::ObjectBuilder;

void SceneFiles::Install() { SceneManager::SetSceneBuilder(&SceneFiles::Build); }

bool SceneFiles::Build(Scene& scene, std::string& error) {
  std::string text;
  if (!scene_internal::ReadTextFile(scene.path, text)) {
    error = scene.path + ": cannot read the file";
    return false;
  }
  return BuildFromText(scene, scene.path, text, error);
}

namespace {

// {"name": "GamePlay", "objects": [ ...object descriptions... ]} into `builder`'s scene.
// False (problems in the builder) when something is wrong; a collecting builder goes on
// to the end of the file.
bool BuildObjects(Scene& scene, ObjectBuilder& builder, const std::shared_ptr<FileScope>& scope,
                  const Value& doc) {
  auto fail = [&](const std::string& what) {
    builder.FailFile(*scope, what);
    return false;
  };
  if (!doc.isObject()) return fail(reflect::KindError("object", doc));
  for (const auto& [key, value] : doc.asObject())
    if (key != "name" && key != "objects" && !scene_internal::IsComment(key))
      return fail("unknown key \"" + key + "\"");
  if (const Value* name = doc.find("name")) {
    if (!name->isString()) return fail("name: " + reflect::KindError("string", *name));
    // The scene is known by its build-list name; a file that says otherwise was
    // probably copied from another scene.
    if (scene.name.empty())
      scene.name = name->asString();
    else if (name->asString() != scene.name)
      Log::Warning(scope->file + ": scene name \"" + name->asString() + "\" differs from \"" +
                   scene.name + "\"; it loads as \"" + scene.name + "\"");
  }
  if (const Value* objects = doc.find("objects")) {
    if (!objects->isArray()) return fail("objects: " + reflect::KindError("list", *objects));
    for (const Value& desc : objects->asArray())
      if (!builder.Object(desc, nullptr, scope) && !builder.collecting()) break;
  }
  return builder.Finish();
}

}  // namespace

bool SceneFiles::BuildFromText(Scene& scene, std::string_view file, std::string_view text,
                               std::string& error) {
  auto scope = std::make_shared<FileScope>();
  scope->file = std::string(file);
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok()) return error = scope->file + ": " + parsed.error, false;
  ObjectBuilder builder(scene, &scene);
  if (!BuildObjects(scene, builder, scope, parsed.value)) {
    error = builder.error();
    // Nothing of a rejected scene stays; none of it ever woke.
    for (GameObject* root : builder.roots()) DestroyImmediate(root);
    return false;
  }
  return true;
}

std::vector<std::string> SceneFiles::Validate(const std::string& path) {
  std::string text;
  if (!scene_internal::ReadTextFile(path, text)) return {path + ": cannot read the file"};
  return ValidateText(path, text);
}

std::vector<std::string> SceneFiles::ValidateText(const std::string& path, std::string_view text) {
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok()) return {path + ": " + parsed.error};
  auto scope = std::make_shared<FileScope>();
  scope->file = path;
  Scene scratch;  // never loaded: nothing built in it wakes
  scratch.path = path;
  ObjectBuilder builder(scratch, &scratch);
  builder.CollectAll();
  // A scene lists its objects; a template file is one object's description.
  if (parsed.value.isObject() && parsed.value.find("objects")) {
    BuildObjects(scratch, builder, scope, parsed.value);
  } else {
    auto file = std::make_shared<TemplateFile>(TemplateFile{path, std::move(parsed.value)});
    builder.Instance(file, nullptr, scope, nullptr);
    builder.Finish();
  }
  builder.CheckRequired();
  std::vector<std::string> problems = builder.problems();
  for (GameObject* root : builder.roots()) DestroyImmediate(root);
  return problems;
}

}  // namespace ws
