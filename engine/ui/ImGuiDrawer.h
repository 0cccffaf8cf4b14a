// The immediate-mode hook: a class that also derives from ImGuiDrawer has OnImGui() called
// once a frame in the immediate-mode pass, after the retained UI.
#pragma once

#include <vector>

namespace engine {

// A component is called only while it is active and enabled:
//
//   class ErrorLog : public MB, public engine::ImGuiDrawer {
//       void OnImGui() override { engine::Gui::Label(text, style); }
//   };
class ImGuiDrawer {
public:
    virtual void OnImGui() = 0;
    static const std::vector<ImGuiDrawer*>& all() { return all_; }
    static bool IsRegistered(const ImGuiDrawer* d);

protected:
    ImGuiDrawer();
    virtual ~ImGuiDrawer();
    ImGuiDrawer(const ImGuiDrawer&) = delete;
    ImGuiDrawer& operator=(const ImGuiDrawer&) = delete;

private:
    static inline std::vector<ImGuiDrawer*> all_;  // in creation order
};

}  // namespace engine
