/*
 * Converts between keys and names through the reflected enum table, ignoring case when reading a
 * name.
 */
#include "platform/input/KeyCode.h"

#include <cctype>
#include <string>

namespace ws {

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& table = EnumNames<KeyCode>::Table();
  for (const auto& [n, v] : table.entries) {
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return static_cast<KeyCode>(v);
  }
  return std::nullopt;
}

// A value the table does not list, such as Count, gives "None", so the result is never null.
const char* KeyCodeName(KeyCode key) {
  const std::string* n = EnumNames<KeyCode>::Table().NameOf(static_cast<int>(key));
  return n ? n->c_str() : "None";
}

}  // namespace ws
