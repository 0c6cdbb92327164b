/*
 * Forwards an authored operation to the CameraShake singleton, looked up on each call rather than
 * kept in a field.
 */
#include "camera/CameraShakeReceiver.h"

#include "camera/CameraShake.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

void CameraShakeReceiver::DoCameraShake() { CameraShake::Instance().Unwrap().SetShake(); }

void CameraShakeReceiver::Describe(TypeBuilder& t) {
    t.Operation("DoCameraShake", &CameraShakeReceiver::DoCameraShake);
}

}  // namespace sleigh
