/*
 * Lends out floating labels and makes more when all are busy. No label is handed back: a label
 * counts as free again once its pop animation stops, which FindAvailable checks on each request.
 */
#include "feedback/TextPool.h"

#include <algorithm>

#include "feedback/TextTemplate.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"

namespace sleigh {

void TextPool::FirstFrame() {
    templateLabel->Owner().SetActive(false);
    CreatePool();
}

void TextPool::CreatePool() {
    ContentLibrary& content = Engine::Current().Content();
    const SceneObject& source = templateLabel->Owner();
    // A negative poolsize cast to size_t would become a huge reservation, so it is raised to 0
    // first; the loop then adds nothing.
    instantiatedTemplates.reserve(instantiatedTemplates.size() + static_cast<size_t>(std::max(poolsize, 0)));
    for (int i = 0; i < poolsize; ++i) {
        SceneObject& clone = content.Clone(source, &Node());
        instantiatedTemplates.emplace_back(clone.GetComponent<TextTemplate>());
    }
}

void TextPool::IncreasePool() {
    CreatePool();
    // Doubled after the batch is made, so from 2 the growths add 2, 4 and 8 labels, and the total
    // goes 2, 4, 8, 16.
    poolsize = poolsize * 2;
}

TextTemplate* TextPool::FindAvailable() const {
    for (const auto& label : instantiatedTemplates)
        if (label->IsAvailable()) return label.Get();
    return nullptr;
}

TextTemplate& TextPool::GetAvailableTextTemplate() {
    TextTemplate* found = FindAvailable();
    if (!found) {
        IncreasePool();
        found = FindAvailable();
    }
    if (!found) throw NullReference("the text pool of " + Owner().Path() + " has no free label");
    // The label stays free until its tween plays, so the caller must call Setup before asking
    // again or may get the same label.
    found->Owner().SetActive(true);
    return *found;
}

void TextPool::Describe(TypeBuilder& t) {
    t.Field("template", &TextPool::templateLabel)
        .Field("instantiatedTemplates", &TextPool::instantiatedTemplates)
        .Field("poolsize", &TextPool::poolsize, 0, kMaxPoolsize)
        .Operation("IncreasePool", &TextPool::IncreasePool)
        .Operation("CreatePool", &TextPool::CreatePool);
}

}  // namespace sleigh
