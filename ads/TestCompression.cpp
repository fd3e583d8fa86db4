#include "ads/TestCompression.h"

namespace ws {

void TestCompression::Reflect(TypeBuilder<TestCompression>&) {}

WORKSITE_COMPONENT(TestCompression)

}  // namespace ws
