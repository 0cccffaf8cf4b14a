// A character in the scene (the player or a rival) with its leaderboard entry, and the name
// shown above it: through its marker in the screen-space overlay, or as a world-space label
// that follows it, as the game's follow type says.
#pragma once

#include "engine/core/Object.h"
#include "game/base/LeaderBoardData.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class Text;
}
class HudMarker;

class Character : public MB {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kFollowNamePath = "Main/FollowName";
    static constexpr const char* kAddScorePath = "Main/AddScore";
    static constexpr float kMarkerScreenShare =
        0.06f;  // marker and name size, of the screen's width

    LeaderBoardData data;
    engine::Ref<HudMarker>
        hwp;  // the marker on this object (found when first needed); none: no overlay name
    engine::Ref<engine::Text> followTmp;  // the text of the latest world-space name label

    // Keeps the entry and shows its name as the follow type says; every call builds the
    // display again (an earlier world-space label stays, with its old text).
    void CreateName(const LeaderBoardData& lbd);
    void RemoveName();  // clears the shown name (game over); the entry stays
    // A "+dScore" pop-up at pos (the character's own position for the zero vector), gone after
    // time.
    void AddScore(Vector3 pos, float dScore, float time);

    void UpdatePlace(int /*place*/) {}
    void UpdateColor(Color /*col*/) {}
    void Init();  // moves the character under the bot spawner's object

private:
    std::string ShownName() const;  // the name as the labels show it
    HudMarker* Marker();
};
