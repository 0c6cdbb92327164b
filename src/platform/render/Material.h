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
    static constexpr std::string_view kBaseColor = "_BaseColor";
    static constexpr std::string_view kColorDim = "_ColorDim";

    Material() = default;
    Material(const Material&) = default;
    /// Changes what its renderer draws, as SetColor does.
    Material& operator=(const Material& other);

    void SetColor(std::string_view property, Rgba color);
    /// The colour of a property; white when it was never set.
    Rgba GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    /// GetColor of the two properties every frame reads, without a lookup by name.
    Rgba BaseColor() const { return _base.color; }
    Rgba ColorDim() const { return _dim.color; }

private:
    struct Slot {
        Rgba color = Rgba::White();
        bool set = false;
    };
    struct Property {
        std::string name;
        Rgba color;
    };
    /// The well-known property's slot, or null for any other name.
    Slot* Known(std::string_view property) {
        return property == kBaseColor ? &_base : property == kColorDim ? &_dim : nullptr;
    }
    const Slot* Known(std::string_view property) const {
        return property == kBaseColor ? &_base : property == kColorDim ? &_dim : nullptr;
    }

    Slot _base;
    Slot _dim;
    std::vector<Property> _colors;  ///< every other property
};

}  // namespace sleigh
