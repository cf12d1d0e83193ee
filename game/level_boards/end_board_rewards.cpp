/*
 * Puts rewards on the end board layer: a challenge gift to claim, and a cake box that is opened
 * before the board moves on. It also stores the day's mission progress after a won board in normal
 * mode is set up. AttachTo starts the missions and the gift by timers, while the cake box waits
 * for a ShowCakeBox call. Steps find each other's nodes on the layer by tag, and member flags let
 * each press act once. The gift's goods are granted on claim, the cake box's already on opening.
 */
#include "game/level_boards/end_board_rewards.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/key_value_store.h"
#include "game/daily/daily_mission_progress.h"
#include "game/level_boards/board_part.h"
#include "game/level_boards/event_badges.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {
constexpr int kGiftDimTag = 222;
// These two tag items inside the reward menu, so they need to differ from each other but not from
// the tags of the layer's children.
constexpr int kBoxItemTag = 1;
constexpr int kClaimItemTag = 2;
constexpr int kRewardMenuTag = 334;
}  // namespace

// Mission progress depends on normal mode, the gift on the flag alone, so one call can start both:
// missions after 0.7 s, the gift after 1 s. The timers run on the part itself, which is why the
// callbacks can hold a bare pointer to it.
EndBoardRewards* EndBoardRewards::AttachTo(Node* layer, bool gift) {
    EndBoardRewards* rewards = AttachBoardPart<EndBoardRewards>(layer, kTag);
    if (!rewards) return nullptr;
    if (GlobalData::instance()->GetModeOfCurrent() == ModeNormal) rewards->InitDailyMission();
    if (gift)
        rewards->scheduleOnce([rewards](float dt) { rewards->GiftGetRewardCall(dt); }, 1.0f,
                              "GiftGetRewardCall");
    return rewards;
}

EndBoardRewards* EndBoardRewards::Of(Node* layer) {
    return BoardPartOf<EndBoardRewards>(layer, kTag);
}

// Goes on to the movement at index 1 when one completes; other event types change nothing.
void EndBoardRewards::ArmatureEndCallback(Armature* armature, MovementEventType type, const std::string&) {
    if (armature && type == COMPLETE) armature->getAnimation()->playWithIndex(1);
}

// The total is read now and that same number is stored 0.7 s later, so a change in between is not
// picked up.
void EndBoardRewards::InitDailyMission() {
    m_iMissionsToday = GlobalData::instance()->getDailyMissonTotal();
    scheduleOnce([this](float dt) { DailyMissionProgressGo(dt); }, 0.7f, "DailyMissionProgressGo");
}

void EndBoardRewards::DailyMissionProgressGo(float) {
    KeyValueStore::Transaction saving;  // the missions' writes in one commit
    StoreDailyMissionProgress(m_iMissionsToday);
}

// The current level's gift is looked up first; a level without one leaves the board untouched and
// silent. Light and claim button are children of the picture, so they move, scale and go with it.
void EndBoardRewards::GiftGetRewardCall(float) {
    Node* layer = Layer();
    ChallengeGift gift;
    if (!layer || !ChallengeGiftOf(GlobalData::instance()->GetCurrentLevel(), &gift)) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/DailyReward_OpenGift.mp3");
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Node* dim = AddRewardCover(layer, kGiftDimTag, [](Touch*, Event*) { return true; }))
        dim->setOpacity(240);
    Sprite* picture = Sprite::createWithFileOrFrame(gift.picture);
    if (!picture) return;
    picture->setPosition(visible.width / 2, visible.height / 2 + 40);
    picture->setScale(0);
    layer->addChild(picture, 5, EndBoardRewards::kGiftTag);
    picture->runAction(ScaleTo::create(0.3f, 1.2f));
    const Size gs = picture->getContentSize();
    if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
        light->setPosition(gs.width / 2, gs.height / 2);
        light->setScale(0.7f);
        picture->addChild(light, -1);
        // 270 degrees in 3 s is 90 a second, so a full turn takes 4 s.
        light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270.0f)));
    }
    if (auto* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                            [this](Ref* s) { ClaimRewardCallback(s); })) {
        claim->setPosition(gs.width / 2, -100);
        claim->setScale(0);
        // The picture's own scale of 1.2 multiplies this one: 0.8 ends up as 0.96 on screen. The
        // 1.4 s wait lets the picture finish its 0.3 s growth first.
        claim->runAction(Sequence::create(DelayTime::create(1.4f), ScaleTo::create(0.3f, 0.8f)));
        if (Menu* menu = Menu::create(claim)) {
            menu->setPosition(0, 0);
            picture->addChild(menu, 2);
        }
    }
}

// Looks the gift up again from the current level instead of keeping it from the build, so the
// level must not change while the gift is up.
void EndBoardRewards::ClaimRewardCallback(Ref*) {
    Node* layer = Layer();
    ChallengeGift gift;
    if (!layer || m_bGiftClaimed) return;
    // Set before the picture starts to shrink, since its button can still be pressed during those
    // 0.3 s and would grant the goods twice.
    m_bGiftClaimed = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    if (Node* picture = layer->getChildByTag(EndBoardRewards::kGiftTag))
        picture->runAction(Sequence::create(ScaleTo::create(0.3f, 0.0f), RemoveSelf::create()));
    if (Node* dim = layer->getChildByTag(kGiftDimTag))
        dim->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
    if (ChallengeGiftOf(GlobalData::instance()->GetCurrentLevel(), &gift)) GrantGoods(gift.goods);
}

// Keeps the goal and the way on for later steps; next runs only when the opened box's claim button
// is pressed. The goal must be one that CakeBoxOf knows, as no box is built otherwise.
void EndBoardRewards::ShowCakeBox(int goal, std::function<void()> next) {
    m_iGoal = goal;
    m_Next = std::move(next);
    scheduleOnce([this](float dt) { LevelRewardBoxCall(dt); }, 0.25f, "LevelRewardBoxCall");
}

void EndBoardRewards::LevelRewardBoxCall(float) {
    Node* layer = Layer();
    CakeBox box;
    if (!layer || !CakeBoxOf(m_iGoal, &box)) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The box comes even when the level-event panel is not up (the board was left before its
    // badges were built): the board has moved away and the box is its only way on.
    if (Node* panel = layer->getChildByTag(kWinStreakBadgeTag)) {
        // A dip of 10 before the panel leaves upwards: with a visible height of 1000 it ends 490
        // above its start.
        panel->runAction(Sequence::create(MoveBy::create(0.15f, Vec2(0, -10)),
                                          MoveBy::create(0.25f, Vec2(0, visible.height / 2))));
    }
    if (Armature* armature = Armature::create("Level_Box_Open")) {
        armature->setPosition(visible.width / 2, visible.height / 2);
        layer->addChild(armature, 2, kCakeBoxTag);
        // Set before the first movement plays, so its completion is caught. "2_1" keeps its first
        // two characters and becomes "2_2", which is not in the list, so the chain ends there.
        armature->getAnimation()->setMovementEventCallFunc(
            [](Armature* a, MovementEventType type, const std::string& name) {
                if (type != COMPLETE) return;
                if (name == "1_1" || name == "2_1" || name == "3_1")
                    a->getAnimation()->play(name.substr(0, 2) + "2");
            });
        armature->getAnimation()->playWithIndex(box.appear);
    }
    auto* item = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                       [this](Ref* s) { RewardButtonCall(s); });
    // Added even when the box item could not be made, because RewardButtonCall later puts the
    // claim button into this menu.
    if (Menu* menu = Menu::create()) {
        menu->setPosition(0, 0);
        layer->addChild(menu, 1, kRewardMenuTag);
        if (item) {
            item->setPosition(visible.width / 2, visible.height / 2 - 40);
            item->setScale(0);
            item->runAction(ScaleTo::create(0.3f, 1.0f));
            menu->addChild(item, 0, kBoxItemTag);
        }
    }
}

void EndBoardRewards::RewardButtonCall(Ref*) {
    Node* layer = Layer();
    CakeBox box;
    // The box opens once: a second press while its item shrinks grants nothing.
    if (!layer || m_bBoxOpened || !CakeBoxOf(m_iGoal, &box)) return;
    m_bBoxOpened = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (auto* armature = dynamic_cast<Armature*>(layer->getChildByTag(kCakeBoxTag)))
        armature->getAnimation()->playWithIndex(box.open);
    // Granted on opening, so the claim button that follows only leads on and hands out nothing.
    GrantGoods(box.goods);
    GlobalData* data = GlobalData::instance();
    // A value already below 0 is not written again.
    if (box.endsActivity && data->GetContinueLevel() >= 0) data->SetContinueLevel(-1);
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Sprite* picture =
            Sprite::createWithFileOrFrame(formatName64("Level_Box_Reward%d.png", box.picture))) {
        picture->setPosition(visible.width / 2, visible.height / 2 + 85);
        picture->setScale(0);
        layer->addChild(picture, 1);
        // Waits 0.7 s for the box to open, then grows while rising 30, from 85 to 115 above the
        // centre.
        picture->runAction(Sequence::create(
            DelayTime::create(0.7f),
            Spawn::create(ScaleTo::create(0.2f, 1.0f),
                          MoveTo::create(0.2f, Vec2(visible.width / 2, visible.height / 2 + 115)))));
    }
    Node* menu = layer->getChildByTag(kRewardMenuTag);
    // The item is only shrunk and stays in the menu; m_bBoxOpened is what stops further presses.
    if (Node* item = menu ? menu->getChildByTag(kBoxItemTag) : nullptr)
        item->runAction(ScaleTo::create(0.3f, 0.0f));
    if (auto* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                            [this](Ref* s) { RewardGetNextCall(s); })) {
        claim->setPosition(visible.width / 2, data->GetSizeFit(1) + 210);
        claim->setScale(0);
        claim->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.3f, 1.0f)));
        if (menu) menu->addChild(claim, 0, kClaimItemTag);
    }
}

// The flag is set before m_Next runs, so further presses while the board is leaving do not run it
// again.
void EndBoardRewards::RewardGetNextCall(Ref*) {
    if (m_bLeaving) return;
    m_bLeaving = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (m_Next) m_Next();
}
