// The pre-level board's boosters: the three booster buttons, their selection and the charge at
// Play, the unlimited windows they may have, the unlock gifts with their board and tutorial
// overlay, and the rewarded video that gives one booster and starts the level.
#include "game/level_boards/begin_level_boosters.h"

#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/special_tool_buy.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr int kUnlockLevels[kPreLevelBoosters] = {11, 15, 22};
// A gift is three boosters, and Close takes back as many.
constexpr int kGiftBoosters = 3;
// Gifts by newest level: in-level boosters are codes 1..3, pre-level ones 4..6 (the ToolType).
struct Gift {
    int newestLevel;
    int code;
};
constexpr Gift kGifts[] = {
    {6, ToolHammer},       {11, ToolArrow},      {15, ToolRainbowBall},
    {19, ToolRainbowBomb}, {22, ToolDoubleBees}, {27, ToolRearrange},
};
// Up to this newest level the video never gives the third booster.
constexpr int kThirdBoosterPrizeFrom = 22;
// The analytics event of a selected booster is 11 + its index; 14 is the video's tap.
constexpr int kSelectEventBase = 11;
constexpr int kVideoTapEvent = 14;
// The buttons stand 135 apart around the board's middle, 35 below the menu's origin.
constexpr float kSlotSpacing = 135;
constexpr float kSlotY = -35;

bool PreLevelGift(int code) {
    return code >= ToolArrow && code <= ToolDoubleBees;
}
bool InLevelGift(int code) {
    return code >= ToolHammer && code <= ToolRearrange;
}

// The pulse of an offered booster, by index: two scales, each with its time.
struct Pulse {
    float x1, y1, t1, x2, y2, t2;
};
constexpr Pulse kPulses[kPreLevelBoosters] = {
    {1.02f, 0.98f, 0.7f, 0.98f, 1.02f, 0.65f},
    {0.97f, 1.03f, 0.65f, 1.03f, 0.97f, 0.7f},
    {0.98f, 1.02f, 0.65f, 1.02f, 0.98f, 0.7f},
};

void RaiseQuest(int quest) {
    GlobalData* data = GlobalData::instance();
    data->setDailyLevelQuest(quest, data->getDailyLevelQuest(quest) + 1);
}

// A light behind a gift or a booster picture, turning for ever.
void AddTurningLight(Node* picture) {
    Sprite* light = Sprite::create("Booster_BgLight.png");
    if (!picture || !light) return;
    const Size size = picture->getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    picture->addChild(light, -2);
    light->runAction(RepeatForever::create(RotateBy::create(5.0f, 300)));
}

}  // namespace

int BoosterUnlockLevel(int booster) {
    return booster >= 0 && booster < kPreLevelBoosters ? kUnlockLevels[booster] : 0;
}

bool BoosterLocked(int booster, int mode, int newestLevel) {
    return mode != ModeChallenge && newestLevel < BoosterUnlockLevel(booster);
}

int UnlockGiftCode(int newestLevel) {
    for (const Gift& gift : kGifts)
        if (gift.newestLevel == newestLevel) return gift.code;
    return 0;
}

std::string UnlockGiftPicture(int code) {
    switch (code) {
        case ToolHammer:
            return "Reward_Booster_Hammer.png";
        case ToolRainbowBomb:
            return "Reward_Booster_RainbowBomb.png";
        case ToolRearrange:
            return "Reward_Booster_Rearrange.png";
        case ToolArrow:
        case ToolRainbowBall:
        case ToolDoubleBees:
            return formatName64("BoosterItem%d_Pic.png", code);
        default:
            return {};
    }
}

const char* BoosterStatePicture(bool selected, bool unlimited, int count) {
    if (selected) return unlimited ? "Select_BoosterInfiniteBtn.png" : "Select_BoosterSelectBtn.png";
    return count > 0 ? "Select_BoosterBoardBtn.png" : "Select_BoosterBuyBtn.png";
}

int VideoPrizeBooster(int newestLevel, const std::function<int()>& rand) {
    const int r = rand() % 6;
    if (r == 4 || r == 5) return 1;
    if (r != 0) return 0;
    if (newestLevel >= kThirdBoosterPrizeFrom) return 2;
    return rand() % 3 != 0 ? 1 : 0;
}

// ---- The booster row ----------------------------------------------------------------------

void BeginLevelLayer::InitBoosterSlots() {
    Menu* menu = m_pMenu.get();
    if (!menu) return;
    GlobalData* data = GlobalData::instance();
    for (int j = 0; j < kPreLevelBoosters; ++j) {
        m_Boosters.count[j] = data->getSpecialToolNum(j);
        m_Boosters.selected[j] = 0;
        data->setLevelBeginReward(j, 0);

        const std::string picture = formatName64("Select_Booster%d.png", j + 1);
        MenuItemImage* item =
            MenuItemImage::create(picture, picture, formatName64("Select_BoosterGray_%d.png", j + 1),
                                  [this](Ref* sender) { OpenToolCallBack(sender); });
        if (!item) continue;
        item->setPosition(static_cast<float>(m_iHalfWidth) + kSlotSpacing * static_cast<float>(j - 1),
                          kSlotY);
        menu->addChild(item, 0, j);
        m_Boosters.item[j] = item;
        if (BoosterLocked(j, m_iGameMode, m_iNewestLevel)) {
            item->setEnabled(false);
            continue;
        }
        const Pulse& p = kPulses[j];
        item->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(p.t1, p.x1, p.y1), ScaleTo::create(p.t2, p.x2, p.y2))));
    }
    for (int j = 0; j < kPreLevelBoosters; ++j) SpecialButtonFreshShow(j);
}

void BeginLevelLayer::SpecialButtonFreshShow(int j) {
    if (j < 0 || j >= kPreLevelBoosters) return;
    MenuItemImage* item = m_Boosters.item[j].get();
    if (!item) return;
    GlobalData* data = GlobalData::instance();
    // The copy follows the stored window, so that a window the tick has ended (and cleared)
    // redraws as ended.
    m_Boosters.windowLength[j] = data->getSpecialToolLimit(j, 0);
    m_Boosters.windowStart[j] = data->getSpecialToolLimit(j, 1);
    item->removeChildByTag(BoosterFrameTag);
    const Size size = item->getContentSize();

    const bool unlimited = m_Boosters.windowLength[j] != 0;
    if (unlimited) {
        if (!item->getChildByTag(BoosterTimeBoardTag)) TimeShowBoard(item, 47, -3, j);
        m_Boosters.selected[j] = 1;
        data->setLevelBeginReward(j, 1);
    } else if (item->getChildByTag(BoosterTimeBoardTag)) {
        item->removeChildByTag(BoosterTimeBoardTag);
        m_Boosters.clock[j] = {};
        m_Boosters.selected[j] = 0;
        data->setLevelBeginReward(j, 0);
    }
    const bool selected = m_Boosters.selected[j] == 1;
    const int count = m_Boosters.count[j];

    if (selected) {
        if (!item->getChildByTag(BoosterSelectedTag)) {
            if (Sprite* back = Sprite::create("Selected_Board.png")) {
                back->setPosition(size.width / 2, size.height / 2);
                item->addChild(back, -1, BoosterSelectedTag);
            }
        }
    } else {
        item->removeChildByTag(BoosterSelectedTag);
    }
    // A locked booster with nothing stored shows no state.
    if (selected || count > 0 || item->isEnabled()) {
        if (Sprite* frame = Sprite::create(BoosterStatePicture(selected, unlimited, count))) {
            frame->setPosition(size.width / 2 + 1, size.height / 2 + 1);
            item->addChild(frame, 1, BoosterFrameTag);
        }
    }
    item->removeChildByTag(BoosterCountTag);
    if (!selected) {
        if (Label* label = Label::createWithBMFont("Select_BoosterNunFont.fnt", formatName64("%d", count))) {
            label->setPosition(83, 19);
            if (count == 0) label->setScale(0);
            item->addChild(label, 1, BoosterCountTag);
        }
        data->SetLevelCountResult(LevelCountBeginToolTotal1 + j, count);
    }
}

void BeginLevelLayer::TimeShowBoard(Node* item, float x, float y, int j) {
    Sprite* board = Sprite::create("DailyTime_Board.png");
    if (!item || !board) return;
    board->setPosition(x, y);
    item->addChild(board, 2, BoosterTimeBoardTag);
    // Minutes, ":" and seconds; the tick writes the time left into the first and the last.
    const float mx = 50;
    const float my = board->getContentSize().height / 2;
    const struct {
        const char* text;
        float x, y;
    } labels[] = {{"", mx, my}, {":", mx + 13, my + 1}, {"", mx + 26, my}};
    for (int k = 0; k < 3; ++k) {
        Label* label = Label::createWithBMFont("SpecialOffer_BtnTimeFont_0.fnt", labels[k].text);
        if (!label) continue;
        label->setPosition(labels[k].x, labels[k].y);
        board->addChild(label, 2);
        if (j >= 0 && j < kPreLevelBoosters) m_Boosters.clock[j][k] = label;
    }
}

Label* BeginLevelLayer::BoosterClockLabel(int j, int which) const {
    if (j < 0 || j >= kPreLevelBoosters || which < 0 || which > 2) return nullptr;
    return m_Boosters.clock[j][which].get();
}

void BeginLevelLayer::OpenToolCallBack(Ref* sender) {
    if (sender) m_iLastBooster = static_cast<Node*>(sender)->getTag();
    const int j = m_iLastBooster;
    if (j < 0 || j >= kPreLevelBoosters) return;
    // The tutorial lets only its own booster be tapped.
    if (m_iUnlockGiftCode > 3 && getChildByTag(kTutorialTag) && m_iUnlockGiftCode != j + ToolArrow) return;
    // An unlimited booster stays selected.
    if (m_Boosters.windowLength[j] != 0) return;
    GlobalData* data = GlobalData::instance();
    if (m_Boosters.count[j] != 0) {
        if (m_Boosters.selected[j] == 1) {
            m_Boosters.selected[j] = 0;
            SpecialButtonFreshShow(j);
            data->setLevelBeginReward(j, 0);
        } else {
            m_Boosters.selected[j] = 1;
            PelmoraJava::UmengLevelCount(m_iReportLevel + 1, kSelectEventBase + j, m_iGameMode);
            SpecialButtonFreshShow(j);
            data->setLevelBeginReward(j, 1);
        }
    } else {
        data->setBuyType(j + 1);
        if (SpecialToolBuy* shop = SpecialToolBuy::create(this))
            shop->OpenOn(this, 3, SpecialToolBuyLayerTag);
    }
    if (Node* tutorial = getChildByTag(kTutorialTag)) tutorial->removeFromParentAndCleanup(true);
}

void BeginLevelLayer::SpecialToolShowNum(int delta) {
    const int last = m_iLastBooster;
    if (last < 0 || last >= kPreLevelBoosters) return;
    GlobalData* data = GlobalData::instance();
    m_Boosters.count[last] = data->getSpecialToolNum(last) + delta;
    data->setSpecialToolNum(last, m_Boosters.count[last]);
    SpecialButtonFreshShow(last);
    if (delta != 0) return;
    for (int j = 0; j < kPreLevelBoosters; ++j) {
        if (j == last) continue;
        m_Boosters.count[j] = data->getSpecialToolNum(j);
        SpecialButtonFreshShow(j);
    }
}

void BeginLevelLayer::ChargeBoostersAtPlay(bool byVideo) {
    GlobalData* data = GlobalData::instance();
    for (int j = 0; j < kPreLevelBoosters; ++j) {
        if (m_Boosters.selected[j] != 1 || m_Boosters.count[j] <= 0) continue;
        data->SetLevelCountResult(LevelCountBeginTool1 + j, 1);
        // The video's prize is the last booster tapped, and free.
        if (byVideo && j == m_iLastBooster) continue;
        RaiseQuest(MissionQuestBooster4 + j);
        m_Boosters.count[j] -= 1;
        data->setSpecialToolNum(j, m_Boosters.count[j]);
    }
}

// ---- Unlock gifts ------------------------------------------------------------------------

bool BeginLevelLayer::TestUnlockGift() {
    const bool retry = m_iWindowType == WindowTypeBeginToolBuy || m_iWindowType == WindowTypeRelifeFail;
    if (m_iGameMode == ModeChallenge || retry) return false;
    // Given again on each fresh start of the level until it has a score.
    if (GlobalData::instance()->GetLevelRecordScore() != 0 || m_iCurrentLevel + 1 != m_iNewestLevel)
        return false;
    const int code = UnlockGiftCode(m_iNewestLevel);
    if (code == 0) return false;
    m_iUnlockGiftCode = code;
    m_Boosters.giftCredited = false;
    scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowUnlockTool), 1.0f);
    return true;
}

void BeginLevelLayer::ShowUnlockTool(float) {
    if (m_pInfoBoard) return;
    const int code = m_iUnlockGiftCode;
    Sprite* board = Sprite::create("Booster_Unlock_Board.png");
    if (!board) {
        // Without its board the gift is credited at once, and the buttons come.
        BonusRemoveItself(nullptr);
        return;
    }
    m_pInfoBoard = board;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 60);
    addChild(board, 1, UnlockBoardTag);
    board->setScale(0.6f);
    board->runAction(Sequence::create(ScaleTo::create(0.19f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    const Size ub = board->getContentSize();

    if (Sprite* gift = Sprite::create(UnlockGiftPicture(code))) {
        gift->setPosition(ub.width / 2, 350);
        board->addChild(gift, 0);
        const Size gs = gift->getContentSize();
        if (Sprite* three = Sprite::create("Reward_Hammer_3.png")) {
            three->setPosition(gs.width / 2, InLevelGift(code) ? -10 : 25);
            gift->addChild(three, 0);
        }
        AddTurningLight(gift);
    }
    if (Sprite* text = Sprite::create(formatName64("Booster_Unlock_Txt%d.png", code))) {
        text->setPosition(ub.width / 2, 180);
        board->addChild(text, 0);
    }
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { BonusCloseCallBack(sender); });
    MenuItemImage* take = MenuItemImage::create("Booster_Unlock_Btn_0.png", "Booster_Unlock_Btn_1.png",
                                                [this](Ref* sender) { BonusCloseCallBack(sender); });
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, ub.height / 2 - 50);
    board->addChild(menu, 1, UnlockBoardMenuTag);
    if (close) {
        close->setPosition(ub.width - 10, ub.height / 2 - 5);
        menu->addChild(close, 0, UnlockBoardCloseTag);
    }
    if (take) {
        take->setPosition(ub.width / 2, -130);
        take->setScale(0.85f);
        take->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.5f, 0.88f), ScaleTo::create(1.5f, 0.85f))));
        menu->addChild(take, 0, UnlockBoardTakeTag);
    }
}

void BeginLevelLayer::CreditUnlockGift() {
    const int code = m_iUnlockGiftCode;
    if (m_Boosters.giftCredited || (!PreLevelGift(code) && !InLevelGift(code))) return;
    m_Boosters.giftCredited = true;
    GlobalData* data = GlobalData::instance();
    if (PreLevelGift(code)) {
        const int j = code - ToolArrow;
        m_Boosters.count[j] = data->getSpecialToolNum(j) + kGiftBoosters;
        data->setSpecialToolNum(j, m_Boosters.count[j]);
        SpecialButtonFreshShow(j);
        scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowTipBlack), 0.7f);
        return;
    }
    // An unlimited stock (-1) stays unlimited.
    const int held = data->getToolNum(code);
    if (held >= 0) data->setToolNum(code, held + kGiftBoosters);
    if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
}

void BeginLevelLayer::TakeBackUnlockGift() {
    const int code = m_iUnlockGiftCode;
    m_iUnlockGiftCode = 0;
    // Only a gift that reached the stock is taken back.
    if (!m_Boosters.giftCredited) return;
    m_Boosters.giftCredited = false;
    GlobalData* data = GlobalData::instance();
    if (PreLevelGift(code)) {
        const int j = code - ToolArrow;
        const int held = data->getSpecialToolNum(j);
        if (held < kGiftBoosters) return;
        m_Boosters.count[j] = held - kGiftBoosters;
        data->setSpecialToolNum(j, m_Boosters.count[j]);
        SpecialButtonFreshShow(j);
    } else if (InLevelGift(code)) {
        const int held = data->getToolNum(code);
        if (held >= kGiftBoosters) data->setToolNum(code, held - kGiftBoosters);
    }
}

void BeginLevelLayer::ShowTipBlack(float) {
    const int code = m_iUnlockGiftCode;
    if (!PreLevelGift(code) || getChildByTag(kTutorialTag)) return;
    const int j = code - ToolArrow;
    MenuItemImage* item = m_Boosters.item[j].get();
    Sprite* board = m_pBoard.get();
    if (!item || !board) return;
    const Vec2 hole(item->getPositionX() + board->getPositionX() - board->getContentSize().width / 2,
                    board->getPositionY() - 85);

    ClippingNode* overlay = ClippingNode::create();
    Node* stencil = Node::create();
    if (!overlay || !stencil) return;
    if (Sprite* spot = Sprite::create("zhe_2.png")) {
        spot->setScale(0.18f);
        spot->setPosition(hole);
        stencil->addChild(spot);
    }
    overlay->setStencil(stencil);
    overlay->setInverted(true);
    overlay->setAlphaThreshold(0);
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 150))) overlay->addChild(dark, 1);
    if (Armature* course = Armature::create("Newbies_Course")) {
        course->setPosition(m_fWidth / 2, m_fHeight / 2);
        overlay->addChild(course, 1);
        course->getAnimation()->play(formatName64("Open_%d", code - 3));
    }
    addChild(overlay, 3, kTutorialTag);
}

// ---- The booster video -------------------------------------------------------------------

MenuItemImage* BeginLevelLayer::CreateBoosterVideoItem() {
    MenuItemImage* item = MenuItemImage::create("New_RePlayVideoBtn_1.png", "New_RePlayVideoBtn_2.png",
                                                [this](Ref* sender) { ShowVideoAD(sender); });
    if (!item) return nullptr;
    if (Armature* tool = Armature::create("BeginLayerTool")) {
        tool->setPosition(45, item->getContentSize().height / 2);
        item->addChild(tool, 1, 22);
    }
    return item;
}

void BeginLevelLayer::ShowVideoAD(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!VideoReadyForPress(VideoButton::PreLevelBooster)) return;
    PelmoraJava::UmengLevelCount(m_iReportLevel + 1, kVideoTapEvent, m_iGameMode);
    GlobalData::instance()->SetLevelCountResult(LevelCountBeginFreeTool, 1);
    StartRewardedVideo(this, this, VideoButton::PreLevelBooster);
}

void BeginLevelLayer::VideoRewarded(VideoButton button) {
    if (button != VideoButton::PreLevelBooster) return;
    // The daily video count was raised as the video was read as watched.
    const int prize = VideoPrizeBooster(m_iNewestLevel, [] { return std::rand(); });
    m_iLastBooster = prize;
    RaiseQuest(MissionQuestFreeBooster);
    GlobalData::instance()->setLevelBeginReward(prize, 1);
    if (MenuItemImage* video = m_pVideoItem.get()) video->setEnabled(false);
    // The level starts at once; the prize is not charged.
    SpecialToolCallBack(nullptr);
}
