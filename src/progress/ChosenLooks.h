#pragma once
#include <cstddef>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Player;
class SceneObject;
class Shop;
class TypeBuilder;

/// Puts the looks chosen in the shop on the ball, the sleigh and each deer as they appear. Looks are
/// colours only: the play is the same whatever the look.
class ChosenLooks : public Behaviour {
public:
    Ref<Shop> shop;  ///< the items and their colours

    void EveryFrame() override;
    static void Describe(TypeBuilder& t);

private:
    /// The look chosen for `part` on the renderer of `root`'s descendant at `path` ("Model/Seat").
    void Dress(SceneObject& root, const char* const* path, size_t depth, const char* part) const;

    Ref<Player> _dressed;     ///< the ball last dressed
    size_t _dressedDeer = 0;  ///< deer of its herd dressed so far
    long _looksVersion = -1;  ///< the preferences' look choice the dressing follows
};

}  // namespace sleigh
