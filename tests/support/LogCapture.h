// Collects what the engine log receives during one test, with the stderr copy turned off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetEcho(false);
        handle_ = engine::Log::AddListener(
            [this](const engine::LogMessage& m) { messages_.push_back(m); });
    }
    ~LogCapture() {
        engine::Log::RemoveListener(handle_);
        engine::Log::SetEcho(true);
    }

    int Count(engine::LogType type) const {
        int n = 0;
        for (const auto& m : messages_) n += m.type == type;
        return n;
    }
    std::string All() const {
        std::string out;
        for (const auto& m : messages_)
            out += std::string(engine::LogTypeName(m.type)) + ": " + m.text + "\n";
        return out;
    }
    void Clear() { messages_.clear(); }

private:
    int handle_ = 0;
    std::vector<engine::LogMessage> messages_;
};
