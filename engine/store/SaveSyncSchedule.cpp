#include "engine/store/SaveSyncSchedule.h"

namespace engine {

bool SaveSyncSchedule::Due(std::uint64_t commits, double now, bool urgent) {
    if (urgent) urgentWaiting_ = true;
    if (busy_) return false;
    if (commits <= copied_) {
        urgentWaiting_ = false;  // nothing new to keep
        return false;
    }
    return urgentWaiting_ || now - lastStart_ >= interval_;
}

void SaveSyncSchedule::Started(std::uint64_t commits, double now) {
    busy_ = true;
    copying_ = commits;
    lastStart_ = now;
    urgentWaiting_ = false;
}

void SaveSyncSchedule::Finished(bool ok) {
    busy_ = false;
    if (ok && copying_ > copied_) copied_ = copying_;
}

}  // namespace engine
