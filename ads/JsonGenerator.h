// The authoring component with which the maker writes the remote sequence file: the
// file's data is edited in the scene (GamesList) and GenerateJson writes its text
// exactly as the engine's JSON utility does (compact, keys in field order, run state
// of the sequences left out). `worksite ads-json` runs it from the command line.
#pragma once

#include <string>

#include "ads/AllGamesData.h"
#include "platform/core/Component.h"

namespace ws {

class JsonGenerator : public Component {
 public:
  AllGamesData GamesList;  // the file's data
  std::string JsonString;  // the generated file text

  // At least one bundle identifier and at least one sequence.
  bool DataisPresent() const;
  // JsonString := the file text; without data logs "NO Data in the Inspector window".
  void GenerateJson();
  // The file text; without data logs an error and returns "abc".
  std::string FetchJson();

  static void Reflect(TypeBuilder<JsonGenerator>& t);
};

}  // namespace ws
