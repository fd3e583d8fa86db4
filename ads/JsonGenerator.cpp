/*
 * Turns the game and sequence data edited in the scene into JSON text, either stored in JsonString
 * or returned to the caller, once a shared check finds both lists non-empty.
 */
#include "ads/JsonGenerator.h"

#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"

namespace ws {

bool JsonGenerator::DataisPresent() const {
  return !GamesList.AllBundleIds.empty() && !GamesList.Adsequence.empty();
}

// Without data the earlier JsonString stays as it was, so a failed run does not blank it.
void JsonGenerator::GenerateJson() {
  if (!DataisPresent()) {
    Log::Error("NO Data in the Inspector window");
    return;
  }
  JsonString = JsonUtility::ToJson(GamesList);
}

std::string JsonGenerator::FetchJson() {
  if (!DataisPresent()) {
    Log::Error("NO Data in the Inspector window, Failed to Fetch");
    return "abc";
  }
  return JsonUtility::ToJson(GamesList);
}

void JsonGenerator::Reflect(TypeBuilder<JsonGenerator>& t) {
  t.Field("GamesList", &JsonGenerator::GamesList);
  t.Field("JsonString", &JsonGenerator::JsonString);
  t.Op("DataisPresent", &JsonGenerator::DataisPresent);
  t.Op("GenerateJson", &JsonGenerator::GenerateJson);
  t.Op("FetchJson", &JsonGenerator::FetchJson);
}

WORKSITE_COMPONENT(JsonGenerator)

}  // namespace ws
