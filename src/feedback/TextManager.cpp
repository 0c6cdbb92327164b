/*
 * Takes a free label from the pool and has it place itself, show the text and start its pop.
 */
#include "feedback/TextManager.h"

#include "feedback/TextPool.h"
#include "feedback/TextTemplate.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

void TextManager::PlayText(std::string textString, Vec3 position, float size) {
    pool->GetAvailableTextTemplate().Setup(std::move(textString), position, size);
}

void TextManager::Describe(TypeBuilder& t) {
    t.Field("pool", &TextManager::pool).Operation("PlayText", &TextManager::PlayText);
}

}  // namespace sleigh
