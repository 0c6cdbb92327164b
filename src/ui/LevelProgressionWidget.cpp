#include "ui/LevelProgressionWidget.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void LevelProgressionWidget::Describe(TypeBuilder&) {}

}  // namespace sleigh
