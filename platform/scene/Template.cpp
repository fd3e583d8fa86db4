/*
 * Makes templates from files or scene objects and converts them to and from scene data. A file
 * path is resolved first, and the resolved path is the key of one cache shared by the whole
 * process, so different spellings of a path can end in the same parsed document. The codec reads a
 * string through Load and an object reference through Of.
 */
#include "platform/scene/Template.h"

#include <map>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ObjectBuilder.h"

namespace ws {

namespace {
struct TemplateState {
  std::map<std::string, std::shared_ptr<const TemplateFile>, std::less<>> cache;
};
TemplateState& S() {
  static TemplateState s;
  return s;
}
// path() returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoPath;
}  // namespace

// "MobileCrane" gains both parts and becomes "prefabs/MobileCrane.json"; "prefabs/MobileCrane" has
// a slash, so only the extension is added.
bool Template::ResolvePath(std::string_view path, std::string& file, std::string& error) {
  std::string p(path);
  if (p.find('/') == std::string::npos) p = "prefabs/" + p;
  if (!p.ends_with(".json")) p += ".json";
  return Assets::Resolve(p, file, error);
}

// Templates already handed out keep their parsed document alive through their shared pointer.
void Template::ClearCache() { S().cache.clear(); }

Template Template::Load(std::string_view path, std::string& error) {
  Template t;
  std::string resolved;
  if (!ResolvePath(path, resolved, error)) return t;
  auto& cache = S().cache;
  if (auto it = cache.find(resolved); it != cache.end()) {
    t.file_ = it->second;
    return t;
  }
  // Failures are not cached, so the next load of this path tries the file again.
  std::string text;
  if (!scene_internal::ReadTextFile(resolved, text)) {
    error = "cannot read " + resolved;
    return t;
  }
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok()) {
    error = resolved + ": " + parsed.error;
    return t;
  }
  if (!parsed.value.isObject()) {
    error = resolved + ": " + reflect::KindError("object", parsed.value);
    return t;
  }
  auto file = std::make_shared<TemplateFile>();
  file->path = resolved;
  file->root = std::move(parsed.value);
  cache.emplace(resolved, file);
  t.file_ = std::move(file);
  return t;
}

Template Template::Of(GameObject* sceneObject) {
  Template t;
  t.object_ = sceneObject;
  return t;
}

const std::string& Template::path() const { return file_ ? file_->path : kNoPath; }

// Out of line: a Ref<GameObject> reads only where GameObject is complete, which this
// header does not include.
GameObject* Template::sceneObject() const { return object_.get(); }
Template::operator bool() const { return file_ != nullptr || sceneObject() != nullptr; }

Value ValueCodec<Template>::To(const Template& t) {
  if (t.file()) return Value(t.path());
  return reflect::ObjectToValue(t.sceneObject());
}

bool ValueCodec<Template>::From(const Value& v, Template& out, ReadContext* ctx, std::string& err) {
  if (v.isNull()) {
    out = Template();
    return true;
  }
  if (v.isString()) {
    // Loaded into a local, so a failure leaves out as it was.
    Template t = Template::Load(v.asString(), err);
    if (!t) {
      err = "template \"" + v.asString() + "\": " + err;
      return false;
    }
    out = std::move(t);
    return true;
  }
  Object* o = nullptr;
  if (const Value* ref = v.find("ref"); ref && ref->isString()) {
    o = reflect::ResolvePath(*ref, ctx, err);
    if (!o) return false;
  } else if (v.isReference()) {
    o = v.asReference();
    if (!o) {  // the object is gone: as if none was set
      out = Template();
      return true;
    }
  } else {
    err = reflect::KindError("template path or {\"ref\": object path}", v);
    return false;
  }
  // A reference to a component stands for the game object it belongs to.
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
  if (!go) return err = "not a scene object", false;
  out = Template::Of(go);
  return true;
}

}  // namespace ws
