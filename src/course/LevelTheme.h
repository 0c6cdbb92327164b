#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// The theme a level was generated in (its light and air stand in the level's own Atmosphere, its
/// scenery beside the track): its name and the music a run of the level plays, so the music follows the
/// loaded level, whatever its place in the play order.
class LevelTheme : public Behaviour {
public:
    std::string theme;       ///< the theme's name in the level themes ("forest")
    std::string music;       ///< audio id of the run's loop
    std::string musicLayer;  ///< audio id of its layer that rises with speed, "" for none

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
