#include "game/level_dialogs/loss_warning.h"

#include <string>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/level_boards/strawberry_feast_stages.h"

using namespace engine;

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
        warning.percent = warning.gained * 100 / warning.size;
    }
    return warning;
}

const char* StrawberryTipPicture(bool completed) {
    return completed ? "StrawBerry/StrawberryFeast_ReliveTip1.png"
                     : "StrawBerry/StrawberryFeast_ReliveTip0.png";
}

void AddStrawberryStrip(Node* box, const StrawberryStripStyle& style, const StrawberryWarning& warning) {
    if (!box) return;
    Sprite* empty = Sprite::create("StrawBerry/StrawberryFeast_Board_Progress_Empty.png");
    if (!empty) return;
    const Vec2 at(box->getContentSize().width / 2, style.y);
    empty->setPosition(at);
    empty->setScale(style.scale);
    box->addChild(empty, 1);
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
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(at);
    bar->setScale(style.scale);
    bar->setPercentage(style.fullBar ? 100.0f : static_cast<float>(warning.percent));
    box->addChild(bar, 1);
    const Size& size = bar->getContentSize();
    if (Label* gained =
            Label::createWithBMFont("LuckyWheel_ProgressFont.fnt", formatName64("%d", warning.gained))) {
        gained->setPosition(size.width / 2 + style.gainedOffset, size.height / 2);
        bar->addChild(gained, 1, 1);
    }
    if (Label* goal =
            Label::createWithBMFont("LuckyWheel_ProgressFont.fnt", formatName64("%s%d", "/", warning.size))) {
        goal->setPosition(size.width / 2 + style.sizeOffset, size.height / 2);
        bar->addChild(goal);
    }
}

void AddMaterialRow(Node* parent, const LevelData& level, float centreX, float y) {
    if (!parent) return;
    int count = 0;
    while (count < 3 && level.m_iLevelReward[2 * count] >= 1 && level.m_iLevelReward[2 * count + 1] >= 1)
        ++count;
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
