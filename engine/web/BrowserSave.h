// The save in a browser tab. The page's files live in its memory, so the data folder is mounted
// on IndexedDB (Emscripten's IDBFS): filled from there before the game starts, and copied back
// soon after the store commits (at most once a second while playing) and at once when the page
// is hidden or closed, after the store has committed everything it holds. Browser builds only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemPriority.h"
#include "engine/store/SaveSyncSchedule.h"

namespace engine {

class BrowserSave : public Subsystem {
public:
    // Mounts `dir` on IndexedDB and reads into it what the last visit kept, then calls `ready`
    // from a later turn of the page's event loop. Where the browser keeps no IndexedDB (some
    // private windows), a warning says so and the game plays from memory.
    static void Mount(const std::string& dir, std::function<void()> ready);
    // One more copy, after the game has ended and closed its store.
    static void CopyOnce();

    BrowserSave();  // listens for the page being hidden or closed; one at a time
    ~BrowserSave() override;
    BrowserSave(const BrowserSave&) = delete;
    BrowserSave& operator=(const BrowserSave&) = delete;

    int priority() const override { return SubsystemPriority::kSaveCopy; }
    void EndFrame() override;  // starts a copy when one is due

    void PageHidden();                                   // commit everything, copy at once
    void CopyFinished(bool ok, const std::string& why);  // the page's answer to a copy

private:
    void StartCopyIfDue(bool urgent);

    SaveSyncSchedule schedule_;
    bool failing_ = false;  // the last copy failed: said once, until one works again
};

}  // namespace engine
