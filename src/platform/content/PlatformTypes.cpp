#include "platform/content/TypeBuilder.h"

namespace sleigh {

void RegisterPlatformTypes(TypeRegistry& /*registry*/) {}

}  // namespace sleigh
