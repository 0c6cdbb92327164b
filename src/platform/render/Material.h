#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rgba.h"

namespace sleigh {

/// A renderer's own material instance: named colour properties. "_BaseColor" is the lit colour and
/// "_ColorDim" the shade of faces turned away from the light (the renderer derives it as 0.8 x base
/// when it was never set).
class Material {
public:
    void SetColor(std::string_view property, Rgba color);
    /// The colour of a property; white when it was never set.
    Rgba GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

private:
    struct Property {
        std::string name;
        Rgba color;
    };
    std::vector<Property> _colors;
};

}  // namespace sleigh
