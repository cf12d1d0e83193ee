/*
 * Builds the pre-level dialog in init and then runs it through timers and button call-backs.
 * ReadState takes a snapshot of GlobalData into members that the later steps read. A retry or a
 * pending gift can defer the buttons: an info board comes first, and closing it builds the menu
 * and starts the entrance. Otherwise init does both itself. Play passes its checks in turn,
 * charges what is due, slides the board out and asks the opener for the target panel, while Close
 * leaves for the map. Child nodes are held by weak references, so the methods test them for null
 * before use.
 */
#include "game/level_boards/begin_level_layer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/events/challenge_rules.h"
#include "game/level_boards/begin_board_events.h"
#include "game/level_dialogs/target_icon.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/purchases.h"
#include "game/shop/shop_layer_table.h"
#include "game/shop/super_value_layer.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDarkOpacity = 220;
constexpr float kDarkFadeIn = 1.8f;
// The stuck offer shows on every third failed attempt, at most once in this many seconds.
constexpr int kStuckOfferEvery = 3;
// Compared with >=, so an offer shown at second 1000 can come again from second 1301.
constexpr int kStuckOfferPause = 301;
// Compared with m_iNewestLevel, the player's progress, and not with the level being opened.
constexpr int kStuckOfferFromLevel = 15;
// Marks the closing motion on an info board, so that a second tap on its close button finds the
// motion running and does nothing.
constexpr int kCloseMotionTag = 23;

// The time is narrowed to int. Callers that measure an interval convert it to unsigned before they
// subtract.
int Now() {
    return static_cast<int>(Clock::instance().now());
}

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// The two window types that mean the board was opened after a lost attempt. The life charge, the
// loss animations and the choice of Play button hang on this test.
bool IsRetry(int windowType) {
    return windowType == WindowTypeBeginToolBuy || windowType == WindowTypeRelifeFail;
}

// Grows a node in from `from`: to `over` in 0.19 s, then settles to 1 in 0.1 s.
FiniteTimeAction* PopIn(float over) {
    // The sequence sets no starting scale, so the caller gives the node one first. The board and
    // the stuck offer both start at 0.6.
    return Sequence::create(ScaleTo::create(0.19f, over), ScaleTo::create(0.1f, 1.0f));
}

// A picture that covers the visible area stretched on one axis, as the dark backgrounds do.
void CoverVisibleArea(Sprite* dark, const Size& visible) {
    // Height is tested first, and width is looked at when the height already suffices. A 640x960
    // picture in a 640x1136 area gets a vertical scale of about 1.18. The tests for a size above 0
    // keep an empty picture from causing a division by zero.
    const Size& size = dark->getContentSize();
    if (size.height > 0 && visible.height / size.height > 1) {
        dark->setScaleY(visible.height / size.height);
    } else if (size.width > 0 && visible.width / size.width > 1) {
        dark->setScaleX(visible.width / size.width);
    }
}

// The movements of the hard-level reward tip: the one shown at once and the one after the
// entrance, by the hard level, whether a level event other than the cake runs, and whether the
// season pass has started.
struct HardTipMovements {
    const char* idle;
    const char* after;
};

// Without the pass the event makes no difference. Hard level 2 with the pass and no other event
// gives Animation5_daiji and then Animation5; hard level 1 with both gives the Animation4 pair.
HardTipMovements HardTipFor(int hard, bool otherEvent, bool pass) {
    const bool second = hard >= 2;
    if (!pass)
        return second ? HardTipMovements{"Animation2_daiji", "Animation2"}
                      : HardTipMovements{"Animation1_daiji", "Animation1"};
    if (!otherEvent)
        return second ? HardTipMovements{"Animation5_daiji", "Animation5"}
                      : HardTipMovements{"Animation3_daiji", "Animation3"};
    return second ? HardTipMovements{"Animation6_daoji", "Animation6"}
                  : HardTipMovements{"Animation4_daoji", "Animation4"};
}

}  // namespace

BeginLevelLayer* BeginLevelLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) BeginLevelLayer(), std::move(board));
}

BeginLevelLayer::~BeginLevelLayer() = default;

// Null until InitSpecialToolNum has built the menu, which on the deferred path happens after init
// has returned. Callers have to accept null.
Menu* BeginLevelLayer::GetMenu() const {
    return m_pMenu.get();
}

Node* BeginLevelLayer::GetBoard() const {
    return m_pBoard.get();
}

// Null unless an info board is open; BonusRemoveItself clears it.
Node* BeginLevelLayer::GetInfoBoard() const {
    return m_pInfoBoard.get();
}

int BeginLevelLayer::EntryFee(int runsLeft) {
    return ChallengeRules::EntryFee(runsLeft);
}

// Asked twice: when the buttons are built, to choose the fee pictures, and again at Play, to
// charge. It works from the members, so a change to the flowers or the runs left between the two
// changes the answer.
bool BeginLevelLayer::EntryFeeDue() const {
    return m_iGameMode == ModeChallenge &&
           ChallengeRules::EntryFeeDue(m_iNewestLevel, m_iLifeNum, m_iRunsLeft, IsRetry(m_iWindowType));
}

// The order matters: the state is read before anything is laid out, and the board must exist
// before the targets, flowers and buttons that become its children. A missing board picture makes
// init fail, while the other pictures are optional.
bool BeginLevelLayer::init() {
    // The dialog takes every touch; its own menus are served first.
    if (!InitModal(ModalStyle{})) return false;
    ReadState();
    BuildDarkBackground();
    if (!BuildBoard()) return false;
    GlobalData* data = GlobalData::instance();
    // m_iCurrentLevel counts from 0 and the report counts from 1, so index 19 is reported as level
    // 20.
    data->SetLevelCountResult(LevelCountLevelId, m_iCurrentLevel + 1);

    Sprite* board = m_pBoard.get();
    const Size size = board->getContentSize();
    if (m_iGameMode == ModeChallenge) {
        ShowChallengeDisplay();
    } else {
        if (m_iHardLevel == 0) {
            if (Sprite* back = Sprite::create("QV_Select_BoardBack.png")) {
                back->setPosition(static_cast<float>(m_iHalfWidth), size.height / 2 + 110);
                board->addChild(back, 1);
            }
        }
        if (IsRetry(m_iWindowType)) {
            if (Sprite* tip = Sprite::create("Game_Retry_Tips.png")) {
                tip->setPosition(static_cast<float>(m_iHalfWidth), size.height / 2 + 45);
                board->addChild(tip, 1);
            }
        }
        ShowBeginTargetLayer();
    }

    // True means that an info board comes first. The buttons and the entrance are then left out
    // here and are supplied by BonusRemoveItself when that board closes. Challenge runs do not
    // defer.
    bool deferred = false;
    if (m_iGameMode != ModeChallenge) {
        // This comes before the retry charge so that an expired unlimited window is turned into a
        // full stock first. With a maximum of 5, a stored -1 becomes 5 here and ChargeRetryLife
        // then takes it to 4; in the other order -1 would not be charged.
        ShowLifeNum();
        if (IsRetry(m_iWindowType)) {
            deferred = ChargeRetryLife();
        } else {
            deferred = TestUnlockGift();
        }
    }
    if (!deferred) {
        InitSpecialToolNum();
        scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowInterstitalAds), 0.5f);
    }
    InitEventBadges();
    return true;
}

void BeginLevelLayer::InitEventBadges() {
    BeginBoardEvents::Board events;
    Node* board = GetBoard();
    // The left edge of the board in the dialog's coordinates, from its centre and its unscaled
    // width, because the board is still at scale 0 here. A board 600 wide centred at 320 gives 20.
    // Without a board the middle of the screen is used.
    events.panelLeft = board ? board->getPositionX() - board->getContentSize().width / 2 : m_fWidth / 2;
    events.menu = GetMenu();
    // The hooks hold the board weakly: a tick after the board has gone does nothing.
    const WeakRef<BeginLevelLayer> weak(this);
    events.SpecialButtonFreshShow = [weak](int j) {
        if (BeginLevelLayer* self = weak.get()) self->SpecialButtonFreshShow(j);
    };
    events.BoosterClockLabel = [weak](int j, int which) -> Label* {
        BeginLevelLayer* self = weak.get();
        return self ? self->BoosterClockLabel(j, which) : nullptr;
    };
    BeginBoardEvents::AttachTo(this, std::move(events));
}

// Takes the snapshot that the rest of the dialog works from. Most of it stays as read; the lives
// are the main exception, as the retry charge, the loss animation and Play update m_iLifeNum.
void BeginLevelLayer::ReadState() {
    GlobalData* data = GlobalData::instance();
    m_iGameMode = data->GetModeOfCurrent();
    m_iHardLevel = data->getHardLevel();
    m_iEventCycle = data->GetContinueLevelNum();
    m_iWindowType = data->getWindowType();
    m_iClosing = 0;
    m_iLastBooster = -1;
    m_iUnlockGiftCode = 0;
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iLifeMax = data->getLifeMax();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;

    m_iCurrentLevel = data->GetCurrentLevel();
    // Stands for every mode but the challenge, where the stored count replaces it below.
    m_iRunsLeft = 3;
    if (m_iGameMode == ModeChallenge) {
        // In a challenge m_iLifeNum counts the flowers left in the run, not the player's lives.
        // Code that stores it back has to look at the mode first, as QuietGirlActionCall does.
        m_iLifeNum = data->GetChallengeLevel(1);
        m_iNewestLevel = data->GetChallengeLevel(2);
        m_iRunsLeft = data->GetChallengeLevel(6);
        m_iReportLevel = data->GetChallengeReportLevel(m_iCurrentLevel);
        // A challenge carries no win streak and no level event; -1 marks both as absent.
        m_iContinueWin = -1;
        m_iContinueLevel = -1;
    } else {
        m_iNewestLevel = data->GetLevelOfCurrent();
        m_iLifeNum = data->getLifeNum();
        m_iReportLevel = m_iCurrentLevel;
        m_iContinueWin = data->GetContinueWin();
        m_iContinueLevel = data->GetContinueLevel();
    }
    m_iTargetCount = data->GetCurrentLevelData().m_iTargetCount;
}

void BeginLevelLayer::BuildDarkBackground() {
    Sprite* dark = Sprite::createWithSpriteFrameName("QV_Win_Black.png");
    // The dialog works without its backdrop, so a missing frame is not an error.
    if (!dark) return;
    dark->setPosition(m_fWidth / 2, m_fHeight / 2);
    dark->setOpacity(0);
    CoverVisibleArea(dark, Size(m_fWidth, m_fHeight));
    addChild(dark, 0);
    dark->runAction(FadeTo::create(kDarkFadeIn, kDarkOpacity));
    m_pDarkBack = dark;
}

bool BeginLevelLayer::BuildBoard() {
    static const char* const kBoards[] = {"QV_Select_Board.png", "QV_Select_Board_2.png",
                                          "QV_Select_Board_3.png"};
    // Keeps the index inside the three pictures: a hard level outside 0..2 gets the plain board.
    const int hard = m_iHardLevel >= 0 && m_iHardLevel <= 2 ? m_iHardLevel : 0;
    Sprite* board = Sprite::create(kBoards[hard]);
    if (!board) return false;
    // ShowEntryFee repeats this height (half the screen plus 60) to place the coin total above the
    // board, so the two must change together.
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 60);
    board->setScale(0);  // it grows in with the entrance
    addChild(board, 1, kBoardTag);
    SetPanel(board);
    m_pBoard = board;
    const Size size = board->getContentSize();
    // Half the width in whole pixels, so 601 gives 300. Later layout steps use it as the board's
    // middle, which is why it is set before any of them runs.
    m_iHalfWidth = static_cast<int>(size.width / 2);

    Layer* container = Layer::create();
    if (!container) return false;
    container->setPosition(0, 0);
    board->addChild(container);
    m_pContainer = container;

    // m_iNewestLevel counts from 1 and m_iCurrentLevel from 0, so equality here means that the
    // player is on the newest level: newest 20 matches index 19. Replayed levels show no reward
    // tip.
    if (m_iGameMode != ModeChallenge && m_iHardLevel > 0 && m_iNewestLevel == m_iCurrentLevel + 1)
        AddHardLevelTip();

    // The font files are numbered one above the hard level: hard level 1 takes
    // Select_Font_LevelNum_2.fnt, and level 0 has the name without a number.
    const std::string font = m_iHardLevel == 0
                                 ? std::string("Select_Font_LevelNum.fnt")
                                 : formatName64("Select_Font_LevelNum_%d.fnt", m_iHardLevel + 1);
    Label* number = Label::createWithBMFont(font, formatName64("%d", m_iCurrentLevel + 1));
    if (number) {
        // Longer numbers sit further right. Index 1200, shown as 1201, stands 60 to the right of
        // the middle, and an index of 20000 stands 75 to the right.
        const int d = m_iCurrentLevel < 1000 ? 54 : m_iCurrentLevel < 10000 ? 60 : 75;
        number->setPosition(static_cast<float>(m_iHalfWidth + d), size.height - 32);
        container->addChild(number);
        m_pLevelLabel = number;
    }
    return true;
}

void BeginLevelLayer::AddHardLevelTip() {
    Sprite* board = m_pBoard.get();
    Armature* tip = Armature::create("HardLevel_RewardTipAnimation");
    if (!board || !tip) return;
    const Size size = board->getContentSize();
    tip->setPosition(size.width - 40, 2 * size.height / 3 - 20);
    board->addChild(tip, 1);
    // False when no level event runs (a negative m_iContinueLevel) or when the cycle is 1 or 4.
    // Continue level 7 with cycle 2 gives true. ShowHardLevelAmatrueTip makes the same test and
    // has to agree with it, or the two movements would come from different pairs.
    const bool otherEvent = !(m_iContinueLevel < 0 || m_iEventCycle == 1 || m_iEventCycle == 4);
    const bool pass = GlobalData::instance()->getZeltPassData(0) >= 0;
    tip->getAnimation()->play(HardTipFor(m_iHardLevel, otherEvent, pass).idle);
    m_pHardTip = tip;
}

void BeginLevelLayer::ShowHardLevelAmatrueTip(float) {
    // ShowInterstitalAds schedules this whether or not a tip was made. On a level without one the
    // cast gives null and nothing happens.
    auto* tip = dynamic_cast<Armature*>(m_pHardTip.get());
    if (!tip) return;
    const bool otherEvent = !(m_iContinueLevel < 0 || m_iEventCycle == 1 || m_iEventCycle == 4);
    const bool pass = GlobalData::instance()->getZeltPassData(0) >= 0;
    tip->getAnimation()->play(HardTipFor(m_iHardLevel, otherEvent, pass).after);
}

void BeginLevelLayer::ShowBeginTargetLayer() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    const Size size = board->getContentSize();
    int n = m_iTargetCount;
    // A count outside 1..20 is treated as one target, so the row has a sensible start even with
    // bad level data.
    if (n < 1 || n > 20) n = 1;
    // Icons stand 70 apart, and each target moves the start 35 to the left, which keeps the row
    // centred 5 left of the middle. One icon lands at -5 from the middle; three land at -75, -5
    // and +65.
    const float left = size.width / 2 - 20 - 35.0f * static_cast<float>(n);
    const LevelData level = GlobalData::instance()->GetCurrentLevelData();
    // No more than the first three target types are read and drawn, whatever the count says.
    for (int i = 0; i < n && i < 3; ++i) {
        Sprite* icon = CreateTargetIcon(level.m_iTargetType[i], true, true);
        if (!icon) continue;
        icon->setScale(0.7f);
        icon->setPosition(left + 70.0f * static_cast<float>(i) + 50, 380);
        board->addChild(icon, 1, i);
        // The delay equals the 0.5 s after which init starts the entrance, so the icons swell as
        // the board grows in and not while it is still at scale 0.
        icon->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.22f, 1.1f),
                                         ScaleTo::create(0.12f, 1.0f)));
    }
}

void BeginLevelLayer::ShowChallengeDisplay() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    const Size size = board->getContentSize();
    // Indexes from 0: these are the stages shown to the player as 5, 10 and 12.
    if (m_iCurrentLevel == 4 || m_iCurrentLevel == 9 || m_iCurrentLevel == 11) {
        // One picture serves every gift slot.
        if (Sprite* gift = Sprite::create("ChallengeLevel/ChallengeLevel_LV_Gift_Tip_5.png")) {
            gift->setPosition(18, size.height / 2 + 70);
            board->addChild(gift, 2);
        }
    }
    Sprite* back = Sprite::create("ChallengeLevel/QV_Select_FlowerBack.png");
    if (!back) return;
    back->setPosition(size.width / 2, size.height / 2 + 95);
    board->addChild(back, 1, kFlowerBackTag);
    const Size backSize = back->getContentSize();
    // The loop index is also the flower's tag, and QuietGirlActionCall uses it to find the flower
    // to break: the one tagged with the number of flowers left. With two left, flowers 1 and 2
    // play movement 0 and flower 3 plays movement 2.
    for (int i = 1; i <= 3; ++i) {
        Armature* flower = Armature::create("ChallengeFlowerLife");
        if (!flower) continue;
        flower->setPosition(backSize.width / 2 - 90 + 90.0f * static_cast<float>(i - 1), backSize.height / 2);
        back->addChild(flower, 1, i);
        flower->getAnimation()->playWithIndex(i <= m_iLifeNum ? 0 : 2);
    }
}

// Builds the menu once; a second call returns at the test of m_pMenu. It is called from init, or
// after an info board has closed, or when the stuck offer has no picture. The items stay at scale
// 0 until ShowInterstitalAds grows them.
void BeginLevelLayer::InitSpecialToolNum() {
    Sprite* board = m_pBoard.get();
    if (!board || m_pMenu) return;
    const Size size = board->getContentSize();
    const float hw = static_cast<float>(m_iHalfWidth);

    bool video = false;
    const char* play[2] = {"QV_Select_PlayBtn_1.png", "QV_Select_PlayBtn_2.png"};
    Vec2 playAt(hw, -155);
    bool fee = false;
    // On a normal retry ChargeRetryLife has already taken the life, so the test for 2 counts what
    // remains. In a challenge the flower breaks later, in QuietGirlActionCall, so the count here
    // still includes it.
    if (IsRetry(m_iWindowType)) {
        // Unlimited lives (-1) read as many when compared unsigned.
        video = m_iNewestLevel >= 4 && PelmoraJava::GetVideoADStatus(1) == 1 &&
                static_cast<unsigned int>(m_iLifeNum) >= 2;
        if (video) {
            play[0] = "New_RePlayBtn_1.png";
            play[1] = "New_RePlayBtn_2.png";
            playAt = Vec2(100, -160);
        } else {
            play[0] = "New_RestartBtn_1.png";
            play[1] = "New_RestartBtn_2.png";
            playAt = Vec2(hw, -160);
        }
    } else {
        // A fresh start offers the video about half of the time, and not on the earliest levels.
        // The platform is asked last, so it is not called when the draw or the level has already
        // ruled the video out.
        const bool even = std::rand() % 2 == 0;
        const bool far = m_iGameMode == ModeChallenge ? m_iNewestLevel > 1 : m_iNewestLevel > 4;
        video = even && far && PelmoraJava::GetVideoADStatus(1) == 1;
        if (video) {
            play[0] = "New_RePlayBtn_1.png";
            play[1] = "New_RePlayBtn_2.png";
            playAt = Vec2(100, -160);
        } else if (EntryFeeDue()) {
            fee = true;
            static const char* const kFee[3][2] = {{"ChallengeLevel/GetChallengeNum_Btn_Coin_0.png",
                                                    "ChallengeLevel/GetChallengeNum_Btn_Coin_1.png"},
                                                   {"ChallengeLevel/GetChallengeNum_Btn_Coin_2.png",
                                                    "ChallengeLevel/GetChallengeNum_Btn_Coin_3.png"},
                                                   {"ChallengeLevel/GetChallengeNum_Btn_Coin_4.png",
                                                    "ChallengeLevel/GetChallengeNum_Btn_Coin_5.png"}};
            // Runs left below -2 cost as -2 does and show its pictures.
            const int row = m_iRunsLeft >= 0 ? 0 : m_iRunsLeft == -1 ? 1 : 2;
            play[0] = kFee[row][0];
            play[1] = kFee[row][1];
        }
    }

    MenuItemImage* playItem =
        MenuItemImage::create(play[0], play[1], [this](Ref* sender) { SpecialToolCallBack(sender); });
    MenuItemImage* closeItem = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { ReturnMenuCallBack(sender); });
    // Both are needed, so nothing is attached when one is missing. m_pMenu stays null, and the
    // button steps of the entrance then skip themselves.
    if (!playItem || !closeItem) {
        log("BeginLevelLayer: the Play or Close button cannot be made");
        return;
    }
    // Positions are relative to the menu, which sits 50 below the board's middle. On a board 800
    // high, y = -155 comes out at 400 - 50 - 155 = 195 from the bottom edge.
    playItem->setPosition(playAt);
    playItem->setScale(0);
    playItem->setTag(kPlayTag);
    closeItem->setPosition(2 * hw - 10, size.height / 2 - 10);
    closeItem->setTag(kCloseTag);
    Menu* menu = Menu::create(playItem, closeItem);
    if (!menu) return;
    menu->setPosition(0, size.height / 2 - 50);
    board->addChild(menu, 1, kMenuTag);
    // Stored before InitBoosterSlots, which lays its items into this menu.
    m_pMenu = menu;
    m_pPlayItem = playItem;

    InitBoosterSlots();

    if (video) {
        // A missing video picture costs the extra button but not the board; Play keeps the place
        // and picture chosen for the pair.
        if (MenuItemImage* videoItem = CreateBoosterVideoItem()) {
            videoItem->setPosition(300, -160);
            videoItem->setScale(0);
            menu->addChild(videoItem, 0, kVideoTag);
            m_pVideoItem = videoItem;
        }
    }
    if (fee) ShowEntryFee();
}

// Hangs the coin total above the board and takes the copy of the total that Play compares with the
// fee. The sprite belongs to the dialog and not to the board, so it does not slide away with the
// board.
void BeginLevelLayer::ShowEntryFee() {
    Sprite* coins = Sprite::create("Select_TotalCoins.png");
    if (!coins) return;
    const float x = static_cast<float>(m_iFitX / 2 + 100);
    coins->setPosition(x, m_fHeight + 50);
    coins->setScale(0.8f);
    addChild(coins, 3);
    m_pCoinSprite = coins;
    m_iCoinCopy = GlobalData::instance()->getTotalCoin();
    const Size size = coins->getContentSize();
    if (Label* label =
            Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", m_iCoinCopy))) {
        label->setPosition(size.width / 2 + 20, size.height / 2);
        label->setScale(0.9f);
        coins->addChild(label);
        m_pCoinLabel = label;
    }
    const float boardY = m_fHeight / 2 + 60;
    const float boardHeight = m_pBoard ? m_pBoard->getContentSize().height : 0;
    // The resting height, cut to whole pixels: the board's top edge plus 50 and half the vertical
    // fit. With a screen 1136 high, a board 800 high and a fit of 0 it is 628 + 400 + 50 = 1078.
    // The sprite drops from above the screen to 1058 and rises back to 1078.
    const auto y0 =
        static_cast<float>(static_cast<int>(boardY + boardHeight / 2 + 50 + static_cast<float>(m_iFitY / 2)));
    coins->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.18f, Vec2(x, y0 - 20)),
                                      MoveTo::create(0.08f, Vec2(x, y0))));
}

// Runs the entrance and schedules what follows it; no advertisement is requested here. The board
// jumps from 0 to 0.6 and pops in, and the buttons follow with their own delays. It needs the menu
// to be built already, as buttons added later would stay at scale 0.
void BeginLevelLayer::ShowInterstitalAds(float) {
    if (Sprite* board = m_pBoard.get()) {
        board->setScale(0.6f);
        board->runAction(PopIn(1.05f));
    }
    if (MenuItemImage* play = m_pPlayItem.get()) {
        // Lasts 0.23 + 0.2 + 0.1 + 0.1 = 0.63 s, so it has ended when WatchButtonShin starts the
        // endless pulse on the same item at 0.7 s. Two scale actions running together would fight
        // over the size.
        play->runAction(Sequence::create(DelayTime::create(0.23f), ScaleTo::create(0.2f, 1.2f),
                                         ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.07f)));
    }
    if (MenuItemImage* video = m_pVideoItem.get()) {
        video->runAction(Sequence::create(DelayTime::create(0.36f), ScaleTo::create(0.2f, 1.2f),
                                          ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
    }
    if (IsRetry(m_iWindowType)) {
        // The loss is noted before QuietGirlActionCall sends the level report 0.3 s later.
        GlobalData::instance()->SetLevelCountResult(LevelCountIsWin, 0);
        scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::QuietGirlActionCall), 0.3f);
    }
    scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowHardLevelAmatrueTip), 0.3f);
    scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::WatchButtonShin), 0.7f);
}

void BeginLevelLayer::WatchButtonShin(float) {
    if (MenuItemImage* play = m_pPlayItem.get()) {
        play->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.7f, 1.02f, 0.98f), ScaleTo::create(0.65f, 0.98f, 1.02f))));
    }
    if (MenuItemImage* video = m_pVideoItem.get()) {
        video->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.7f, 1.04f), ScaleTo::create(0.7f, 1.0f))));
        // The shine is an optional child of the video item; without it the cast gives null and the
        // button just pulses.
        if (auto* shine = dynamic_cast<Armature*>(video->getChildByTag(22)))
            shine->getAnimation()->playWithIndex(0);
    }
}

// The checks run from lives to tutorial to a leave already under way to the entry fee, and each
// one can end the call. The charges come after the checks that protect them, so a refused Play
// costs nothing. A null sender means that the booster video started the level.
void BeginLevelLayer::SpecialToolCallBack(Ref* sender) {
    GlobalData* data = GlobalData::instance();
    if (m_iGameMode == ModeChallenge) {
        // With no flowers left the run is over, so Play does what Close does.
        if (m_iLifeNum == 0) {
            ReturnMenuCallBack(sender);
            return;
        }
    } else {
        // Read again because the lives dialog may have changed the stock while this board was
        // open. Just 0 is refused, so unlimited lives (-1) pass.
        m_iLifeNum = data->getLifeNum();
        if (m_iLifeNum == 0) {
            data->SetLevelCountResult(LevelCountCurrentLife, 0);
            data->setWindowType(WindowTypeLevelBoard);
            if (LifeBuyLayer* lives = LifeBuyLayer::create(this)) {
                lives->OpenOn(this, 4, kSideDialogTag);
            }
            return;
        }
    }
    data->SetLevelCountResult(LevelCountCurrentLife, m_iLifeNum);
    if (getChildByTag(kTutorialTag)) return;
    Click();
    Sprite* board = m_pBoard.get();
    // The leave motion doubles as a lock. A second tap during its 0.35 s stops here, before the
    // fee and the boosters could be charged again.
    if (!board || board->getActionByTag(kLeaveActionTag)) return;

    if (EntryFeeDue()) {
        const int fee = EntryFee(m_iRunsLeft);
        // The comparison uses the copy behind the coin label. When it falls short the shop opens
        // on this dialog and the board stays; SetCoinNewNum refreshes the copy when the total
        // changes, so Play can be pressed again.
        if (m_iCoinCopy < fee) {
            data->setWindowType(WindowTypeRelifeFail);
            if (ShopLayerTable* shop = ShopLayerTable::create(this)) {
                shop->OpenOn(this, 5, ShopLayerTableTag);  // tagged so that the host can reach it
            }
            return;
        }
        m_iCoinCopy -= fee;
        // The setter is given the change and not the new total: a fee of 200 passes -200.
        // SetCoinNewNum then reads the stored total back into the copy and the label.
        data->setTotalCoin(-fee);
        SetCoinNewNum();
        PelmoraJava::UmengPressCount(12, data->GetChallengeLevel(4));
    }
    if (m_iGameMode == ModeChallenge) data->SetLevelCountResult(LevelCountChallengeTime, m_iRunsLeft);
    PelmoraJava::UmengInterstitialRecord(1);

    // The call-back gets a weak reference, so it sees null if the picture has gone before the
    // motion ends.
    WeakRef<Node> leaving(board);
    Action* leave =
        Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.25f, Vec2(0, m_fHeight / 2 + 400)),
                         CallFunc::create([this, leaving] { RemoveItself(leaving.get()); }));
    // The tag is what the test above looks for; without it a second tap would start the leave
    // again.
    leave->setTag(kLeaveActionTag);
    board->runAction(leave);
    if (Node* badge = getChildByTag(kStreakBadgeTag)) {
        WeakRef<Node> moving(badge);
        badge->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(0, m_fHeight / 2 + 300)),
                                          CallFunc::create([this, moving] { RemoveItself(moving.get()); })));
    }
    // Reached once every check has passed. A null sender is the video's own call, which tells the
    // charge that the prize was not taken from the stock.
    ChargeBoostersAtPlay(sender == nullptr);
}

void BeginLevelLayer::RemoveItself(Node* node) {
    // Keeps the dialog alive to the end of the method, since leaving can drop the last other
    // reference to it.
    RefPtr<BeginLevelLayer> keep(this);
    if (node) node->removeFromParentAndCleanup(true);
    // The target panel takes the dialog tag, so this board leaves before it is asked for.
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->ShowTargetLayer(0);
    });
}

void BeginLevelLayer::ReturnMenuCallBack(Ref*) {
    Click();
    // One close is enough: a second tap would take the gift back and start the change of scene
    // again.
    if (m_iClosing == 1) return;
    m_iClosing = 1;
    // Done before the code is cleared, while the pending gift is still on record.
    TakeBackUnlockGift();
    m_iUnlockGiftCode = 0;
    if (m_iLifeNum == 0) GlobalData::instance()->setBuyType(1);
    // The music stops, window type 2, and the loading scene opens the map of the mode.
    Routes::LeaveLevelToMap();
}

// Works with or without the entry fee display: when there is no coin label, the copy and the
// opener's badges are still refreshed. The opener is called just while the dialog has a parent.
void BeginLevelLayer::SetCoinNewNum() {
    m_iCoinCopy = GlobalData::instance()->getTotalCoin();
    if (Label* label = m_pCoinLabel.get()) label->setString(formatName64("%d", m_iCoinCopy));
    if (getParent()) {
        if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
    }
}

void BeginLevelLayer::ShowSuperBuyLayer() {
    GlobalData* data = GlobalData::instance();
    if (data->getWelcomePackFlag() != 1) return;
    data->setWindowType(WindowTypeLevelBoard);
    if (SuperValueLayer* pack = SuperValueLayer::create(this)) {
        pack->OpenOn(this, 4, kSideDialogTag);
    }
}

// Concerns unlimited lives alone; any other count returns at once. With a window that began at
// 1000 and lasts 3600, second 4600 is still unlimited and 4601 restores the full stock. The
// subtraction is unsigned, so a clock set back before the start wraps to a huge interval and also
// ends the window.
void BeginLevelLayer::ShowLifeNum() {
    GlobalData* data = GlobalData::instance();
    if (m_iLifeNum != -1) return;
    const unsigned int since = static_cast<unsigned int>(Now()) - data->getLifeInfiniteRecord();
    if (since <= data->getLifeLimitTime()) return;
    m_iLifeNum = m_iLifeMax;
    data->setLifeNum(m_iLifeNum);
    data->setLifeLimitTime(0);
    data->setLifeInfiniteRecord(0);
}

// --- The retry path ------------------------------------------------------------------------

bool BeginLevelLayer::ChargeRetryLife() {
    GlobalData* data = GlobalData::instance();
    // Unlimited lives (-1) and an empty stock (0) pass without a charge.
    if (m_iLifeNum > 0) {
        // A full stock starts regenerating from the moment its first life is spent.
        if (m_iLifeNum == m_iLifeMax) data->setTimeRecord(static_cast<unsigned int>(Now()));
        --m_iLifeNum;
        data->setLifeNum(m_iLifeNum);
    }
    // Failed attempts are counted on the newest level and not on replays. The counter is the
    // dynamic difficulty value.
    if (m_iCurrentLevel + 1 == m_iNewestLevel) {
        const int attempts = data->getDynamicDifficult() + 1;
        data->setDynamicDifficult(attempts);
        // The difference is taken unsigned and read as signed, so a clock set back gives a
        // negative interval and the offer is not due.
        const auto since = static_cast<std::int32_t>(static_cast<std::uint32_t>(Now()) -
                                                     static_cast<std::uint32_t>(data->getCinemaOverTime(2)));
        // The lives are those left after the charge, and unlimited lives rule the offer out.
        // Attempt 6 with 400 s since the last offer, 2 lives and newest level 20 is due; attempt 7
        // is not, since 7 % 3 is 1.
        const bool due = attempts % kStuckOfferEvery == 0 && since >= kStuckOfferPause && m_iLifeNum >= 0 &&
                         m_iNewestLevel >= kStuckOfferFromLevel;
        if (due) {
            FillStuckOfferRecord();
            scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowStockSpecialOffer), 1.0f);
            data->UpdatePlayerIdData(1);
            return true;
        }
    }
    data->UpdatePlayerIdData(1);
    return false;
}

// Records the player's state when the offer falls due, after the life and the attempt have been
// counted. Slots 0 to 10 hold that state, and the later slots take the player's answer.
void BeginLevelLayer::FillStuckOfferRecord() {
    GlobalData* data = GlobalData::instance();
    data->SetBillCountResult(0, m_iCurrentLevel + 1);
    data->SetBillCountResult(1, data->getDynamicDifficult());
    data->SetBillCountResult(2, m_iLifeNum);
    data->SetBillCountResult(3, data->getTotalCoin());
    data->SetBillCountResult(4, data->GetContinueWin());
    for (int j = 0; j < 3; ++j) {
        // Two runs of three slots: special tools go to 5..7 and tools to 8..10. The tools are
        // numbered from 1, so j = 2 writes slot 10 from tool 3.
        data->SetBillCountResult(5 + j, data->getSpecialToolNum(j));
        data->SetBillCountResult(8 + j, data->getToolNum(j + 1));
    }
    // Cleared so that an earlier offer's answer does not carry over. Slot 11 becomes 1 when the
    // player taps close, and slot 12 counts the taps on Buy.
    for (int slot = 11; slot <= 13; ++slot) data->SetBillCountResult(slot, 0);
}

void BeginLevelLayer::ShowStockSpecialOffer(float) {
    Sprite* offer = Sprite::create("Felling_Stuck_Board.png");
    if (!offer) {
        // Without its picture the offer is skipped and the board comes as usual.
        InitSpecialToolNum();
        scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowInterstitalAds), 0.3f);
        return;
    }
    offer->setPosition(m_fWidth / 2, m_fHeight / 2 + 30);
    offer->setScale(0.6f);
    addChild(offer, 1, kStuckOfferTag);
    offer->runAction(PopIn(1.05f));
    // The unlock gift and the stuck offer share this member and the closing path; the node's tag
    // tells them apart.
    m_pInfoBoard = offer;
    const Size size = offer->getContentSize();
    for (float x : {size.width / 2 - 34, size.width / 2 + 116}) {
        if (Armature* clock = Armature::create("ClockAnimation")) {
            clock->setPosition(x, size.height / 2 + 13);
            offer->addChild(clock, 1);
            clock->getAnimation()->playWithIndex(0);
        }
    }
    // Starts the pause until the next offer. It is set once the picture is up, so a skipped offer
    // does not use up the pause.
    GlobalData::instance()->setCinemaOverTime(2, Now());

    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { BonusCloseCallBack(sender); });
    MenuItemImage* buy = MenuItemImage::create("Felling_Stuck_Board_Btn0.png", "Felling_Stuck_Board_Btn1.png",
                                               [this](Ref* sender) { ToolBuyCallBack(sender); });
    if (!close || !buy) {
        log("BeginLevelLayer: the stuck offer's buttons cannot be made");
        // Closing with a null sender takes the normal way out, so the board and its buttons still
        // come, and the record does not count it as a tap by the player.
        BonusCloseCallBack(nullptr);
        return;
    }
    close->setPosition(size.width - 40, size.height);
    close->setTag(kOfferCloseTag);
    buy->setPosition(size.width / 2 + 110, 0);
    buy->setScale(1.1f);
    buy->setTag(kOfferBuyTag);
    buy->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 1.14f, 1.06f), ScaleTo::create(0.55f, 1.06f, 1.14f))));
    if (Menu* menu = Menu::create(close, buy)) {
        menu->setPosition(0, size.height / 2 - 50);
        offer->addChild(menu, 1, kOfferMenuTag);
    }
}

void BeginLevelLayer::BonusCloseCallBack(Ref* sender) {
    Click();
    Sprite* info = m_pInfoBoard.get();
    // Nothing to close, or already closing. A second closing motion would run BonusRemoveItself
    // again.
    if (!info || info->getActionByTag(kCloseMotionTag)) return;
    // The stuck offer sends its report here, so the record has to be complete by now. The unlock
    // gift closes without one.
    if (info->getTag() == kStuckOfferTag) {
        GlobalData* data = GlobalData::instance();
        if (sender) data->SetBillCountResult(11, 1);
        data->SendLevelCountResult(LevelReportStuckOffer);
    }
    WeakRef<Node> closing(info);
    Action* motion =
        Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                         CallFunc::create([this, closing] { BonusRemoveItself(closing.get()); }));
    motion->setTag(kCloseMotionTag);
    info->runAction(motion);
}

// Takes up the work that init deferred. The buttons are built before the gift is credited, because
// the credit shows on a booster button, and the entrance is scheduled last, when there is
// something to grow in.
void BeginLevelLayer::BonusRemoveItself(Node* node) {
    RefPtr<BeginLevelLayer> keep(this);
    if (node) node->removeFromParentAndCleanup(true);
    m_pInfoBoard = nullptr;
    InitSpecialToolNum();
    CreditUnlockGift();
    scheduleOnce(SCHEDULE_SELECTOR(BeginLevelLayer::ShowInterstitalAds), 0.3f);
}

void BeginLevelLayer::ToolBuyCallBack(Ref*) {
    Click();
    // While the store-wait overlay covers the board, the last Buy is still being answered.
    if (getChildByTag(purchases::kStoreWaitTag)) return;
    GlobalData* data = GlobalData::instance();
    // Counts taps and not purchases: two taps that the store refuses still leave 2 in the slot.
    data->SetBillCountResult(12, data->GetBillCountResult(12) + 1);
    data->setSplashTimeRecord(static_cast<unsigned int>(Now() + 15));
    // The store covers the board while it answers; the pack's goods come with its report.
    purchases::RequestPurchase(ProductStuckPack, this);
}

// Shows the loss on the retry path and sends the level report. In a challenge the flower is also
// taken here; a normal life was charged earlier by ChargeRetryLife, so that branch adds the
// picture and a possible interstitial.
void BeginLevelLayer::QuietGirlActionCall(float) {
    GlobalData* data = GlobalData::instance();
    if (m_iGameMode == ModeChallenge) {
        if (m_iWindowType == WindowTypeBeginToolBuy) {
            PelmoraJava::UmengPressCount(11, 3);
        } else if (m_iWindowType == WindowTypeRelifeFail) {
            ShowGoogleInterstitial();
            PelmoraJava::UmengPressCount(11, 2);
        }
        Node* back = m_pBoard ? m_pBoard->getChildByTag(kFlowerBackTag) : nullptr;
        // Flowers are tagged 1..3, so the count left is the tag of the last whole one: with 3
        // left, flower 3 breaks. With none left there is nothing to find.
        Node* flower = back && m_iLifeNum > 0 ? back->getChildByTag(m_iLifeNum) : nullptr;
        if (flower) {
            if (Armature* broken = Armature::create("ChallengeFlowerLife")) {
                // The broken flower takes its place from the whole one, so this comes before the
                // whole one is removed.
                broken->setPosition(flower->getPosition());
                back->addChild(broken, 2);
                broken->getAnimation()->playWithIndex(1);
            }
            flower->removeFromParentAndCleanup(true);
            m_iLifeNum = ChallengeRules::HeartsAfterLoss(m_iLifeNum);
            data->SetChallengeLevel(ChallengeRules::ChallengeStateHearts, m_iLifeNum);
            MusicPlayManager::instance()->PlaySoundEffect("Music/IceBreak.mp3");
        }
    } else {
        // Unlimited lives lose nothing and show no break. Zero does show one, since the last life
        // may just have been charged.
        if (m_iLifeNum >= 0 && m_pBoard) {
            if (Armature* broken = Armature::create("Game_Retry_LifeBroken")) {
                broken->setPosition(static_cast<float>(2 * m_iHalfWidth - 70),
                                    m_pBoard->getContentSize().height / 2 + 160);
                m_pBoard->addChild(broken, 1);
                broken->getAnimation()->playWithIndex(0);
            }
        }
        LifeActionCall();
    }
    // The count is written after the loss so that the report sent next carries the lives that
    // remain.
    data->SetLevelCountResult(LevelCountCurrentLife, m_iLifeNum);
    data->SendLevelCountResult(LevelReportLevel);
}

void BeginLevelLayer::LifeActionCall() {
    // The interstitial depends on the newest level: up to 5 there is none, from 6 to 11 it comes
    // on an even draw, and from 12 on every such failure. At level 8 a draw of 4 shows it and a
    // draw of 7 does not.
    if (m_iWindowType == WindowTypeRelifeFail && m_iNewestLevel > 5) {
        const int r = std::rand();
        if (r % 2 == 0 || m_iNewestLevel > 11) {
            // The end board reads this mark to space out its own interstitials.
            if (m_iNewestLevel <= 11) GlobalData::instance()->setBuyType(8);
            ShowGoogleInterstitial();
        }
    }
}

// The sound plays even when the node is null, and modes other than these two are silent.
void BeginLevelLayer::SimpleRemoveItself(Node* node) {
    if (m_iGameMode == ModeChallenge) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/StonePiece.mp3");
    } else if (m_iGameMode == ModeNormal) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/Gift_Reward.mp3");
    }
    if (node) node->removeFromParentAndCleanup(true);
}
