#pragma once
// The pieces of the warning that the dialogs ending a level without a win show once, on the
// newest level, before the next press gives the level up: what the level's strawberries do for
// the feast's stage, and the order-shop materials that winning would have given.
#include <string>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "game/shell/level_data.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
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
// A warning picture (file or sheet frame) added at `at`, z 2, that comes up from opacity 120
// and scale 0.8 to full size; null when the picture cannot be made.
engine::Sprite* AddWarningPicture(engine::Node* parent, const std::string& name, const engine::Vec2& at);

// The tag of the target box in its dialog's board.
inline constexpr int kTargetBoxTag = 77;

// How one dialog draws the level's targets in a small box on its board.
struct TargetBoxStyle {
    const char* box = "";
    engine::Vec2 at;
    int z = 0;
    float entrySeconds = 0;  // from scale 0.7 to 1.0
    const char* title = "";
    int titleZ = 0;
    int titleTag = -1;
    float firstSlot = 0;  // x of the first slot is firstSlot - slotShift x the target count
    float slotShift = 0;
    float iconY = 0;
    float iconScale = 1;
    bool skipKind0 = false;
    bool juiceCupFromSheet = false;
    bool counts = false;    // the done and needed labels under each icon
    bool reuseBox = false;  // an existing child of the board with the box's tag takes the targets
};
// The box with the level's targets, each marked reached or not by the counts still open that
// the board stored; with `reuseBox` an existing child of `board` with the box's tag is reused.
// Null without a board or when the box's picture cannot be made.
engine::Node* AddTargetBox(engine::Node* board, const TargetBoxStyle& style, const LevelData& level);

// What a dialog knows when it shows its loss warning.
struct LossWarningState {
    int form = LossFormNone;
    int streak = 0;  // the win streak when the player gave up
    int cycle = 0;   // the event cycle
    int points = 0;  // the level's strawberry points
};

// The target boxes of the quit confirmation and of the continue offer.
TargetBoxStyle QuitTargetBoxStyle();
TargetBoxStyle ContinueTargetBoxStyle();

// The continue offer's warning on its board: the text of the form, the bee generator or the
// box event's booster for a streak, and for the rewards form a new target box with the
// strawberry strip (none once the feast is over) or the materials row. `armatureCall` hears
// the bee generator's movements.
void AddContinueWarning(engine::Node* board, const LossWarningState& state, const LevelData& level,
                        int eventValue, const engine::MovementEventCallback& armatureCall);
