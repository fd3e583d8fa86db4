/*
 * Loads textures and sprites by content path and converts sprites to and from reflected values.
 * LoadSprite builds on LoadTexture, and both look in a path-keyed cache of weak pointers before
 * creating anything. The codec uses them for path strings, but cuts a new sprite for an object
 * value, sharing just the texture.
 */
#include "platform/ui/UiAssets.h"

#include <map>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace ws {
namespace {

// Pictures are held by the elements that show them; the cache only finds a live one
// again, so a scene's pictures (and their GPU copies) go when the scene does.
struct Caches {
  std::map<std::string, std::weak_ptr<Texture>> textures;
  std::map<std::string, std::weak_ptr<Sprite>> sprites;
  std::set<std::string> failed;  // paths reported once already
};
Caches& C() {
  static Caches c;
  return c;
}

}  // namespace

namespace UiAssets {

TexturePtr LoadTexture(const std::string& path) {
  // A failed path is not tried again until ClearCache empties the set.
  if (path.empty() || C().failed.count(path)) return nullptr;
  auto& cache = C().textures;
  if (auto it = cache.find(path); it != cache.end())
    if (TexturePtr live = it->second.lock()) return live;
  std::string file, error;
  TexturePtr tex = Assets::Resolve(path, file, error) ? Texture::LoadFile(file, &error) : nullptr;
  if (!tex) {
    Log::Error("UI picture " + path + ": " + error);
    C().failed.insert(path);  // a bad file is reported once
    return nullptr;
  }
  tex->name = path;
  // Overwrites an expired entry too, so a path whose picture was let go becomes findable again.
  cache[path] = tex;
  return tex;
}

SpritePtr LoadSprite(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& cache = C().sprites;
  if (auto it = cache.find(path); it != cache.end())
    if (SpritePtr live = it->second.lock()) return live;
  TexturePtr tex = LoadTexture(path);
  if (!tex) return nullptr;
  SpritePtr s = Sprite::Create(tex);
  cache[path] = s;
  return s;
}

std::string PathOf(const Texture* texture) {
  if (!texture) return "";
  // A linear search by identity; expired entries lock to null and cannot match. After ClearCache a
  // texture still in use is no longer found.
  for (const auto& [path, tex] : C().textures)
    if (tex.lock().get() == texture) return path;
  return "";
}

void ClearCache() {
  C().textures.clear();
  C().sprites.clear();
  C().failed.clear();
}

}  // namespace UiAssets

Value ValueCodec<SpritePtr>::To(const SpritePtr& s) {
  if (!s) return Value();
  return Value(UiAssets::PathOf(s->texture.get()));
}

bool ValueCodec<SpritePtr>::From(const Value& v, SpritePtr& out, ReadContext* ctx,
                                 std::string& err) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  if (v.isString()) {
    out = UiAssets::LoadSprite(v.asString());
    return true;
  }
  if (!v.isObject())
    return err = reflect::KindError("sprite path or {texture, rect, pivot}", v), false;
  const Value* tex = v.find("texture");
  if (!tex || !tex->isString()) return err = "sprite needs a \"texture\" path", false;
  TexturePtr t = UiAssets::LoadTexture(tex->asString());
  // A picture that cannot be loaded is not a read error: the sprite is cleared and reading goes
  // on.
  if (!t) {
    out.reset();
    return true;
  }
  Rect rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  Vector2 pivot{0.5f, 0.5f};
  if (const Value* r = v.find("rect")) {
    Vector4 f{0, 0, 0, 0};
    if (!ValueCodec<Vector4>::From(*r, f, ctx, err)) return err = "rect: " + err, false;
    rect = {f.x, f.y, f.z, f.w};
  }
  if (const Value* p = v.find("pivot"))
    if (!ValueCodec<Vector2>::From(*p, pivot, ctx, err)) return err = "pivot: " + err, false;
  // Assigned last, so a malformed rect or pivot leaves the caller's sprite as it was.
  out = Sprite::Create(t, rect, pivot);
  return true;
}

}  // namespace ws
