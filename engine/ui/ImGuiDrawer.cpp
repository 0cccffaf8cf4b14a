#include "engine/ui/ImGuiDrawer.h"

#include <algorithm>

namespace engine {

ImGuiDrawer::ImGuiDrawer() { all_.push_back(this); }

ImGuiDrawer::~ImGuiDrawer() { std::erase(all_, this); }

bool ImGuiDrawer::IsRegistered(const ImGuiDrawer* d) {
    return std::find(all_.begin(), all_.end(), d) != all_.end();
}

}  // namespace engine
