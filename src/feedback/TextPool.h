#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class TextTemplate;
class TypeBuilder;

/// Owns the reusable floating labels: clones of one template label, children of the pool's node. The
/// pool grows in batches that double in size and never shrinks.
class TextPool : public Behaviour {
public:
    Ref<TextTemplate> templateLabel;  ///< content name "template"; made inactive, only cloned
    std::vector<Ref<TextTemplate>> instantiatedTemplates;  ///< every label ever made, in creation order
    /// Most labels content may ask the first growth to add.
    static constexpr int kMaxPoolsize = 1000;

    int poolsize = 2;  ///< labels the next growth adds; doubles after each

    /// Hides the template and makes the first batch.
    void FirstFrame() override;
    /// The first label whose pop is not playing, made active; grows the pool when all are busy.
    /// Throws NullReference when growing added nothing (a poolsize below 1).
    TextTemplate& GetAvailableTextTemplate();
    /// CreatePool, then doubles poolsize.
    void IncreasePool();
    /// Adds poolsize new clones of the template.
    void CreatePool();

    static void Describe(TypeBuilder& t);

private:
    TextTemplate* FindAvailable() const;
};

}  // namespace sleigh
