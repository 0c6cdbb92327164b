/*
 * Hands the theme name and the two music ids to the type builder as named fields.
 */
#include "course/LevelTheme.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void LevelTheme::Describe(TypeBuilder& t) {
    t.Field("theme", &LevelTheme::theme)
        .Field("music", &LevelTheme::music)
        .Field("musicLayer", &LevelTheme::musicLayer);
}

}  // namespace sleigh
