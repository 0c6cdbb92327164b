#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Ref.h"

namespace sleigh {

class SceneObject;
struct Quat;

/// A stored object description cloned into the scene at run time: a template file under content/
/// ("templates/deer.json") or an object of the scene used as a template.
struct ObjectTemplate {
    std::string file;                              ///< the template file, when it comes from one
    std::shared_ptr<const nlohmann::json> object;  ///< the parsed root object of that file
    Ref<SceneObject> live;                         ///< the scene object, when it is one

    bool IsSet() const { return object != nullptr || live.Alive(); }
    std::string Describe() const;
    /// The rotation the template is authored with: a live object's local rotation, or the file's Euler
    /// angles (identity when it gives none).
    Quat AuthoredRotation() const;
};

}  // namespace sleigh
