// A test-scene component that does nothing at its start-up or per frame.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class TestCompression : public Component {
 public:
  static void Reflect(TypeBuilder<TestCompression>& t);
};

}  // namespace ws
