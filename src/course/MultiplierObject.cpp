/*
 * Runs an arithmetic gate from its blank start to its removal. FirstFrame blanks a gate that is
 * not set up, EveryFrame watches its distance to the player and calls Randomize once it is near,
 * and Randomize picks a label by herd size and sets the setup flag. When the player enters,
 * TriggerEntered has ApplyToHerd parse the shown label and change the herd, then Retire switches
 * the gate off. ParseNumber serves both that step and the check made while content loads.
 */
#include "course/MultiplierObject.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "herd/PlayerSanta.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/math/RandomService.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {

// TooLarge is kept apart from NotANumber because loading refuses only the first, while ApplyToHerd
// throws on both.
enum class NumberParse { Ok, NotANumber, TooLarge };

/// A decimal integer with an optional sign and surrounding blanks.
NumberParse ParseNumber(std::string_view text, int& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars reads a '-' sign but no '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    // Tested before the end check, so a huge number counts as TooLarge even with other text behind
    // it.
    if (error == std::errc::result_out_of_range) return NumberParse::TooLarge;
    // The number must fill the whole text: "7a" stops at the 'a' and an empty text gives an error,
    // so both are NotANumber.
    if (error != std::errc{} || stop != end) return NumberParse::NotANumber;
    return NumberParse::Ok;
}

std::string Labelled(char symbol, int number) { return std::string(1, symbol) + std::to_string(number); }

}  // namespace

/// Gate labels load as text; a number that does not fit an int is broken content.
template <>
struct Codec<MultiplierObject::LabelText> {
    static void Read(const Json& j, MultiplierObject::LabelText& out, LoadContext& ctx) {
        std::string text;
        Codec<std::string>::Read(j, text, ctx);
        int number = 0;
        // The operation character is cut off before parsing, so "-2147483648" is read as
        // 2147483648 and refused. Text that is malformed in other ways still loads, and
        // ApplyToHerd deals with it when the gate is entered.
        if (text.size() > 1 && MultiplierObject::OperationOf(text[0]) &&
            ParseNumber(std::string_view(text).substr(1), number) == NumberParse::TooLarge)
            ctx.Fail("\"" + text + "\": the number does not fit a 32-bit integer");
        out = std::move(text);
    }
    static Json Write(const MultiplierObject::LabelText& v, SaveContext&) {
        return static_cast<const std::string&>(v);
    }
};

// The match is exact: 'X' and '*' give an empty result, as 'x' is the one sign for multiplying.
std::optional<MultiplierObject::MathOperation> MultiplierObject::OperationOf(char symbol) {
    switch (symbol) {
        case '+':
            return MathOperation::ADD;
        case 'x':
            return MathOperation::MUL;
        case '/':
            return MathOperation::DIV;
        case '-':
            return MathOperation::SUB;
        default:
            return std::nullopt;
    }
}

void MultiplierObject::FirstFrame() {
    if (setup) return;
    multiplierValue.clear();
    sprite->SetEnabled(false);
}

void MultiplierObject::EveryFrame() {
    // Copies a changed multiplierValue to the label by the next frame and leaves an unchanged
    // label alone.
    if (label->Text() != multiplierValue) label->SetText(multiplierValue);
    if (setup) return;
    const float ahead = Node().Position().z - PlayerSanta::Instance().Unwrap().Node().Position().z;
    // The distance is signed, so a waiting gate already behind the player, say at -50, draws its
    // label too.
    if (ahead < kRandomizeDistance) Randomize();
}

void MultiplierObject::Setup() { label->SetText(multiplierValue); }

void MultiplierObject::ForcePositive(int value) {
    std::string text = Labelled('+', value);
    sprite->color = positive;
    multiplierValue = text;
    label->SetText(std::move(text));
}

// Operation and number by the herd size; the lists keep their exact orders and lengths.
void MultiplierObject::Randomize() {
    // Repeated characters are weights: in the middle list '+' fills 3 of 6 places, in the large
    // list '-' fills 5 of 7. The bounds given to Range below must match these lengths.
    static constexpr char kSmallHerd[] = {'+', '-', 'x'};
    static constexpr char kMiddleHerd[] = {'+', '+', '-', '+', '/', 'x'};
    static constexpr char kLargeHerd[] = {'+', '-', '-', '-', '-', '-', '+'};
    const int q = PlayerSanta::Instance().Unwrap().multiplierQuantity;
    RandomService& random = Engine::Current().Random();
    std::string text;
    if (q <= 2) {
        text = "+" + std::to_string(random.Range(2, 5));
    } else if (q <= 5) {
        const char symbol = kSmallHerd[random.Range(0, 3)];
        // Caps a subtraction below the herd size. The upper bound of Range is exclusive, so q = 3
        // or 4 gives m = 2 and always "-1", while q = 5 gives m = 3 and "-1" or "-2".
        const int m = static_cast<int>(static_cast<float>(q) * 0.7f);
        const int n = symbol == 'x' ? 2 : (symbol == '-' ? random.Range(1, m) : random.Range(1, 11));
        text = Labelled(symbol, n);
    } else if (q <= 10) {
        const char symbol = kMiddleHerd[random.Range(0, 6)];
        const int n = (symbol == '/' || symbol == 'x') ? 2 : random.Range(1, 5);
        text = Labelled(symbol, n);
    } else {
        const char symbol = kLargeHerd[random.Range(0, 7)];
        // Draws 4 to 10, so even the smallest herd here, 11, keeps one after the largest
        // subtraction.
        text = Labelled(symbol, random.Range(4, 11));
    }
    // A "-" or "/" gate stays on the course on its negative colour and can be passed.
    sprite->color = (text[0] == '-' || text[0] == '/') ? negative : positive;
    multiplierValue = text;
    sprite->SetEnabled(true);
    // Ends the waiting state: later frames return before the distance test, so the label is drawn
    // once.
    setup = true;
    label->SetText(std::move(text));
}

void MultiplierObject::TriggerEntered(Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    VibrationManager::Instance().SmallVibration();
    // Must come before Retire, which deactivates the label this reads. If it throws, Retire does
    // not run.
    ApplyToHerd(other);
    Retire();
}

void MultiplierObject::ApplyToHerd(Collider& other) {
    PlayerSanta* santa = other.Owner().GetComponent<PlayerSanta>();
    const std::string& text = label->Text();
    int n = 0;
    // The number is checked before the operation: "+a" or a lone "x" throws here, while "?5"
    // parses, leaves the herd alone at the next test and the gate still retires.
    if (text.empty() || ParseNumber(std::string_view(text).substr(1), n) != NumberParse::Ok)
        throw FormatError("gate label \"" + text + "\" is not an operation and a number");
    const std::optional<MathOperation> operation = OperationOf(text[0]);
    if (!operation) return;
    if (!santa) throw NullReference(other.Owner().Path() + " carries no PlayerSanta");
    // Before the herd changes, so the gate is heard ahead of its first deer.
    const bool grows = *operation == MathOperation::ADD || *operation == MathOperation::MUL;
    SoundManager::Instance().PlayAudio(grows ? "Gate" : "GateBad");
    switch (*operation) {
        case MathOperation::ADD:
            santa->Add(n);
            break;
        case MathOperation::SUB:
            santa->Subtract(n);
            break;
        case MathOperation::DIV:
            santa->Divide(n);
            break;
        case MathOperation::MUL:
            santa->Multiply(n);
            break;
    }
    // Called after the herd has changed, so listeners find the new herd.
    santa->onGatePassed.Call(text);
}

// Used: the panel and label go, the collider stops triggering, the object follows after a delay.
void MultiplierObject::Retire() {
    sprite->SetEnabled(false);
    label->Owner().SetActive(false);
    Collider* collider = GetComponent<Collider>();
    if (!collider) throw NullReference(Owner().Path() + " has no collider");
    // The object lives on until the delay ends, so without this a second entry could apply the
    // label again.
    collider->SetEnabled(false);
    Engine::Current().Destroy(Owner(), kRemoveDelaySeconds);
}

void MultiplierObject::Describe(TypeBuilder& t) {
    t.Field("multiplierValue", &MultiplierObject::multiplierValue)
        .Field("label", &MultiplierObject::label)
        .Field("setup", &MultiplierObject::setup)
        .Field("sprite", &MultiplierObject::sprite)
        .Field("positive", &MultiplierObject::positive)
        .Field("negative", &MultiplierObject::negative)
        .Operation("Setup", &MultiplierObject::Setup)
        .Operation("ForcePositive", &MultiplierObject::ForcePositive);
}

}  // namespace sleigh
