/*
 * Restarts its window when the distance drops more than minProgress_ below best_; smaller gains
 * leave best_ alone and add up.
 */
#include "app/StuckDetector.h"

namespace bot {

bool StuckDetector::Update(float now, float distance) {
    if (!started_ || distance < best_ - minProgress_) {
        started_ = true;
        since_ = now;
        best_ = distance;
        return false;
    }
    if (now - since_ < window_) return false;
    started_ = false;
    return true;
}

}  // namespace bot
