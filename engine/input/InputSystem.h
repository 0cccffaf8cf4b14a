// Feeds Input once per frame, right after the event pump: SDL's mouse button 1 and first touch
// finger (the primary pointer), the keyboard and typed text, scripted events at their frames,
// and events queued by tests or bots. Each button and key changes at most once per frame, so a
// press and release inside one frame still give a down frame followed by an up frame; what is
// held back waits in an InputQueue, which costs the same per event however much waits.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptStream.h"

namespace engine {

class InputSystem : public Subsystem {
public:
    // Scripted events come into the queue only while fewer than this wait in it: a script that
    // holds back more (thousands of presses in one frame) is read on as the queue drains, in its
    // own order, so a stream's memory stays bounded by its read-ahead.
    static constexpr size_t kMaxWaiting = InputScriptStream::kReadAhead;

    InputSystem();  // listens to the EventPump's SDL events
    explicit InputSystem(InputScript script) : InputSystem() { AddScript(std::move(script)); }
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    int priority() const override { return SubsystemPriority::kInput; }
    void BeginFrame() override;

    // Scripted events are delivered in the frame whose Time::frameCount() they name (or at once,
    // if that frame has passed, or later while kMaxWaiting events wait).
    void AddScript(InputScript script);
    // A script read from its file as the frames run; its events of a frame follow those of the
    // in-memory scripts and earlier streams. A bad line found on the way is logged as an error,
    // ends the stream's input and asks the runtime to quit after that frame (scriptError() then
    // says why).
    void AddScript(std::unique_ptr<InputScriptStream> stream);
    bool scriptFinished() const { return nextScripted_ >= script_.size() && streams_.empty(); }
    const std::string& scriptError() const { return scriptError_; }  // empty: none
    // Queues an event for the next frame's latch (tests, the autoplay bot).
    void Enqueue(InputEvent e) { queue_.Push(std::move(e)); }
    size_t waiting() const { return queue_.size(); }  // events held back for a later frame
    // Every event from then on is written to the recorder in the frame it takes effect
    // (null: no recording). The recorder must outlive the system or be cleared first.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // Translates one SDL event (the EventPump calls this through its listener).
    void HandleEvent(const SDL_Event& e);

private:
    void ReleaseEverything();

    int listener_ = 0;
    InputQueue queue_;
    std::vector<InputScript::Entry> script_;
    size_t nextScripted_ = 0;
    std::vector<std::unique_ptr<InputScriptStream>> streams_;  // in the order they were added
    InputScript::Entry streamed_;  // the stream's entry being taken, kept for its storage
    std::string scriptError_;
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
    };
    std::optional<Finger> primaryFinger_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine
