#pragma once
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"

namespace sleigh {

class SpriteRenderer;
class TextLabel;
class TypeBuilder;

/// An arithmetic gate on the course: a label such as "+3", "-2", "x2" or "/2" on a coloured panel. A gate
/// that is not set up draws its label when the player comes within 600 units; passing through applies the
/// label to the herd once, then the gate removes itself.
class MultiplierObject : public Behaviour {
public:
    enum class MathOperation { ADD = 0, MUL = 1, DIV = 2, SUB = 3 };

    /// A gate label as text. Content rejects a label whose number does not fit an int.
    struct LabelText : std::string {
        using std::string::string;
        using std::string::operator=;
        LabelText() = default;
        LabelText(std::string text) : std::string(std::move(text)) {}
    };

    /// Distance ahead of the player (world z) below which a waiting gate draws its label.
    static constexpr float kRandomizeDistance = 600.0f;
    /// Scaled seconds a used gate stays before it is destroyed.
    static constexpr float kRemoveDelaySeconds = 2.0f;

    /// The label: one operation character and a decimal number; empty until the gate is set up.
    LabelText multiplierValue;
    Ref<TextLabel> label;
    /// True once the label is final; an authored gate with setup true never randomises.
    bool setup = false;
    /// The coloured panel.
    Ref<SpriteRenderer> sprite;
    /// Panel colour of "+" and "x" gates.
    Rgba positive;
    /// Panel colour of "-" and "/" gates.
    Rgba negative;

    void FirstFrame() override;
    void EveryFrame() override;
    void TriggerEntered(Collider& other) override;

    /// Shows multiplierValue on the label.
    void Setup();
    /// Makes the label "+value" on the positive colour (setup and the panel's switch stay as they are).
    void ForcePositive(int value);

    /// The operation a label character stands for; empty for any other character.
    static std::optional<MathOperation> OperationOf(char symbol);

    static void Describe(TypeBuilder& t);

private:
    void Randomize();
    void ApplyToHerd(Collider& other);
    void Retire();
};

}  // namespace sleigh
