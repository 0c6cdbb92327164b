/*
 * Registers the three values of a finish step under the names a record gives them.
 */
#include "course/EndLevelConfig.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void EndLevelConfig::DescribeRecord(RecordBuilder<EndLevelConfig>& r) {
    r.Add("color", &EndLevelConfig::color)
        .Add("number", &EndLevelConfig::number)
        .Add("scale", &EndLevelConfig::scale);
}

}  // namespace sleigh
