// Configuration values as component field defaults: every "<Type>.<field>" key of
// content/config (e.g. "PelmoSdk.JsonAddress") fills that field of a new instance when
// it is made, before scene data and command-line field overrides, which therefore win.
// Read-only fields and properties are skipped. A value that does not fit logs one
// error naming the key (never the value of a secret-looking key) and is skipped.
#pragma once

#include "platform/core/Reflection.h"

namespace ws {

void ApplyComponentConfiguration(const TypeInfo& type, void* self);

}  // namespace ws
