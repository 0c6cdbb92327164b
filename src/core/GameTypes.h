#pragma once

namespace sleigh {

class TypeRegistry;

/// Registers every game component with the content system.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace sleigh
