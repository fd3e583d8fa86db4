// The light part of reflection, for headers: the names a type's header needs to declare
// its `static void Reflect(TypeBuilder<T>&)` and to register its enums' value names
// with WORKSITE_ENUM. The builder, the type tables and the value codecs are in
// Reflection.h, which the .cpp that defines Reflect includes.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ws {

class TypeInfo;
template <class T>
class TypeBuilder;

// ---------------------------------------------------------------- enums
// Names of an enum's values, registered with WORKSITE_ENUM(Type, A, B = 5, C).
template <class E>
struct EnumNames;  // specialised by WORKSITE_ENUM

struct EnumTable {
  std::vector<std::pair<std::string, int>> entries;
  static EnumTable Parse(std::string_view list);  // "A, B = 5, C"
  const std::string* NameOf(int value) const;
  bool ValueOf(std::string_view name, int& value) const;
};

template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Table();
};

// The value's name, or its decimal number when it is outside the enum.
template <RegisteredEnum E>
std::string EnumToString(E e) {
  const std::string* n = EnumNames<E>::Table().NameOf(static_cast<int>(e));
  return n ? *n : std::to_string(static_cast<int>(e));
}

}  // namespace ws

// Enum names: WORKSITE_ENUM(Control, MobileCraneControls, TowerCraneControls, ...).
// Values follow declaration order from 0 unless written "Name = 5". In a header, at
// global scope, after the enum.
#define WORKSITE_ENUM(E, ...)                                                \
  template <>                                                                \
  struct ws::EnumNames<E> {                                                  \
    static const ws::EnumTable& Table() {                                    \
      static const ws::EnumTable table = ws::EnumTable::Parse(#__VA_ARGS__); \
      return table;                                                          \
    }                                                                        \
  };
