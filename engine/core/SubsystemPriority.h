// The turn every subsystem takes in each phase of a frame, in one table: a lower number runs
// first. A subsystem returns its entry from priority().
#pragma once

namespace engine::SubsystemPriority {

inline constexpr int kEventPump = -1000;  // the platform's events first: quit, window, raw pointer
inline constexpr int kInput = -900;       // the pointer flags of this frame, from those events
inline constexpr int kServices =
    -800;                           // remote config, haptics and the social SDK tick, after input
inline constexpr int kDefault = 0;  // the physics world, and any subsystem not listed
inline constexpr int kPhysicsDebugView =
    900;                              // collider outlines, handed over before the renderer draws
inline constexpr int kRender = 1000;  // the 3D scene
inline constexpr int kUi = 1100;      // the UI draws over the 3D scene, after its input is read
inline constexpr int kAudio = 1200;   // mixed last, once the frame's sounds are all in
inline constexpr int kStore = 1300;  // the frame's saved changes committed, where no thread does it
inline constexpr int kSaveCopy = 1400;  // then the browser's copy of the save brought up to date

static_assert(kEventPump < kInput && kInput < kServices,
              "input is read before anything acts on it");
static_assert(kServices < kDefault && kDefault < kPhysicsDebugView,
              "the world acts between input and drawing");
static_assert(kPhysicsDebugView < kRender && kRender < kUi,
              "debug lines, then the scene, then the UI");
static_assert(kUi < kAudio, "the mix comes last");
static_assert(kStore < kSaveCopy, "a copy of the save holds the frame's commit");

}  // namespace engine::SubsystemPriority
