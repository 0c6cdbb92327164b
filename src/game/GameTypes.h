#pragma once

namespace sleigh {

class TypeRegistry;

/// Registers every game component with the content system, folder by folder. The one place that names
/// every game folder: a folder itself (core/ included) registers only its own components.
void RegisterGameTypes(TypeRegistry& registry);

// Each game folder registers its own components, in its `<Folder>Types.cpp`.
void RegisterCoreTypes(TypeRegistry& registry);
void RegisterPlayerTypes(TypeRegistry& registry);
void RegisterHerdTypes(TypeRegistry& registry);
void RegisterCourseTypes(TypeRegistry& registry);
void RegisterCameraTypes(TypeRegistry& registry);
void RegisterUiTypes(TypeRegistry& registry);
void RegisterFeedbackTypes(TypeRegistry& registry);
void RegisterServicesTypes(TypeRegistry& registry);
void RegisterProgressTypes(TypeRegistry& registry);

}  // namespace sleigh
