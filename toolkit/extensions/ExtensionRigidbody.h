// The rigid-body family: freeze flags by axis or in the usual sets, stopping, and gravity.
#pragma once

#include "engine/physics/Rigidbody.h"

namespace ext {

// The freeze flags become exactly these six (position x, y, z: 2, 4, 8; rotation: 16, 32, 64).
inline void Constraints(engine::Rigidbody* rb, bool isFrzPosX, bool isFrzPosY, bool isFrzPosZ,
                        bool isFrzRotX, bool isFrzRotY, bool isFrzRotZ) {
    int c = (isFrzPosX ? 2 : 0) | (isFrzPosY ? 4 : 0) | (isFrzPosZ ? 8 : 0) | (isFrzRotX ? 16 : 0) |
            (isFrzRotY ? 32 : 0) | (isFrzRotZ ? 64 : 0);
    rb->setConstraints(engine::RigidbodyConstraints(c));
}
inline void FreezeAll(engine::Rigidbody* rb) {
    rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
}
inline void FreezePos(engine::Rigidbody* rb) {
    rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
}
inline void FreezeRot(engine::Rigidbody* rb) {
    rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
}
inline void None(engine::Rigidbody* rb) { rb->setConstraints(engine::RigidbodyConstraints::None); }
inline void V0(engine::Rigidbody* rb) { rb->setVelocity({0, 0, 0}); }
inline void UseG(engine::Rigidbody* rb, bool b) { rb->setUseGravity(b); }
inline void NoG(engine::Rigidbody* rb) { UseG(rb, false); }

}  // namespace ext
