/*
 * Registers a component that reflects no fields and no operations.
 */
#include "ads/TestCompression.h"

#include "platform/core/Reflection.h"

namespace ws {

void TestCompression::Reflect(TypeBuilder<TestCompression>&) {}

WORKSITE_COMPONENT(TestCompression)

}  // namespace ws
