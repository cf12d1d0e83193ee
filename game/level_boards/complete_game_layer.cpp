/*
 * Builds the board shown after a won level, records the win, pays its coins and leads on to the
 * next screen. init records first, then starts timers: in normal mode the stars and the coin panel
 * come at 0.7 seconds, and ShowPingjia then brings in the buttons. Next and Close share
 * m_iPressCount, so only the first press of either pays out, and m_bHandedOver marks that a scene
 * change went through. Mode, level and newest level are read once in init, and later steps compare
 * those stored values. Challenge mode shows flowers and skips the star steps.
 */
#include "game/level_boards/complete_game_layer.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/animation.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "game/events/challenge_rules.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/end_board_rules.h"
#include "game/level_boards/win_backdrop.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {

// Height of the character on the board, in board coordinates. The star slots are placed from
// m_fCharacterY, which takes this value, so moving the character moves the stars with it.
// Challenge mode sets the character 30 lower and has no stars.
constexpr float kCharacterY = 350;
constexpr float kChallengeCharacterY = 320;

}  // namespace

// The order of the steps matters: the newest level is read before the win is recorded,
// m_bNewestWon is settled before the season-pass value is read, and BuildButtons needs the mode,
// the newest level and the draw divisor.
bool CompleteGameLayer::init() {
    // Nothing under the end board takes a touch; it does nothing on the back key.
    if (!InitModal(ModalStyle{})) return false;
    GlobalData* data = GlobalData::instance();
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    const float vw = m_VisibleSize.width, vh = m_VisibleSize.height;
    AddWinBackdrop(this, m_VisibleSize, 1.5f, 220, kBackdropTag);

    m_iSizeFitX = data->GetSizeFit(0);
    m_iSizeFitY = data->GetSizeFit(1);
    m_iMode = data->GetModeOfCurrent();
    m_iHardLevel = data->getHardLevel();
    const bool hard = m_iHardLevel == 1 || m_iHardLevel == 2;
    // Hard levels 1 and 2 have their own boards, numbered one higher: level 1 loads
    // QV_Win_Board_2.png and level 2 loads QV_Win_Board_3.png. Other values use the plain board.
    Sprite* board = Sprite::create(hard ? formatName64("QV_Win_Board_%d.png", m_iHardLevel + 1)
                                        : std::string("QV_Win_Board.png"));
    // Without the board picture the layer fails to build, as the following steps take their
    // positions from its size and hang their nodes on it. The smaller pictures below are optional
    // and are just left out.
    if (!board) return false;
    board->setPosition(vw / 2, vh / 2 + 55);
    addChild(board, 0, kBoardTag);
    board->setScale(0.6f);
    board->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.12f, 1.0f)));
    m_pBoard = board;
    const Size bs = board->getContentSize();
    const float W = bs.width, H = bs.height;

    // The board's pop takes 0.2 + 0.12 = 0.32 seconds, so this timer runs just after the board has
    // come to rest.
    scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowStarAds), 0.34f);

    m_fCharacterY = kCharacterY;
    if (Armature* character = Armature::create("Win_Character")) {
        character->setPosition(W / 2, m_iMode == ModeChallenge ? kChallengeCharacterY : m_fCharacterY);
        character->setScale(0.865f);
        board->addChild(character, 1);
        character->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& name) {
                ArmatureEndCallback(armature, type, name);
            });
        // Movement 0 is started here, and ArmatureEndCallback switches to movement 1 when it has
        // played through.
        character->getAnimation()->playWithIndex(0, -1, 1);
        if (hard) {
            if (Sprite* mark = Sprite::create(formatName64("Win_Character_%d.png", m_iHardLevel + 1))) {
                mark->setScale(1.1f);
                character->addChild(mark, 50);
            }
        }
    }
    m_iDoubleDivisor = DoubleCoinsDivisor(m_iHardLevel);

    m_iCurrentLevel = data->GetCurrentLevel();
    // m_iCurrentLevel counts from 0, while the statistics, the label on the board and
    // m_iNewestLevel count from 1, hence the + 1 wherever they meet.
    data->SetLevelCountResult(LevelCountLevelId, m_iCurrentLevel + 1);
    // The clamp keeps the count within the three entries of m_StarPos, and the clamped value is
    // also the one stored by setLevelStar.
    m_iStarNum = std::clamp(data->GetStarOfLevel(), 0, 3);

    if (m_iMode == ModeChallenge) {
        // Both values are read before ApplyLevelWon runs below, so they show where the player
        // stood before this win was applied.
        m_iNewestLevel = data->GetChallengeLevel(2);
        m_iFlowers = data->GetChallengeLevel(1);
    } else {
        m_iNewestLevel = data->GetLevelOfCurrent();
    }
    InitRewardsAndMissions();

    MusicPlayManager::instance()->PlaySoundEffect("Music/GameWin.mp3");
    data->SetLevelCountResult(LevelCountIsWin, 1);

    if (m_iMode == ModeChallenge) {
        if (ChallengeRules::ApplyLevelWon(m_iCurrentLevel)) {
            m_bNewestWon = true;
            m_LevelRecord = data->GetCurrentLevelData();
        }
        AddChallengeFlowers();
    } else {
        ShowHuiStarPic();
        data->SetLevelStar(m_iStarNum);
        scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowStarSchedule), 0.7f);
        // True only when the level just won is the newest one, not on a replay. Index 9 with
        // newest level 10 is a first win and logs the event for level 10; the same index with
        // newest level 12 skips this whole block.
        if (m_iCurrentLevel + 1 == m_iNewestLevel) {
            m_bNewestWon = true;
            switch (m_iCurrentLevel) {
                case 4:
                    PelmoraJava::logAchieveLevelEvent(5);
                    break;
                case 9:
                    PelmoraJava::logAchieveLevelEvent(10);
                    break;
                case 14:
                    PelmoraJava::logAchieveLevelEvent(15);
                    break;
                case 29:
                    PelmoraJava::logAchieveLevelEvent(30);
                    break;
                default:
                    break;
            }
            PelmoraJava::UmengLevelCount(m_iCurrentLevel + 1, 1, m_iMode);
            m_LevelRecord = data->GetCurrentLevelData();
            // The difficulty is kept in m_iSavedDifficulty before it is set to 0; with the two
            // lines swapped the old value would be lost.
            m_iSavedDifficulty = data->getDynamicDifficult();
            data->setDynamicDifficult(0);
        }
    }

    // Longer numbers are placed further right: 45 past the middle up to index 999, 52 up to index
    // 9999 and 65 beyond that.
    float numberX = W / 2 + 45;
    if (m_iCurrentLevel > 9999) {
        numberX = W / 2 + 65;
    } else if (m_iCurrentLevel > 999) {
        numberX = W / 2 + 52;
    }
    if (Label* number =
            Label::createWithBMFont("Select_Font_LevelNum.fnt", formatName64("%d", m_iCurrentLevel + 1))) {
        number->setPosition(numberX, H - 46);
        board->addChild(number, 0);
    }

    m_iTotalCoin = data->getTotalCoin();
    const float boardTop = board->getPositionY() + H / 2;
    // The coin total stands above the board, though it is the board's child: halfway between the
    // board's top edge and the top of the screen, less 20. With vh 1280 and H 800 the board's
    // centre is at 695 and its top at 1095, so y is 800 + 185 / 2 - 20 = 872.5. The sum takes the
    // board at scale 1, where its pop ends.
    const Vec2 coinPos(90, H + (vh - boardTop) / 2 - 20);
    if (Sprite* coin = Sprite::create("Select_TotalCoins.png")) {
        coin->setPosition(coinPos);
        board->addChild(coin, 3);
    }
    if (Label* total =
            Label::createWithBMFont("Select_Font_TotalStarNum.fnt", formatName64("%d", m_iTotalCoin))) {
        total->setPosition(coinPos.x + 20, coinPos.y);
        board->addChild(total, 3);
        m_pCoinLabel = total;
    }

    // -1 marks a replay, and ShowPingjia then reveals the buttons directly; 0 or more sends it to
    // the season-pass stars first. m_bNewestWon must be final by this line.
    if (m_iMode == ModeNormal) m_iZeltPassValue = m_bNewestWon ? data->getZeltPassData(0) : -1;
    InitEventProgress();

    scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowCompleteNum), 0.7f);
    BuildButtons();

    // The first win of the fourth level (index 3, newest level 4) brings the order-shop hint. The
    // menu is switched off at once so that no button can be pressed in the 1.5 seconds before the
    // hint. This has to follow BuildButtons, which sets m_pMenu.
    if (m_iCurrentLevel == 3 && m_iNewestLevel == 4 && data->getOrderTipShow() == 1) {
        if (Menu* menu = m_pMenu) menu->setEnabled(false);
        scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::BillTipShow), 1.5f);
    }
    if (m_iMode == ModeNormal) {
        InitEventBadges();
        AddFreeCoinsOffer();
    }
    return true;
}

void CompleteGameLayer::BuildButtons() {
    Node* board = m_pBoard;
    const Size bs = board->getContentSize();
    const float W = bs.width, H = bs.height;
    GlobalData* data = GlobalData::instance();

    Menu* menu = Menu::create();
    if (!menu) return;
    // With the menu at the board's origin, the positions of its items are plain board coordinates.
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    m_pMenu = menu;

    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { ReturnToolCallBack(sender); })) {
        close->setPosition(W - 25, H - 60);
        menu->addChild(close, 0, kCloseTag);
        m_pCloseItem = close;
    }
    MenuItemImage* next = MenuItemImage::create("QV_Win_NextBtn_1.png", "QV_Win_NextBtn_2.png",
                                                [this](Ref* sender) { NextSceneCallBack(sender); });
    if (next) {
        next->setPosition(W / 2, 70);
        // Next starts invisible at scale 0. It is grown by RevealWayOnButtons or by the challenge
        // branch below, or set to full size at once when there is no offer beside it.
        next->setScale(0);
        menu->addChild(next, 0, kNextTag);
        m_pNextItem = next;
    }

    // The double-coins offer: always in challenge mode, from level 8 on by a draw in normal mode;
    // only while a video is ready.
    bool offered = false;
    if (m_iMode == ModeChallenge) {
        offered = QueryVideoAdStatus() == 1;
    } else {
        // The conditions are tested from left to right, so the video is asked about only after the
        // level and the draw have passed. A divisor of 3 makes the offer in about one win out of
        // three. The divisor must not be 0, as the remainder would be undefined.
        offered = m_iNewestLevel > 7 && std::rand() % m_iDoubleDivisor == 0 && QueryVideoAdStatus() == 1;
    }
    const bool challengePictures = offered && m_iMode == ModeChallenge;
    MenuItemImage* twice =
        challengePictures
            ? MenuItemImage::create("ChallengeLevel/ChallengeLevel_QuitSpecial_No_0.png",
                                    "ChallengeLevel/ChallengeLevel_QuitSpecial_No_1.png",
                                    "ChallengeLevel/ChallengeLevel_QuitSpecial_No_2.png",
                                    [this](Ref* sender) { ShowVideoAD(sender); })
            : MenuItemImage::create("QV_Win_DoubleCoinsBtn_1.png", "QV_Win_DoubleCoinsBtn_2.png",
                                    "QV_Win_DoubleCoinsBtn_Gray.png",
                                    [this](Ref* sender) { ShowVideoAD(sender); });
    // The button is made even without an offer. It then stays at scale 0 under the hidden tag, and
    // DoubleCoinsOffered reads the tag to tell the two cases apart.
    if (twice) {
        twice->setPosition(340, 70);
        twice->setScale(0);
        menu->addChild(twice, 0, offered ? kDoubleCoinsTag : kDoubleCoinsHiddenTag);
        m_pDoubleItem = twice;
    }
    // With an offer Next moves from the middle to x 145 to make room for the second button at 340.
    // Challenge mode has to grow both here, because the star steps that end in RevealWayOnButtons
    // are not started in that mode. In normal mode both wait for that reveal.
    if (offered && next) {
        next->setPosition(145, 70);
        if (m_iMode == ModeChallenge) {
            next->runAction(Sequence::create(DelayTime::create(1.2f), ScaleTo::create(0.3f, 0.95f)));
            if (twice) {
                twice->runAction(
                    Sequence::create(DelayTime::create(1.2f), ScaleTo::create(0.3f, 1.0f),
                                     CallFuncN::create([this](Node* node) { ButtonActionRepeat(node); })));
            }
        }
    } else if (next) {
        // Without an offer Next stands alone in the middle at its final size from the start, so
        // the later reveal to 0.9 changes nothing.
        next->setScale(0.9f);
    }

    if (MenuItemImage* ads = MenuItemImage::create("AdsRemove1.png", "AdsRemove2.png",
                                                   [this](Ref* sender) { VipButtonCall(sender); })) {
        ads->setPosition(80, 170);
        ads->setScale(0);
        menu->addChild(ads, 0, kRemoveAdsTag);
        m_pRemoveAdsItem = ads;
    }
    if (m_iNewestLevel >= 6 && data->getOrderTipShow() == 0) {
        if (MenuItemImage* shop = MenuItemImage::create("OrderShop_Btn_1.png", "OrderShop_Btn_2.png",
                                                        [this](Ref* sender) { BillShopCall(sender); })) {
            shop->setPosition(410, 170);
            shop->setScale(0);
            menu->addChild(shop, 0, kOrderShopTag);
            // The pointer is stored before BillShopCheckNum runs, since the badge it refreshes
            // sits on this button.
            m_pOrderShopItem = shop;
            BillShopCheckNum();
            shop->runAction(Sequence::create(DelayTime::create(m_iMode == ModeChallenge ? 0.5f : 1.0f),
                                             ScaleTo::create(0.3f, 1.0f)));
        }
    }
}

void CompleteGameLayer::AddChallengeFlowers() {
    Node* board = m_pBoard;
    const Size bs = board->getContentSize();
    Sprite* back = Sprite::create("ChallengeLevel/Win_Select_FlowerBack.png");
    if (!back) return;
    back->setPosition(bs.width / 2, bs.height / 2 + 170);
    board->addChild(back, 1, kFlowerBackTag);
    const Size fs = back->getContentSize();
    for (int i = 1; i <= 3; ++i) {
        Armature* flower = Armature::create("ChallengeFlowerLife");
        if (!flower) continue;
        // The flowers stand 90 apart around the middle: -90, 0 and +90 for i = 1, 2, 3.
        flower->setPosition(fs.width / 2 + 90.0f * static_cast<float>(i - 2), fs.height / 2);
        back->addChild(flower, 1, i);
        // Flowers up to m_iFlowers play movement 0 and the rest movement 2. With m_iFlowers at 2,
        // the first two play 0 and the third plays 2.
        flower->getAnimation()->playWithIndex(i <= m_iFlowers ? 0 : 2, -1, 1);
    }
}

void CompleteGameLayer::ArmatureEndCallback(Armature* armature, MovementEventType type, const std::string&) {
    if (!armature || type == START) return;
    // The character's greeting runs once, then its idle movement repeats.
    if (armature->getAnimation()->getCurrentMovementIndex() == 0)
        armature->getAnimation()->playWithIndex(1, -1, 1);
}

void CompleteGameLayer::onExit() {
    // init only notes the level id and the win through SetLevelCountResult; the report itself is
    // requested here, on the way out of the scene.
    GlobalData::instance()->SendLevelCountResult(LevelReportLevel);
    GlobalData::instance()->UpdatePlayerIdData(1);
    ModalLayer::onExit();
}

// --- The stars ------------------------------------------------------------------------------

void CompleteGameLayer::ShowHuiStarPic() {
    Node* board = m_pBoard;
    const float W = board->getContentSize().width, cy = m_fCharacterY;
    // These positions are stored as well as used: ShowStarShin1 to ShowStarShin3 read them later,
    // so this must run before the star timer. With m_fCharacterY at 350 the outer stars stand at
    // 490 and the middle one at 500.
    m_StarPos[0] = Vec2(W / 2 - 100, cy + 140);
    m_StarPos[1] = Vec2(W / 2, cy + 150);
    m_StarPos[2] = Vec2(W / 2 + 100, cy + 140);
    const float rotation[3] = {-10, 0, 10};
    for (int i = 0; i < 3; ++i) {
        Sprite* slot = Sprite::create("QV_Fail_FailStar2.png");
        if (!slot) continue;
        slot->setPosition(m_StarPos[i]);
        slot->setRotation(rotation[i]);
        slot->setScale(0.9f);
        board->addChild(slot, 2);
    }
}

void CompleteGameLayer::ShowStarSchedule(float) {
    // The first star is shown by a direct call, the others by timers. Counted from the start of
    // init, three stars appear at about 0.7, 1.3 and 1.8 seconds.
    if (m_iStarNum >= 1) ShowStarShin1(0);
    if (m_iStarNum >= 2) scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowStarShin2), 0.6f);
    if (m_iStarNum >= 3) scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowStarShin3), 1.1f);
    // Scheduled whatever the star count, so the buttons come in even with 0 stars. At 0.3 seconds
    // it runs before the second star appears.
    scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::ShowPingjia), 0.3f);
}

void CompleteGameLayer::ShowStarShin1(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/StarShin1.mp3");
    ShowShinPic(m_StarPos[0], 1);
}

void CompleteGameLayer::ShowStarShin2(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/StarShin2.mp3");
    ShowShinPic(m_StarPos[1], 2);
}

void CompleteGameLayer::ShowStarShin3(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/StarShin2.mp3");
    ShowShinPic(m_StarPos[2], 3);
}

// Plays one star's arrival. The glow, the particles and the burst remove themselves when done;
// only the star picture stays and covers its empty slot.
void CompleteGameLayer::ShowShinPic(Vec2 p, int star) {
    Node* board = m_pBoard;
    if (!board) return;
    if (Sprite* glow = Sprite::create("starshin.png")) {
        glow->setPosition(p);
        glow->setScale(0.1f);
        board->addChild(glow, 0);
        glow->runAction(Sequence::create(
            Spawn::create(FadeTo::create(0.3f, 200), ScaleTo::create(0.3f, 2.0f)), RemoveSelf::create()));
    }
    if (ParticleSystemQuad* hit = ParticleSystemQuad::create("Star_Hit.plist")) {
        hit->setPosition(p);
        hit->setAutoRemoveOnFinish(true);
        board->addChild(hit, 3);
    }
    if (Sprite* burst = Sprite::createWithSpriteFrameName("Star_Hit_0.png")) {
        burst->setPosition(p);
        burst->setScale(0.8f);
        board->addChild(burst, 2);
        std::vector<std::string> frames;
        for (int i = 0; i <= 12; ++i) frames.push_back(formatName64("Star_Hit_%d.png", i));
        if (Animation* animation = Animation::create(frames, 0.06f)) {
            burst->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create()));
        } else {
            // If the animation cannot be made, the burst still goes after the same time: 13 frames
            // of 0.06 seconds are 0.78 seconds.
            burst->runAction(Sequence::create(DelayTime::create(0.78f), RemoveSelf::create()));
        }
    }
    if (Sprite* shine = Sprite::create("QV_Win_WinStar2.png")) {
        shine->setPosition(p);
        // The tilt matches the slots from ShowHuiStarPic, -10, 0 and 10 degrees, so that the star
        // lies exactly over its slot.
        shine->setRotation(star == 1 ? -10.0f : star == 3 ? 10.0f : 0.0f);
        shine->setOpacity(50);
        shine->setScale(0.2f);
        board->addChild(shine, 2);
        // The fade and the two scalings both end after 0.3 seconds, and the last scale, 0.9, is
        // that of the empty slot.
        shine->runAction(
            Spawn::create(FadeTo::create(0.3f, 255),
                          Sequence::create(ScaleTo::create(0.2f, 1.4f), ScaleTo::create(0.1f, 0.9f))));
    }
}

// --- The coin panel and the materials ---------------------------------------------------------

void CompleteGameLayer::ShowCompleteNum(float) {
    // The materials' and the tallies' writes of this step share one commit.
    KeyValueStore::Transaction saving;
    GlobalData* data = GlobalData::instance();
    m_iRewardShown = data->getLevelRewardCoin();
    // Materials are given only for the newest level, so a replay earns none. The test uses the
    // newest level stored in init, which still holds the value from before the win was recorded.
    if (m_iCurrentLevel + 1 == m_iNewestLevel) AddMaterialRow();
    // Challenge mode stops here: it has the material row but no coin panel, and nothing is added
    // to the coin quest.
    if (m_iMode != ModeNormal) return;
    Node* board = m_pBoard;
    const float W = board->getContentSize().width;
    const bool hard = m_iHardLevel == 1 || m_iHardLevel == 2;
    if (Sprite* panel = Sprite::create(hard ? formatName64("QV_Win_Board_0_%d.png", m_iHardLevel + 1)
                                            : std::string("QV_Win_Board_0.png"))) {
        panel->setPosition(W / 2, 160);
        board->addChild(panel, 0);
    }
    if (Sprite* coin = Sprite::create("QV_Win_WinCoins.png")) {
        coin->setPosition(W / 2 - 30, 160);
        board->addChild(coin, 1);
    }
    if (Label* reward =
            Label::createWithBMFont("Win_Font_CoinsNum.fnt", formatName64("%d", m_iRewardShown))) {
        reward->setPosition(W / 2 + 13, 160);
        board->addChild(reward, 1);
        m_pRewardLabel = reward;
    }
    data->setDailyLevelQuest(MissionQuestCoins, data->getDailyLevelQuest(MissionQuestCoins) + m_iRewardShown);
}

void CompleteGameLayer::AddMaterialRow() {
    GlobalData* data = GlobalData::instance();
    Node* board = m_pBoard;
    const float W = board->getContentSize().width;
    const float y = m_iMode == ModeChallenge ? 170.0f : 230.0f;
    const std::vector<WinMaterial> row = WinMaterials(m_LevelRecord);
    const int count = static_cast<int>(row.size());
    for (int i = 0; i < count; ++i) {
        const WinMaterial& material = row[static_cast<std::size_t>(i)];
        // Material ids start at 1 and the stored counts at 0, hence the - 1. The material and the
        // quest count are written before the icon is made, so a missing picture costs the player
        // nothing.
        data->setMaterialChange(material.id - 1, material.amount);
        data->setDailyLevelQuest(MissionQuestIngredients,
                                 data->getDailyLevelQuest(MissionQuestIngredients) + material.amount);
        Sprite* icon = Sprite::create(formatName64("OrderShop/Order2_Material_%d.png", material.id));
        if (!icon) continue;
        icon->setPosition(WinMaterialX(i, count, W), y);
        icon->setScale(0);
        board->addChild(icon, 1);
        icon->runAction(Sequence::create(DelayTime::create(1.6f), ScaleTo::create(0.19f, 1.2f),
                                         ScaleTo::create(0.11f, 0.9f), ScaleTo::create(0.06f, 1.0f)));
        const Size is = icon->getContentSize();
        if (Sprite* plate = Sprite::create("QV_Win_MaterialNum_di.png")) {
            plate->setPosition(is.width / 2, is.height / 2);
            icon->addChild(plate, -2);
        }
        const char* mark = nullptr;
        if (material.isNew) mark = "OrderShop/Material_New.png";
        // Full is tested last and so wins over new. The count is read after setMaterialChange
        // above, so this win's materials are already handed in when it is compared with 20.
        if (data->getMaterialNum(material.id - 1) >= 20) mark = "OrderShop/Material_Full.png";
        if (mark) {
            if (Sprite* badge = Sprite::create(mark)) {
                badge->setPosition(is.width - 5, is.height - 5);
                icon->addChild(badge, 2);
            }
        }
        if (Label* amount = Label::createWithBMFont("OrderShop/QV_Win_MaterialNum.fnt",
                                                    formatName64("%s%d", "x", material.amount))) {
            amount->setPosition(is.width / 2 + 13, 13);
            icon->addChild(amount, 0);
        }
    }
}

// --- The way on -------------------------------------------------------------------------------

void CompleteGameLayer::ShowPingjia(float) {
    GlobalData* data = GlobalData::instance();
    if (data->getIsRate() == 1 && m_iStarNum >= 1)
        scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::RateStarShow), RatePromptDelay(m_iNewestLevel));
    // The season-pass stars take over the reveal: 5 for hard level 2, 3 for hard level 1,
    // otherwise 1. The return keeps the buttons from being revealed here as well, before the stars
    // have landed.
    if (m_iZeltPassValue >= 0) {
        ShowZeltPassStarFly(m_iHardLevel == 2 ? 5 : m_iHardLevel == 1 ? 3 : 1);
        return;
    }
    RevealWayOnButtons();
}

void CompleteGameLayer::RevealWayOnButtons() {
    if (MenuItemImage* next = m_pNextItem) next->runAction(ScaleTo::create(0.3f, 0.9f));
    // m_pDoubleItem needs no check of its own, because DoubleCoinsOffered is false when the button
    // is gone.
    if (DoubleCoinsOffered()) m_pDoubleItem->runAction(ScaleTo::create(0.3f, 0.9f));
    if (m_iNewestLevel > 1) scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::SuperValuePackShow), 0.8f);
}

bool CompleteGameLayer::DoubleCoinsOffered() const {
    MenuItemImage* twice = m_pDoubleItem;
    return twice && twice->getTag() == kDoubleCoinsTag;
}

void CompleteGameLayer::NextSceneCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The win-streak progress runs first.
    if (const EndBoardEvents* events = EndBoardEvents::Of(this); events && events->StepPending()) return;
    // The first press pays and schedules the hand-over. Presses 2 to 5 only raise the count, and
    // the sixth finds it at 5 and hands over at once. A press made while an event step is pending
    // returns earlier and is not counted.
    if (m_iPressCount >= 1) {
        if (m_iPressCount >= 5) {
            NextReplaceScene(0);
            return;
        }
        ++m_iPressCount;
        return;
    }
    m_iPressCount = 1;
    GlobalData* data = GlobalData::instance();
    if (m_iVideoKind == 1) m_iVideoKind = 0;
    const NextRewardSplit split = SplitNextReward(data->getLevelRewardCoin(), m_bTripled,
                                                  m_iCurrentLevel + 1 == m_iNewestLevel, m_iHardLevel);
    // With nothing to fly, the whole payment is credited here and the labels are refreshed at
    // once. Otherwise the first part is kept in m_iFirstPart and the flight is started.
    if (split.fly == 0) {
        if (split.first > 0) {
            data->setTotalCoin(split.first);
            ShowRewardUpdate(-split.first);
            SetCoinNewNum();
        }
    } else {
        m_iFirstPart = split.first;
        SetCoinFlyNum(split.worth, split.fly, 0);
    }
    data->setWindowType(WindowTypeEnterLevel);
    // The delay comes from the split. NextReplaceScene can cancel this timer when the player
    // presses on.
    scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::NextLevelCallBack), split.handOverDelay);
}

void CompleteGameLayer::NextLevelCallBack(float) {
    // Both the timer and the quick presses lead here, so the flag keeps the scene from being
    // changed twice.
    if (m_bHandedOver) return;
    // Coins still flying are credited before anything else, as their nodes go with the scene and
    // could no longer land.
    FinishCoinFlights();
    if (CakeBoxHoldsBoard()) return;
    GlobalData* data = GlobalData::instance();
    bool left = false;
    if (m_iMode == ModeChallenge) {
        left = Routes::LeaveLevelToMap();
    } else if (m_iCurrentLevel >= 9998) {
        left = Routes::GoToLevelMap();
    } else {
        data->SetLevelCurrentNum(1);
        // The level is read again after SetLevelCurrentNum, and its own hard level is looked up,
        // since m_iHardLevel belongs to the level just won.
        const int next = data->GetCurrentLevel();
        left = Routes::StartLevel(LevelStart{ModeNormal, next, Routes::HardLevelOf(ModeNormal, next)});
    }
    if (left) {
        m_bHandedOver = true;
    } else {
        log("end board: the next screen could not be made");
    }
}

void CompleteGameLayer::NextReplaceScene(float) {
    // Quick presses of Next hand over at once, with every coin in flight credited first.
    if (m_bHandedOver) return;
    // The waiting timer is cancelled before the direct call. The flag alone would not stop a
    // second run when the cake box holds the board, because it is still false then.
    unschedule(SCHEDULE_SELECTOR(CompleteGameLayer::NextLevelCallBack));
    NextLevelCallBack(0);
}

void CompleteGameLayer::ReturnToolCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Close shares the count with Next: after a first press of either one, Close does nothing, so
    // the reward cannot be paid twice.
    if (m_iPressCount >= 1) return;
    m_iPressCount = 1;
    GlobalData* data = GlobalData::instance();
    const int credit = CloseRewardCredit(data->getLevelRewardCoin(), m_bTripled);
    data->setTotalCoin(credit);
    ShowRewardUpdate(-credit);
    // Flights are finished before the total is refreshed, so the label also takes in coins that
    // were still on their way.
    FinishCoinFlights();
    SetCoinNewNum();
    if (CakeBoxHoldsBoard()) return;
    HandOverToMap();
}

void CompleteGameLayer::HandOverToMap() {
    if (Routes::LeaveLevelToMap()) {
        m_bHandedOver = true;
    } else {
        log("end board: the loading scene could not be made");
    }
}

void CompleteGameLayer::UpdateLifeNum(int lives, int seconds) {
    GlobalData* data = GlobalData::instance();
    data->setLifeNum(lives);
    // The lives are set in any case, but a longer time limit is kept. With 3600 stored, a call
    // with 1800 changes only the lives, while one with 3600 or more stores the limit and a new
    // start time. seconds must not be negative, as the cast would turn it into a huge limit.
    if (data->getLifeLimitTime() > static_cast<unsigned int>(seconds)) return;
    data->setLifeInfiniteRecord(static_cast<unsigned int>(Clock::instance().now()));
    data->setLifeLimitTime(static_cast<unsigned int>(seconds));
}

// RemoveItSelf and RemoveItself differ by one capital letter and by the cleanup argument, true
// here and false below, so take care which one a callback names.
void CompleteGameLayer::RemoveItSelf(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void CompleteGameLayer::RemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(false);
}
