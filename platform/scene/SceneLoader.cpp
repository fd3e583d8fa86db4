/*
 * Turns a scene's JSON text into sleeping objects in that scene. Install registers Build, which
 * reads the file at scene.path and passes the text to BuildFromText; that checks the outer shape
 * of the document, then has one builder create the objects and afterwards set their fields. A
 * failure comes back as false with a message in error.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/ObjectBuilder.h"

namespace ws {

using scene_internal::FileScope;
using scene_internal::ObjectBuilder;

void SceneLoader::Install() { SceneManager::SetSceneBuilder(&SceneLoader::Build); }

bool SceneLoader::Build(Scene& scene, std::string& error) {
  std::string text;
  if (!scene_internal::ReadTextFile(scene.path, text)) {
    error = scene.path + ": cannot read the file";
    return false;
  }
  return BuildFromText(scene, scene.path, text, error);
}

// {"name": "GamePlay", "objects": [ ...object descriptions... ]}
bool SceneLoader::BuildFromText(Scene& scene, std::string_view file, std::string_view text,
                                std::string& error) {
  auto scope = std::make_shared<FileScope>();
  scope->file = std::string(file);
  JsonParseResult parsed = ParseJson(text);
  // The early returns assign the message and then yield false through the comma operator; no
  // object exists at these points, so there is nothing to destroy.
  if (!parsed.ok()) return error = scope->file + ": " + parsed.error, false;
  const Value& doc = parsed.value;
  if (!doc.isObject()) return error = scope->file + ": " + reflect::KindError("object", doc), false;
  for (const auto& [key, value] : doc.asObject())
    if (key != "name" && key != "objects" && !scene_internal::IsComment(key))
      return error = scope->file + ": unknown key \"" + key + "\"", false;
  // A missing name leaves scene.name as it was.
  if (const Value* name = doc.find("name")) {
    if (!name->isString())
      return error = scope->file + ": name: " + reflect::KindError("string", *name), false;
    // The scene is known by its build-list name; a file that says otherwise was
    // probably copied from another scene.
    if (scene.name.empty())
      scene.name = name->asString();
    else if (name->asString() != scene.name)
      Log::Warning(scope->file + ": scene name \"" + name->asString() + "\" differs from \"" +
                   scene.name + "\"; it loads as \"" + scene.name + "\"");
  }
  // parsed is declared earlier and so outlives the builder, whose queued fields point into the
  // descriptions. The scene is also passed as the first place to look up absolute paths, since it
  // is not loaded yet.
  ObjectBuilder builder(scene, &scene);
  if (const Value* objects = doc.find("objects")) {
    if (!objects->isArray())
      return error = scope->file + ": objects: " + reflect::KindError("list", *objects), false;
    for (const Value& desc : objects->asArray())
      if (!builder.Object(desc, nullptr, scope)) break;
  }
  if (!builder.Finish()) {
    error = builder.error();
    // Nothing of a rejected scene stays; none of it ever woke.
    for (GameObject* root : builder.roots()) DestroyImmediate(root);
    return false;
  }
  return true;
}

}  // namespace ws
