/*
 * Applies the colours chosen in the shop to the current player's ball and sleigh and to each deer
 * of the herd. It polls every frame: a new player or a changed choice dresses everything again,
 * otherwise just the deer that joined since the last frame.
 */
#include "progress/ChosenLooks.h"

#include "herd/PlayerSanta.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "progress/Shop.h"

namespace sleigh {

namespace {

constexpr float kDimFactor = 0.8f;  ///< the shade of the faces turned away, as authored colours have
constexpr const char* kBallPath[] = {"Ball"};
constexpr const char* kSleighPath[] = {"Sleigh", "Model", "Seat"};
constexpr const char* kDeerPath[] = {"Model", "Saddle"};

// Searches direct children only; Dress calls it once per path level.
SceneObject* ChildNamed(SceneObject& parent, const char* name) {
    for (const auto& child : parent.Children())
        if (child->name == name) return child.get();
    return nullptr;
}

}  // namespace

void ChosenLooks::EveryFrame() {
    const Shop* items = shop.Get();
    const PlayerController* players = PlayerController::instance.Get();
    Player* player = players ? players->currentPlayer.Get() : nullptr;
    if (!items || !player) return;
    // Adding 1 maps an unset choice to 0: ball 2, sleigh 0 and deer unset give 3001000. The parts
    // stay distinct while the sleigh and deer choices are below 999.
    const Preferences& prefs = Engine::Current().Prefs();
    // The three choices packed in one number: a change of any is a change of it.
    const long version = (prefs.GetInt("Lookball", -1) + 1) * 1000000L +
                         (prefs.GetInt("Looksleigh", -1) + 1) * 1000L + (prefs.GetInt("Lookdeer", -1) + 1);
    if (_dressed != player || version != _looksVersion) {
        _dressed = player;
        _looksVersion = version;
        // Makes the loop below go over the whole herd again.
        _dressedDeer = 0;
        Dress(player->Owner(), kBallPath, 1, "ball");
        Dress(player->Owner(), kSleighPath, 3, "sleigh");
    }
    const PlayerSanta* santa = PlayerSanta::Instance().Get();
    if (!santa) return;
    // The first entry of the herd is the sleigh; each deer is dressed once, as it joins.
    for (size_t i = std::max<size_t>(_dressedDeer, 1); i < santa->instantiatedList.size(); ++i)
        if (SceneNode* deer = santa->instantiatedList[i].Get()) Dress(deer->Owner(), kDeerPath, 2, "deer");
    // Also follows a herd that shrank, so deer joining later are dressed.
    _dressedDeer = santa->instantiatedList.size();
}

void ChosenLooks::Dress(SceneObject& root, const char* const* path, size_t depth, const char* part) const {
    SceneObject* target = &root;
    for (size_t i = 0; i < depth && target; ++i) target = ChildNamed(*target, path[i]);
    MeshRenderer* renderer = target ? target->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The renderer's own colour is never written here, so it remains the starting point at every
    // dressing. If the colour comes out unchanged, an authored dim shade with non-zero alpha is
    // kept; otherwise the shade is derived by kDimFactor.
    Rgba color = renderer->color;
    shop->ChosenColor(part, color);
    Material& material = renderer->GetMaterial();
    material.SetColor(Material::kBaseColor, color);
    material.SetColor(Material::kColorDim, renderer->dimColor.a > 0.0f && color == renderer->color
                                               ? renderer->dimColor
                                               : color * kDimFactor);
}

void ChosenLooks::Describe(TypeBuilder& t) { t.Field("shop", &ChosenLooks::shop); }

}  // namespace sleigh
