// Internal: the components of one kind that are enabled on active objects, kept in
// the order they were enabled (a few cameras and lights; removal is linear).
#pragma once

#include <algorithm>
#include <vector>

namespace ws::detail {
template <class T>
struct EnabledList {
  std::vector<T*> items;
  void Add(T* t) {
    if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
  }
  void Remove(T* t) { items.erase(std::remove(items.begin(), items.end(), t), items.end()); }
};
}  // namespace ws::detail
