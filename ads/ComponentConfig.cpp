#include "ads/ComponentConfig.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws {

void ApplyComponentConfiguration(const TypeInfo& type, void* self) {
  for (const FieldInfo& field : type.fields) {
    if (!field.set || field.is(kReadOnly) || field.is(kProperty) || field.is(kStatic)) continue;
    const std::string key = type.name + "." + field.name;
    if (!Settings::Has(key)) continue;
    const std::string text = Settings::GetString(key);
    // Leaves arrive as text: lists and records as JSON, strings as they are (a string
    // that happens to read as a number is tried as text too).
    JsonParseResult parsed = ParseJson(text);
    std::string error;
    if (parsed.ok() && field.set(self, parsed.value, nullptr, error)) continue;
    std::string asTextError;
    if (field.set(self, Value(text), nullptr, asTextError)) continue;
    if (error.empty()) error = asTextError;
    Log::Error(
        "Configuration " + key + " ignored: " +
        (Settings::IsSecretKey(key) ? std::string("the value does not fit the field") : error));
  }
}

}  // namespace ws
