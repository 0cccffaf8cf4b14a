#include "game/services/ExceptionHandler.h"

#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "toolkit/M.h"

// The log calls its listeners on the thread that wrote the message; the store's writer thread
// writes too. Those messages wait here for the main thread's next frame.
struct ExceptionHandler::Inbox {
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::optional<engine::LogMessage> latest;
};

namespace {

const char* TypeName(engine::LogType type) {
    return type == engine::LogType::Exception ? "Exception" : "Error";
}

}  // namespace

void ExceptionHandler::Awake() {
    dt = time;  // nothing visible until the first error
    style.wordWrap = true;
    background_ = engine::SpriteTexture::Create(1, 1, Color(0, 0, 0, 0));
    style.background = background_;
    inbox_ = std::make_shared<Inbox>();
    Restyle();
}

void ExceptionHandler::OnEnable() {
    inbox_->mainThread = std::this_thread::get_id();
    std::shared_ptr<Inbox> inbox = inbox_;
    listener_ = engine::Log::AddListener([this, inbox](const engine::LogMessage& m) {
        if (m.type != engine::LogType::Error && m.type != engine::LogType::Exception) return;
        if (std::this_thread::get_id() == inbox->mainThread) {
            Take(m);
            return;
        }
        std::lock_guard lock(inbox->mutex);
        inbox->latest = m;
    });
}

void ExceptionHandler::OnDisable() {
    // Returns only once no listener call is under way, so `this` is not used after it.
    engine::Log::RemoveListener(listener_);
    listener_ = 0;
}

void ExceptionHandler::Take(const engine::LogMessage& m) {
    error = std::string(TypeName(m.type)) + ": " + m.text + "\n" + m.stackTrace;
    dt = 0;
    Restyle();  // fully opaque from the moment of the error
}

void ExceptionHandler::Update() {
    std::optional<engine::LogMessage> fromElsewhere;
    {
        std::lock_guard lock(inbox_->mutex);
        fromElsewhere.swap(inbox_->latest);
    }
    if (fromElsewhere) Take(*fromElsewhere);
    dt = M::Clamp(dt + DT(), 0.0f, time);
    Restyle();
}

void ExceptionHandler::Restyle() {
    t = curve.Evaluate(time > 0 ? dt / time : 1.0f);
    style.fontSize = float(fontSize);
    style.textColor = foregroundColor;
    style.textColor.a *= t;
    Color back = backgroundColor;
    back.a *= t;
    background_->SetPixel(0, 0, back);
    background_->Apply();
}

void ExceptionHandler::OnImGui() { engine::Gui::Label(error, style); }

void ExceptionHandler::Register() {
    engine::TypeRegistry::Register<ExceptionHandler>("ExceptionHandler")
        .Field("curve", &ExceptionHandler::curve)
        .Field("foregroundColor", &ExceptionHandler::foregroundColor)
        .Field("backgroundColor", &ExceptionHandler::backgroundColor)
        .Field("fontSize", &ExceptionHandler::fontSize)
        .Field("time", &ExceptionHandler::time);
}
