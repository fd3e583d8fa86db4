// JSON text of plain records (types with a static Reflect): compact, keys in field
// order, fields marked kNotSerialized left out. Reading ignores unknown keys, keeps a
// field's value when its key is missing, and reports a type mismatch as an error (the
// record is then left as it was).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace ws::JsonUtility {

template <class T>
std::string ToJson(const T& record) {
  return ws::ToJson(reflect::RecordToValue(TypeRegistry::Of<T>(), &record));
}

// False with `error` set when the text is not JSON or a field does not fit.
template <class T>
bool FromJson(std::string_view text, T& record, std::string& error) {
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok()) {
    error = parsed.error;
    return false;
  }
  T copy = record;
  if (!reflect::RecordFromValue(TypeRegistry::Of<T>(), &copy, parsed.value, nullptr, error))
    return false;
  record = std::move(copy);
  return true;
}

}  // namespace ws::JsonUtility
