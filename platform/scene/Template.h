// A template (prefab): a scene object description kept in its own file under
// content/prefabs/, instanced by scene files and by Instantiate at run time, or a
// scene object used as the original of clones. A component holds one in a field:
//
//   Template PelmoCrossPromo;   // scene data: "prefabs/CrossPromo.json", or {"ref": "/Panel"}
//   ...
//   GameObject* panel = Instantiate(PelmoCrossPromo, Vector3(0), Quaternion(1, 0, 0, 0),
//   &transform());
//
// Template files are read and parsed once; later loads of the same file share the
// parsed text. The file format is described in docs/scene-format.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace ws {

class GameObject;

// The parsed text of one template file.
struct TemplateFile {
  std::string path;  // as resolved ("<content root>/prefabs/MobileCrane.json")
  Value root;        // the root object's description
};

class Template {
 public:
  Template() = default;

  // The template file named by `path` (see ResolvePath). Empty, with `error` set, when
  // the file is missing, is not JSON or its root is not an object.
  static Template Load(std::string_view path, std::string& error);
  // A scene object as the original of clones (Instantiate copies it).
  static Template Of(GameObject* sceneObject);

  // Where a template path points: a bare name ("MobileCrane") is prefabs/<name>.json of
  // the content root; any other path is a content path (platform/core/Assets.h:
  // "prefabs/MobileCrane.json" or "content/prefabs/MobileCrane.json"). ".json" is added
  // when missing. False, with `error` set, for a path that leaves the content root.
  static bool ResolvePath(std::string_view path, std::string& file, std::string& error);
  // Forgets every parsed template file (their next load reads the file again).
  static void ClearCache();

  explicit operator bool() const;
  // The resolved file path; empty for a scene object.
  const std::string& path() const;
  const std::shared_ptr<const TemplateFile>& file() const { return file_; }
  // The scene object it copies; nullptr for a file, or once the object is gone.
  GameObject* sceneObject() const;

 private:
  std::shared_ptr<const TemplateFile> file_;
  Ref<GameObject> object_;
};

// Scene data: a template path as a string, a scene object as {"ref": "/Path"}, or null.
template <>
struct ValueCodec<Template> {
  static Value To(const Template& t);
  static bool From(const Value& v, Template& out, ReadContext* ctx, std::string& err);
};

}  // namespace ws
