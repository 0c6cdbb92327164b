#include "levelgen/LevelSceneWriter.h"

#include "levelgen/FailVolumes.h"
#include "levelgen/GapWarnings.h"
#include "levelgen/SceneryObject.h"
#include "levelgen/TakeOffChecks.h"

namespace sleigh {
namespace {

constexpr float kFinishAhead = 60.0f;      ///< metres of run-out before the finish area
constexpr float kFirstStepAhead = 7.0f;    ///< from the finish area to the middle of its first step (6 to 12)
constexpr float kFinishHeight = 36.0f;     ///< how high above the run-out the steps and the volume reach
constexpr float kUpperCatchCentre = 3.0f;  ///< a choice row's upper gate box: its centre above the node
constexpr float kUpperCatchHeight = 14.0f;  ///< and its height (4 m above the lower gate's box)

}  // namespace

GeneratedLevel LevelSceneWriter::Write(const CourseLayout& layout, const HerdBudget& herd) const {
    const std::string& level = _recipe.name;
    GeneratedLevel out;
    LevelJson templates = LevelJson::array();
    LevelJson templatePaths = LevelJson::array();
    for (const CourseLayout::Segment& seg : layout.segments) {
        templates.push_back(SegmentTemplate(seg));
        const std::string path = level + "/Course/Templates/" + seg.name;
        out.commands.push_back({path, "Setup"});
        if (seg.shape) {
            templatePaths.push_back(path);
            out.shapes.push_back(seg.shape->name);
            out.gaps += seg.shape->hasGap ? 1 : 0;
        }
    }
    out.commands.push_back({level + "/Course", "PlaceTemplates"});
    LevelJson gates = LevelJson::array();
    for (size_t i = 0; i < layout.gates.size(); ++i)
        gates.push_back(GateObject(layout.gates[i], static_cast<int>(i) + 1));
    out.gates = static_cast<int>(layout.gates.size());
    out.mostHerd = herd.Highest();
    out.carefulHerd = herd.Careful();
    const CourseLayout::Segment& final = layout.segments.back();
    out.length = final.origin.z + _library.finalLength;

    LevelJson children = LevelJson::array();
    children.push_back(
        {{"name", "Course"},
         {"components", LevelJson::array({{{"type", "CreateEnvironment"},
                                           {"templates", templatePaths},
                                           {"finalTemplate", level + "/Course/Templates/Final"},
                                           {"quantity", static_cast<int>(templatePaths.size())}}})},
         {"children",
          LevelJson::array({{{"name", "Templates"}, {"active", false}, {"children", templates}}})}});
    children.push_back({{"name", "Gates"}, {"children", gates}});
    if (!SceneryKinds().empty())
        children.push_back(
            SceneryObject(SceneryKinds(), _library.track.width, layout.profile, _recipe.seed, _corridor));
    if (_theme) children.push_back(ThemeObject());
    for (const LevelJson& volume : FailVolumes(layout.profile, layout.flight.radius, out.length))
        children.push_back(volume);
    for (const LevelJson& check : TakeOffChecks(layout)) children.push_back(check);
    for (const LevelJson& warning : GapWarnings(layout)) children.push_back(warning);
    AddFinish(children, final);
    children.push_back(PlayerObject());
    children.push_back({{"name", "PlayerController"},
                        {"components", LevelJson::array({{{"type", "PlayerController"},
                                                          {"currentPlayer", level + "/Player"}}})}});
    children.push_back({{"template", "templates/camera_rig.json"},
                        {"name", "CameraRig"},
                        {"position", LevelJson::array({0, 12, -22})},
                        {"components", CameraRigComponents()}});
    const LevelJson scene = {{"objects", LevelJson::array({{{"name", level}, {"children", children}}})}};
    out.skeleton = scene.dump(2) + "\n";
    return out;
}

// The multiplier steps run along the course (the row's local x turned onto world z) on the run-out. The
// finish volume stands on the first step, as high as the steps catch a ball, and a level carries both
// because each does a part of the finish the other does not:
// - the volume (FinishTrigger) is what wins a shipped level: the ball enters it in the same physics step
//   as the first step's volume, and its hook runs first, so PlaytimeController's Victory stores the level
//   there; it also marks the end of the course for the progress bar;
// - the step (EndLevelStep, through GameManager) then finds the level won, so it stores nothing again,
//   but it turns the player VICTORY (the camera's victory framing) and flashes.
// Whichever hook ran first, the level is stored once: the controller wins once.
// VictoryTrigger, which only sets the player's state, is not placed.
void LevelSceneWriter::AddFinish(LevelJson& children, const CourseLayout::Segment& final) const {
    const float finishZ = final.origin.z + kFinishAhead;
    children.push_back({{"template", "templates/finish_line.json"},
                        {"name", "FinishArea"},
                        {"position", Position(0.0f, final.origin.y + 0.3f, finishZ)},
                        {"rotation", LevelJson::array({0, -90, 0})},
                        {"scale", LevelJson::array({3, 3, 3})}});
    children.push_back(
        {{"template", "templates/volume_finish.json"},
         {"name", "FinishVolume"},
         {"position", Position(0.0f, final.origin.y, finishZ + kFirstStepAhead)},
         {"components", LevelJson::array({{{"type", "BoxCollider"},
                                           {"isTrigger", true},
                                           {"size", LevelJson::array({40, kFinishHeight, 2})},
                                           {"center", LevelJson::array({0, kFinishHeight * 0.5f, 0})}}})}});
}

LevelJson LevelSceneWriter::SegmentTemplate(const CourseLayout::Segment& seg) const {
    const std::string path = _recipe.name + "/Course/Templates/" + seg.name;
    LevelJson vectors = LevelJson::array();
    for (const auto& s : seg.steps) vectors.push_back(LevelJson::array({s[0], s[1]}));
    const TrackSpec& t = _library.track;
    LevelJson segment = {
        {"name", seg.name},
        {"components",
         LevelJson::array({{{"type", "SplinePath"},
                            {"generateTrack", true},
                            {"mode", "CatmullRom"},
                            {"trackWidth", t.width},
                            {"trackThickness", t.thickness},
                            {"samplesPerSegment", t.samplesPerSegment}},
                           {{"type", "MeshGeneration"}, {"splinePath", path}, {"vectors", vectors}},
                           {{"type", "MeshRenderer"}, {"color", TrackColor()}},
                           {{"type", "MeshCollider"}, {"friction", t.friction}}})}};
    TintTrack(segment["components"][0]);
    return segment;
}

const std::vector<SceneryKind>& LevelSceneWriter::SceneryKinds() const {
    return _theme && !_theme->scenery.empty() ? _theme->scenery : _library.scenery;
}

std::string LevelSceneWriter::TrackColor() const {
    return _theme ? _theme->trackColor : _library.track.color;
}

void LevelSceneWriter::TintTrack(LevelJson& splinePath) const {
    if (_theme && !_theme->bankTint.empty()) splinePath["bankTint"] = _theme->bankTint;
    if (_theme && !_theme->fieldTint.empty()) splinePath["fieldTint"] = _theme->fieldTint;
}

LevelJson LevelSceneWriter::CameraRigComponents() const {
    const std::string& level = _recipe.name;
    LevelJson components = LevelJson::array(
        {{{"type", "CameraFollow"}, {"santa", level + "/Player"}, {"deadFollow", level + "/Player"}}});
    if (!_theme) return components;
    LevelJson atmosphere = {{"type", "Atmosphere"}};
    const LevelJson fields = LevelJson::parse(_theme->atmosphere);
    for (const auto& [field, value] : fields.items()) atmosphere[field] = value;
    components.push_back(atmosphere);
    return components;
}

LevelJson LevelSceneWriter::ThemeObject() const {
    return {{"name", "Theme"},
            {"components", LevelJson::array({{{"type", "LevelTheme"},
                                              {"theme", _theme->name},
                                              {"music", _theme->music},
                                              {"musicLayer", _theme->musicLayer}}})}};
}

const char* LevelSceneWriter::GateTemplate(const std::string& label) {
    const char op = label.empty() ? '+' : label[0];
    if (op == '-' || op == '/') return "templates/gate_negative.json";
    return op == 'x' ? "templates/gate_multiply.json" : "templates/gate.json";
}

LevelJson LevelSceneWriter::GateObject(const CourseLayout::Gate& gate, int index) {
    LevelJson object = {{"template", GateTemplate(gate.label)},
                        {"name", "Gate" + std::to_string(index)},
                        {"position", Position(0.0f, gate.y, gate.z)}};
    if (!gate.label.empty())
        object["components"] = LevelJson::array(
            {{{"type", "MultiplierObject"}, {"setup", true}, {"multiplierValue", gate.label}}});
    // A choice row's upper gate catches a flight a little above or below its banner as well: its box
    // reaches down towards the lower gate (never to it) and up as far.
    if (gate.kind == CourseLayout::Gate::Kind::CHOICE_HIGH)
        object["components"].push_back({{"type", "BoxCollider"},
                                        {"isTrigger", true},
                                        {"center", LevelJson::array({0, kUpperCatchCentre, 0})},
                                        {"size", LevelJson::array({8, kUpperCatchHeight, 1})}});
    return object;
}

LevelJson LevelSceneWriter::PlayerObject() const {
    const std::string p = _recipe.name + "/Player";
    const auto effect = [](const char* name, LevelJson fields) {
        LevelJson component = {{"type", "ParticleEffect"}};
        for (auto& [k, v] : fields.items()) component[k] = v;
        LevelJson object = {{"name", name}};
        if (std::string(name) == "Dust") object["position"] = LevelJson::array({0, -0.8, 0});
        object["components"] = LevelJson::array({component});
        return object;
    };
    return {{"template", "templates/player.json"},
            {"name", "Player"},
            {"position", LevelJson::array({0, 2.0, 0.0})},
            {"components", LevelJson::array({{{"type", "PlayerInputController"},
                                              {"multiplierTemplate", "templates/gate.json"},
                                              {"dustParticle", p + "/Dust"},
                                              {"perfectTrail", p + "/Trail"},
                                              {"perfectExplosion", p + "/Explosion"}}})},
            {"children", LevelJson::array({effect("Dust", {{"burst", 0},
                                                           {"rate", 30},
                                                           {"looping", true},
                                                           {"lifetime", 0.6},
                                                           {"speed", 3},
                                                           {"spread", 0.8},
                                                           {"gravity", 2},
                                                           {"size", 0.4},
                                                           {"color", "#ffffff"},
                                                           {"endColor", LevelJson::array({1, 1, 1, 0})}}),
                                           effect("Trail", {{"burst", 0},
                                                            {"rate", 60},
                                                            {"looping", true},
                                                            {"lifetime", 0.8},
                                                            {"speed", 1},
                                                            {"spread", 1},
                                                            {"gravity", 0},
                                                            {"size", 0.5},
                                                            {"color", "#ffd23f"}}),
                                           effect("Explosion", {{"burst", 40},
                                                                {"lifetime", 0.8},
                                                                {"speed", 10},
                                                                {"spread", 1},
                                                                {"gravity", 5},
                                                                {"size", 0.5},
                                                                {"color", "#ff7f1a"}})})}};
}

}  // namespace sleigh
