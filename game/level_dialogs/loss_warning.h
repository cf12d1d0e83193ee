#pragma once
// The pieces of the warning that the dialogs ending a level without a win show once, on the
// newest level, before the next press gives the level up: what the level's strawberries do for
// the feast's stage, and the order-shop materials that winning would have given.
#include "engine/base/geometry.h"
#include "game/shell/level_data.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// Which warning a dialog shows when the player gives up on the newest level.
enum LossForm {
    LossFormNone = 0,     // no warning shown
    LossFormStreak = 1,   // the running win streak's reward
    LossFormRewards = 2,  // the strawberry-feast points or the level's materials
};

// The streak event of an event cycle: odd cycles (and the first, -1) run the bee event, even
// ones the box event.
inline bool IsBeeEventCycle(int cycle) {
    return cycle % 2 != 0;
}

// The level's points measured against the stage the feast stands at.
struct StrawberryWarning {
    int stage = 0;           // 0..20
    int gained = 0;          // points of the stage reached with the level's, at most its size
    int size = 0;            // the stage's size; 0 at the last stage
    bool completed = false;  // the level's points would finish the stage; never at the last stage
    int percent = 0;         // of the stage, 100 when completed
};
StrawberryWarning MeasureStrawberries(int eventValue, int levelPoints);

// The warning's tip: the stage would be completed, or stays open.
const char* StrawberryTipPicture(bool completed);

// How one dialog draws the strawberry strip in its box.
struct StrawberryStripStyle {
    float y = 0;
    float scale = 1;         // of the strip, its timer and the strawberry
    int strawberryTag = -1;  // the strawberry's tag in the box (-1: none)
    bool fullBar = false;    // the bar shows 100 whatever the stage's percent
    float gainedOffset = 0;  // x of the two labels from the middle of the bar
    float sizeOffset = 0;
};
// The stage as a bar between the strawberry and the stage's reward, all children of `box`.
void AddStrawberryStrip(engine::Node* box, const StrawberryStripStyle& style,
                        const StrawberryWarning& warning);

// The materials that winning the level gives, in a row around x of `centre` at y, children of
// `parent`: the leading (id, amount) pairs of the level reward with both 1 or more.
void AddMaterialRow(engine::Node* parent, const LevelData& level, float centreX, float y);

// The warning's pictures come up from their start opacity and scale: to 255 and `scale` in 0.15 s.
engine::FiniteTimeAction* WarningAppear(float scale);
