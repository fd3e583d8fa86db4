/*
 * Records which scene object stands for which part of a native ad, in one list per ad that the
 * Register methods append to and two lookups scan.
 */
#include "platform/adlib/RecordedNativeAds.h"

#include "platform/core/GameObject.h"

namespace ws::admob {

bool NativeAdRegistrations::Add(std::string part, GameObject* object) {
  if (!object) return false;
  entries_.emplace_back(std::move(part), Ref<GameObject>(object));
  return true;
}

std::string NativeAdRegistrations::PartOf(const GameObject* object) const {
  if (!object) return {};
  // The first match wins: an object added as "icon" and then as "body" reports "icon".
  for (const auto& [part, ref] : entries_)
    if (ref.get() == object) return part;
  return {};
}

std::vector<GameObject*> NativeAdRegistrations::ObjectsOf(std::string_view part) const {
  std::vector<GameObject*> out;
  for (const auto& [p, ref] : entries_)
    if (p == part && ref) out.push_back(ref.get());
  return out;
}

namespace {
int RegisterImages(NativeAdRegistrations& r, const std::vector<GameObject*>& objects) {
  int n = 0;
  // Nulls are not counted but repeats are: {a, null, a} gives 2 and leaves two entries.
  for (GameObject* o : objects) n += r.Add("image", o) ? 1 : 0;
  return n;
}
}  // namespace

int RecordedAppInstallAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
  return RegisterImages(registered, objects);
}

int RecordedContentAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
  return RegisterImages(registered, objects);
}

}  // namespace ws::admob
