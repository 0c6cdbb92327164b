/*
 * Runs one floating label: Setup restarts it for a new text, and its tween's playing state tells
 * the pool when it can be reused.
 */
#include "feedback/TextTemplate.h"

#include "platform/content/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

void TextTemplate::Setup(std::string label, Vec3 worldPosition, float size) {
    Node().SetPosition(worldPosition);
    tween->PlayAt(0.0f);
    text->SetText(std::move(label));
    text->fontSize = size;
    tween->Play();
    // Turned at once, so that the label does not keep its old heading until the next EveryFrame.
    FaceCamera();
}

bool TextTemplate::IsAvailable() const { return !tween->IsPlaying(); }

void TextTemplate::EveryFrame() { FaceCamera(); }

void TextTemplate::FaceCamera() {
    const Ref<Camera> camera = Camera::Main();
    // Copies the camera's direction instead of aiming at its position, so all labels stay parallel
    // to one another.
    Node().SetForward(camera->Node().Forward());
}

void TextTemplate::Describe(TypeBuilder& t) {
    t.Field("text", &TextTemplate::text)
        .Field("tween", &TextTemplate::tween)
        .Operation("Setup", &TextTemplate::Setup);
}

}  // namespace sleigh
