#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UiPopup.h"

namespace sleigh {

class TypeBuilder;

/// A plain alert: the base popup and nothing more.
class AlertPopup : public UiPopup {
public:
    static Ref<UiPopup> instance;  ///< the live alert popup, set in Created

    void Created() override;
    /// Puts `text` on the alert's "Message" label and queues the alert; nothing without a live alert.
    static void ShowMessage(const std::string& text);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
