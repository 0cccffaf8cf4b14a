#include "engine/web/BrowserSave.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

bool gMounted = false;  // false: no IndexedDB behind the folder; nothing to copy to
std::function<void()> gReady;
engine::BrowserSave* gCurrent = nullptr;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

extern "C" {
void island_save_mounted(int ok);
void island_save_copied(int ok);
void island_page_hidden();
}

// The page's side, in the page's own language (kept as written: a C++ formatter would break
// it). A failure leaves its reason in Module.islandSaveError.
// clang-format off
EM_JS(void, island_js_mount, (const char* dir), {
    const path = UTF8ToString(dir);
    function fail(e) {
        Module.islandSaveError = String((e && (e.message || e.name)) || e);
        _island_save_mounted(0);
    }
    try {
        if (!FS.analyzePath(path).exists) FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        setTimeout(function() { fail(e); }, 0);
        return;
    }
    FS.syncfs(true, function(e) { if (e) fail(e); else _island_save_mounted(1); });
});

EM_JS(void, island_js_copy, (), {
    FS.syncfs(false, function(e) {
        if (e) Module.islandSaveError = String(e.message || e.name || e);
        _island_save_copied(e ? 0 : 1);
    });
});

// Hidden is the last moment a page can count on (a phone may drop a page in the background
// without another word); pagehide covers closing where hiding did not come first.
EM_JS(void, island_js_listen, (), {
    if (Module.islandPageListeners) return;
    Module.islandPageListeners = true;
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState == 'hidden') _island_page_hidden();
    });
    window.addEventListener('pagehide', function() { _island_page_hidden(); });
});

EM_JS(char*, island_js_error, (), {
    const s = Module.islandSaveError || "unknown reason";
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// clang-format on

namespace {

std::string PageError() {
    char* text = island_js_error();
    std::string why = text ? text : "";
    std::free(text);
    return why;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void island_save_mounted(int ok) {
    gMounted = ok != 0;
    if (!gMounted)
        engine::Log::Warning("save: this browser keeps no IndexedDB for the page (" + PageError() +
                             "); progress lasts until the page is closed");
    if (auto ready = std::exchange(gReady, nullptr)) ready();
}

EMSCRIPTEN_KEEPALIVE void island_save_copied(int ok) {
    if (gCurrent) gCurrent->CopyFinished(ok != 0, ok ? std::string() : PageError());
}

EMSCRIPTEN_KEEPALIVE void island_page_hidden() {
    if (gCurrent) gCurrent->PageHidden();
}

}  // extern "C"

namespace engine {

void BrowserSave::Mount(const std::string& dir, std::function<void()> ready) {
    gReady = std::move(ready);
    island_js_mount(dir.c_str());
}

void BrowserSave::CopyOnce() {
    if (gMounted) island_js_copy();  // its answer finds no BrowserSave, and is not needed
}

BrowserSave::BrowserSave() {
    gCurrent = this;
    island_js_listen();
}

BrowserSave::~BrowserSave() {
    if (gCurrent == this) gCurrent = nullptr;
}

void BrowserSave::EndFrame() { StartCopyIfDue(false); }

void BrowserSave::PageHidden() {
    Store::Main().Flush();  // without a writer thread: commits here and now
    StartCopyIfDue(true);
}

void BrowserSave::StartCopyIfDue(bool urgent) {
    if (!gMounted) return;
    const std::uint64_t commits = Store::Main().CommitCount();
    if (!schedule_.Due(commits, Now(), urgent)) return;
    schedule_.Started(commits, Now());
    island_js_copy();
}

void BrowserSave::CopyFinished(bool ok, const std::string& why) {
    schedule_.Finished(ok);
    if (!ok && !failing_)
        Log::Error("save: cannot keep the save in the browser's storage (" + why +
                   "); trying again");
    else if (ok && failing_)
        Log::Message("save: the browser's storage takes the save again");
    failing_ = !ok;
    StartCopyIfDue(false);  // an urgent request that came meanwhile
}

}  // namespace engine
