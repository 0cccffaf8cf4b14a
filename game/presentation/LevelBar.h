// The level progress bar: fill images with pointers and level numbers, or (stage mode) a row
// of stage markers rebuilt on every call, with a marker for each end of the level.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class Stage;

// Every reference is optional; in fill mode an element is written only while it is active.
class LevelBar : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Image> bgImg;  // its width scales the pointers
    engine::Ref<engine::Image> bstImg, scrImg;
    engine::Ref<engine::Image> scrPtrImg, bstPtrImg;
    engine::Ref<engine::Image> nxtLvlImg;  // tinted with scrImg's colour when the bar is full
    engine::Ref<engine::Text> curLvlTxt, nxtLvlTxt;
    engine::Ref<engine::Text> lvlTxt;
    engine::Ref<engine::Text> dataTxt;
    std::string format = "LEVEL (data)";
    bool isStage = false;
    Stage* stgLvlPf = nullptr;  // templates: loaded assets
    Stage* stgPf = nullptr;
    bool isCurNxtLvl = true;
    float dSpc = 95;  // level-end marker to the nearest stage
    float spc = 80;   // between stages

    void Data(int level, float progressScore, float progressBest, const std::string& progressText,
              int stage);

private:
    void FillData(int level, float progressScore, float progressBest,
                  const std::string& progressText);
    void StageData(int level, float progressScore, int stage);
    Stage* MakeMarker(const Stage* pf, float x);
};
