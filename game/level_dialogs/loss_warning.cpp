/*
 * Builds the pictures that show a player what leaving or losing a level costs: targets, event
 * points and materials. MeasureStrawberries turns points into numbers, and AddStrawberryStrip
 * draws them. AddTargetBox draws the level's targets in one of two looks, given by the style
 * functions. AddContinueWarning ties the parts together: it picks a form from the loss state and
 * then shows a bee or booster warning, the strip or the material row. A picture that cannot be
 * made is mostly skipped, so the rest still shows.
 */
#include "game/level_dialogs/loss_warning.h"

#include <string>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/level_boards/strawberry_feast_stages.h"
#include "game/level_dialogs/target_icon.h"
#include "game/shell/global_data.h"

using namespace engine;

// Measures the level's points on top of the saved ones against the stage that the saved ones are
// in. With 130 saved and 20 from the level, the stage is 3, size 280 and gained 25, so percent is
// 8 after rounding down. With 300 from the level, gained would be 305 and is held to 280,
// completed. Points beyond the stage are not carried into the next one.
StrawberryWarning MeasureStrawberries(int eventValue, int levelPoints) {
    StrawberryWarning warning;
    const StrawberryStage stage = StrawberryStageOf(eventValue);
    warning.stage = stage.stage;
    // The last stage has no next threshold: nothing can complete it.
    if (stage.stage >= kStrawberryLastStage) return warning;
    warning.size = stage.goal;
    warning.gained = levelPoints + eventValue - StrawberryFeastThresholds[stage.stage];
    if (warning.gained >= warning.size) {
        warning.gained = warning.size;
        warning.completed = true;
        warning.percent = 100;
    } else {
        // The size is above 0 here, because the thresholds rise at each stage below the last.
        warning.percent = warning.gained * 100 / warning.size;
    }
    return warning;
}

const char* StrawberryTipPicture(bool completed) {
    return completed ? "StrawBerry/StrawberryFeast_ReliveTip1.png"
                     : "StrawBerry/StrawberryFeast_ReliveTip0.png";
}

// Lays the strip out from its centre: the empty bar, a strawberry at the left end, the stage's
// reward at the right end and the filled bar with its two numbers on top. Without the empty bar
// nothing is drawn; without the filled bar the numbers are missing too.
void AddStrawberryStrip(Node* box, const StrawberryStripStyle& style, const StrawberryWarning& warning) {
    if (!box) return;
    Sprite* empty = Sprite::create("StrawBerry/StrawberryFeast_Board_Progress_Empty.png");
    if (!empty) return;
    const Vec2 at(box->getContentSize().width / 2, style.y);
    empty->setPosition(at);
    empty->setScale(style.scale);
    box->addChild(empty, 1);
    // The content size ignores the scale, so it is applied here to find the ends as they appear.
    const float halfWidth = empty->getContentSize().width * style.scale / 2;

    if (Sprite* strawberry = Sprite::createWithSpriteFrameName("Fruit3.png")) {
        strawberry->setPosition(at.x - halfWidth, at.y);
        strawberry->setScale(style.scale);
        box->addChild(strawberry, 2, style.strawberryTag);
    }
    if (Sprite* reward =
            Sprite::create(formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", warning.stage))) {
        reward->setPosition(at.x + halfWidth, at.y);
        reward->setScale(0.7f);
        box->addChild(reward, 2);
    }
    ProgressTimer* bar =
        ProgressTimer::create(Sprite::create("StrawBerry/StrawberryFeast_Board_Progress_Full.png"));
    if (!bar) return;
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at x 0 and a change rate in x only make the bar fill from left to right.
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(at);
    bar->setScale(style.scale);
    // fullBar changes the picture only; the labels still show the measured numbers.
    bar->setPercentage(style.fullBar ? 100.0f : static_cast<float>(warning.percent));
    box->addChild(bar, 1);
    const Size& size = bar->getContentSize();
    if (Label* gained =
            Label::createWithBMFont("LuckyWheel_ProgressFont.fnt", formatName64("%d", warning.gained))) {
        // The labels are children of the bar and shrink with it: at scale 0.8 an offset of -32
        // appears as 25.6 to the left.
        gained->setPosition(size.width / 2 + style.gainedOffset, size.height / 2);
        bar->addChild(gained, 1, 1);
    }
    if (Label* goal =
            Label::createWithBMFont("LuckyWheel_ProgressFont.fnt", formatName64("%s%d", "/", warning.size))) {
        goal->setPosition(size.width / 2 + style.sizeOffset, size.height / 2);
        bar->addChild(goal);
    }
}

// The rewards are pairs of material id and amount. Counting stops at the first pair with a value
// below 1, so a pair after a gap is not shown: {4, 2, 0, 0, 7, 1} gives one material.
void AddMaterialRow(Node* parent, const LevelData& level, float centreX, float y) {
    if (!parent) return;
    int count = 0;
    while (count < 3 && level.m_iLevelReward[2 * count] >= 1 && level.m_iLevelReward[2 * count + 1] >= 1)
        ++count;
    // Indexed by the number of materials, then by the material: two stand at -40 and 40 around
    // centreX, three at -60, 0 and 60.
    static constexpr float kSlots[4][3] = {{0, 0, 0}, {-40, 0, 0}, {-40, 40, 0}, {-60, 0, 60}};
    for (int k = 0; k < count; ++k) {
        const int id = level.m_iLevelReward[2 * k];
        int amount = level.m_iLevelReward[2 * k + 1];
        ui::ImageView* image = ui::ImageView::create(formatName64("OrderShop/Order2_Material_%d.png", id));
        if (!image) continue;
        image->setPosition(Vec2(centreX + kSlots[count][k], y));
        parent->addChild(image, 2);
        const Size& size = image->getContentSize();
        if (amount >= 10) {
            // An amount of 10 or more marks a material the player has not had yet.
            if (Sprite* badge = Sprite::create("OrderShop/Material_New.png")) {
                badge->setPosition(size.width - 5, size.height - 5);
                image->addChild(badge, 2);
            }
            // The mark is taken off before the label is written: 12 shows the badge and "x2".
            amount -= 10;
        }
        if (Label* label = Label::createWithBMFont("OrderShop/QV_Win_MaterialNum.fnt",
                                                   formatName64("%s%d", "x", amount))) {
            label->setPosition(size.width / 2 + 13, 13);
            image->addChild(label);
        }
    }
}

FiniteTimeAction* WarningAppear(float scale) {
    return Spawn::create(FadeTo::create(0.15f, 255), ScaleTo::create(0.15f, scale));
}

Sprite* AddWarningPicture(Node* parent, const std::string& name, const Vec2& at) {
    if (!parent) return nullptr;
    Sprite* sprite = Sprite::createWithFileOrFrame(name);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    // Starts half clear and small, so that WarningAppear has a visible way to go to full opacity
    // and size.
    sprite->setOpacity(120);
    sprite->setScale(0.8f);
    parent->addChild(sprite, 2);
    sprite->runAction(WarningAppear(1.0f));
    return sprite;
}

namespace {

// Shows how much of a target is done over how much is needed: need 30 with 12 left reads 18 and
// "/30" in the font for an unmet target. With nothing left, done equals need and the other font is
// used. This is the same test as left > 0, so the font agrees with the mark on the icon.
void AddTargetCounts(Node* box, const Vec2& icon, int need, int left) {
    const int done = need - left;
    const bool short_ = done < need;
    Label* now =
        Label::createWithBMFont(short_ ? "Continue_Font_TargetNow.fnt" : "OrderShop/Order2_Material_Now.fnt",
                                formatName64("%d", done));
    if (now) {
        now->setScale(short_ ? 0.8f : (need >= 100 ? 0.9f : 1.0f));
        now->setPosition(icon.x - 20, icon.y - (short_ ? 35.0f : 30.0f));
        box->addChild(now, 1);
    }
    if (Label* needed =
            Label::createWithBMFont("Continue_Font_TargetNeed.fnt", formatName64("%s%d", "/", need))) {
        needed->setScale(need > 99 ? 0.7f : 0.8f);
        needed->setPosition(icon.x + 15, icon.y - 35);
        box->addChild(needed, 1);
    }
}

}  // namespace

// The quit look takes over a target box that is already on the board.
TargetBoxStyle QuitTargetBoxStyle() {
    TargetBoxStyle style;
    style.box = "Game_Quit_Txt_Board.png";
    style.at = Vec2(310, 250);
    style.z = 2;
    style.entrySeconds = 0.2f;
    style.title = "Game_Quit_Board_Txt.png";
    style.titleZ = 2;
    style.titleTag = 66;
    style.firstSlot = 130;
    style.slotShift = 28;
    style.iconY = 60;
    style.iconScale = 0.7f;
    style.juiceCupFromSheet = true;
    style.reuseBox = true;
    return style;
}

// The continue look leaves out targets of kind 0 and writes the counts under the icons.
TargetBoxStyle ContinueTargetBoxStyle() {
    TargetBoxStyle style;
    style.box = "Game_Lose_Txt_Board.png";
    style.at = Vec2(310, 330);
    style.z = 1;
    style.entrySeconds = 0.25f;
    style.title = "Game_Lose_Txt_Target.png";
    style.titleZ = 1;
    style.firstSlot = 155;
    style.slotShift = 35;
    style.iconY = 80;
    style.iconScale = 0.8f;
    style.skipKind0 = true;
    style.counts = true;
    return style;
}

// Puts the box, its title and up to three target icons on the board. With reuseBox a child already
// tagged kTargetBoxTag is used and keeps its place; style.box, at and z then have no effect, but
// the entry motion still runs. Returns null only without a board or a box picture.
Node* AddTargetBox(Node* board, const TargetBoxStyle& style, const LevelData& level) {
    if (!board) return nullptr;
    Node* box = style.reuseBox ? board->getChildByTag(kTargetBoxTag) : nullptr;
    if (!box) {
        box = Sprite::createWithFileOrFrame(style.box);
        if (!box) return nullptr;
        box->setPosition(style.at);
        board->addChild(box, style.z, kTargetBoxTag);
    }
    box->setScale(0.7f);
    box->runAction(ScaleTo::create(style.entrySeconds, 1.0f));
    const Size& size = box->getContentSize();
    if (Sprite* title = Sprite::createWithFileOrFrame(style.title)) {
        title->setPosition(size.width / 2, 120);
        box->addChild(title, style.titleZ, style.titleTag);
    }
    GlobalData* data = GlobalData::instance();
    const int count = level.m_iTargetCount;
    // More targets move the first slot left. In the continue look one target stands at 155 - 35 +
    // 40 = 160, and three start from 155 - 105 + 40 = 90 and stand at 90, 180 and 270.
    const float x0 = style.firstSlot - style.slotShift * static_cast<float>(count);
    for (int i = 0; i < count && i < 3; ++i) {
        const int kind = level.m_iTargetType[i];
        // A skipped target still counts in x0 and keeps its slot, so the others do not close up.
        if (style.skipKind0 && kind == 0) continue;
        Sprite* icon = CreateTargetIcon(kind, true, style.juiceCupFromSheet);
        if (!icon) continue;  // the slot stays empty; the next target keeps its own slot
        icon->setPosition(x0 + 90.0f * static_cast<float>(i) + 40, style.iconY);
        icon->setScale(style.iconScale);
        box->addChild(icon, 1, i);
        // The index i is shared by the level's types and needs and the amounts left in GlobalData,
        // so it must not be renumbered when a target is skipped.
        const int left = data->getTargetNumArr(i);
        if (Sprite* mark = Sprite::createWithFileOrFrame(left > 0 ? "Continue_Target_NO.png"
                                                                  : "Continue_Target_OK.png")) {
            mark->setPosition(icon->getContentSize().width - 10, 14);
            icon->addChild(mark, 1);
        }
        if (style.counts) AddTargetCounts(box, icon->getPosition(), level.m_iTargetNum[i], left);
    }
    return box;
}

// The rewards form puts a box on the board and works inside it; the other form puts its pictures
// on the board itself. In the rewards form, level points of 1 or more bring the feast tip and the
// strip, and none bring the plain text and the materials. armatureCall is used only for the bees,
// so a caller gets no movement events in the other cases.
void AddContinueWarning(Node* board, const LossWarningState& state, const LevelData& level, int eventValue,
                        const MovementEventCallback& armatureCall) {
    if (!board) return;
    const bool rewards = state.form == LossFormRewards;
    const bool bee = IsBeeEventCycle(state.cycle);
    Node* parent = board;
    // The text's place, in the coordinates of its parent; the rewards form replaces both together.
    Vec2 p(board->getContentSize().width / 2 + 70, 330);
    if (rewards) {
        Sprite* box = Sprite::createWithFileOrFrame("Game_Lose_Txt_Board.png");
        if (!box) return;
        box->setPosition(300, 330);
        box->setScale(0.7f);
        board->addChild(box, 1, kTargetBoxTag);
        box->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
        parent = box;
        p = Vec2(box->getContentSize().width / 2 + 3, 135);
    }
    const StrawberryWarning strawberries = MeasureStrawberries(eventValue, state.points);
    const char* text = nullptr;
    if (!rewards) {
        text = bee ? "ContinueWinBee/BeesGenerator_Txt_1.png" : "Game_Lose_Txt1.png";
        // The text moves up to y 360 to make room, and the bees then stand at 270.
        if (bee) p.y += 30;
    } else if (state.points >= 1) {
        text = StrawberryTipPicture(strawberries.completed);
        p.y = 152;
    } else {
        text = "Game_Lose_Txt22.png";
    }
    AddWarningPicture(parent, text, p);
    if (!rewards) {
        if (bee) {
            if (Armature* bees = Armature::create("Bees_Generator")) {
                bees->setPosition(p.x, p.y - 90);
                board->addChild(bees, 2);
                bees->getAnimation()->setMovementEventCallFunc(armatureCall);
                // The movement name stops at three wins: a streak of 5 plays "3win_0".
                bees->getAnimation()->play(formatName64("%dwin_0", state.streak < 3 ? state.streak : 3));
            }
        } else {
            // The continue offer shows the first booster whatever the streak.
            AddWarningPicture(board, formatName64("Game_LoseBooster_%d.png", 1), Vec2(p.x, p.y - 70));
        }
        return;
    }
    if (state.points >= 1) {
        // Once the feast is over there is no stage to measure the points against: no strip.
        if (strawberries.stage >= kStrawberryLastStage) return;
        StrawberryStripStyle style;
        style.y = 73;
        style.scale = 0.8f;
        style.gainedOffset = -32;
        style.sizeOffset = 18;
        AddStrawberryStrip(parent, style, strawberries);
        return;
    }
    // Reached only in the rewards form without level points, so the row lies in the box, under the
    // text at y 135.
    AddMaterialRow(parent, level, p.x, 70);
}
