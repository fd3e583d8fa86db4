/*
 * Folds the loaded scenes into one 64-bit number: TraceHash visits the objects in order, AddObject
 * turns each into pieces of text, and Fnv1a mixes in each piece and, when asked, copies it to the
 * dump. The order of the pieces matters, so adding or reordering them changes the hash.
 */
#include "app/TraceHash.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

namespace ws::app {
namespace {

struct Fnv1a {
  uint64_t h = 14695981039346656037ull;
  std::string* dump = nullptr;
  void Line() {
    if (dump) *dump += '\n';
  }
  void Add(std::string_view text) {
    if (dump) {
      dump->append(text);
      *dump += ' ';
    }
    // Unsigned bytes keep codes above 127 from being sign-extended into the upper bits of h.
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // 0xFF occurs in no valid UTF-8 text, so such a piece cannot imitate the separator.
    h ^= 0xFF;  // a separator, so "ab" + "c" differs from "a" + "bc"
    h *= 1099511628211ull;
  }
};

void AddObject(Fnv1a& hash, GameObject& g) {
  hash.Add(g.path());
  hash.Add(g.activeSelf() ? "on" : "off");
  const Transform& t = g.transform();
  hash.Add(ToJson(ValueCodec<Vector3>::To(t.position())));
  hash.Add(ToJson(ValueCodec<Quaternion>::To(t.rotation())));
  hash.Line();
  for (const auto& c : g.components()) {
    const TypeInfo& type = c->type();
    hash.Add("  " + type.name);
    void* self = type.fromComponent ? type.fromComponent(c.get()) : nullptr;
    if (!self) continue;
    for (const FieldInfo& f : type.fields) {
      // Static fields belong to no object, and reading a one-shot field changes it.
      if (f.is(kStatic) || f.is(kOneShot) || !f.get) continue;
      hash.Add(f.name);
      hash.Add(ToJson(f.get(self)));
    }
    hash.Line();
  }
}

}  // namespace

uint64_t TraceHash(std::string* dump) {
  Fnv1a hash;
  hash.dump = dump;
  for (Scene* s : SceneManager::LoadedScenes()) {
    hash.Add(s->name);
    for (GameObject* root : s->GetRootGameObjects())
      root->ForEachInHierarchy([&](GameObject& g) {
        if (!g.IsDestroying()) AddObject(hash, g);
      });
  }
  return hash.h;
}

std::string TraceHashText(uint64_t hash) {
  // Sixteen digits and the terminating null; leading zeros keep the width, so 255 gives
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace ws::app
