/*
 * Drives the map screen's display of lives, coins, stars, event buttons and settings. init applies
 * the time rules, asks MapRules which buttons to show and lays them out with two cursors that run
 * down the side columns. From then on one-second ticks work out the life clock and five event
 * clocks from stored start times, while a slower check moves the free-coins button in and out.
 * Presses on the shop and event buttons store a window type in GlobalData and mainly open pop-ups
 * through OpenPopup. GlobalData holds the lasting values; the fields here are working copies.
 */
#include "game/map/choose_level_up_show.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/events/challenge_level_layer.h"
#include "game/events/challenge_rules.h"
#include "game/map/level_choose_layer.h"
#include "game/map/map_rules.h"
#include "game/map/map_tags.h"
#include "game/order_shop/order_badge.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"
#include "game/shop/gift_special_offer_layer.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

constexpr const char* kClick = "Music/buttonSub.mp3";
constexpr const char* kTimeFont = "Select_ShowLife_TimeFont.fnt";
constexpr const char* kSlotFont = "SpecialOffer_BtnTimeFont_0.fnt";
// The same key starts the repeating coin sound in SetCoinFlyNum and stops it in CoinFlyOverCall.
constexpr const char* kCoinSoundKey = "MapCoinSound";
// The worth of one flying coin and of the whole reward; SetCoinFlyNum turns them into 100 / 20 = 5
// coins.
constexpr int kFreeCoinsValue = 20, kFreeCoinsTotal = 100;
constexpr float kSettingsMove = 0.15f;
// The gear stands here, and the settings items start from and return to the same point, so they
// seem to come out of it.
const Vec2 kGear(40, 190);

// Seconds as an unsigned number. Elapsed times below are plain differences of such values, so a
// start time must not lie ahead of the present: the difference would wrap to a huge span instead
// of turning negative.
unsigned Now() { return static_cast<unsigned>(Clock::instance().now()); }

void Click() { MusicPlayManager::instance()->PlaySoundEffect(kClick); }

std::string Int(int v) { return std::to_string(v); }

// The mark over a settings item whose switch is off, at the item's centre.
void AddOffMark(Node* item, const char* picture, int tag) {
    // The mark is a child with its own tag, which is how the switch callbacks take it off again.
    if (!item) return;
    if (Sprite* mark = Sprite::createWithFileOrFrame(picture)) {
        mark->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(mark, 2, tag);
    }
}

// The "limited" tip on an offer's button, pulsing for ever between two scales.
void AddLimitTip(Node* button, const Vec2& at, float scale, float big, float small) {
    // The tip hangs on the button, so it shares the button's moves, its zero scale when hidden and
    // its removal. One pulse lasts 1.6 seconds. Both callers pass the same value for scale and
    // small, so the first pulse looks like the later ones.
    if (!button) return;
    Sprite* tip = Sprite::createWithFileOrFrame("SpecialOffer_Btn_LimitTip.png");
    if (!tip) return;
    tip->setPosition(at);
    tip->setScale(scale);
    button->addChild(tip, 1);
    tip->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, big), ScaleTo::create(0.8f, small))));
}

}  // namespace

// The shared pointer is cleared only while it names this object, so another display that has taken
// the place keeps its entry. onExit makes the same test earlier; this one covers a display
// destroyed without having been on stage.
ChooseLevelUpShow::~ChooseLevelUpShow() {
    if (m_pGroupNumShow == this) m_pGroupNumShow = nullptr;
}

void ChooseLevelUpShow::onExit() {
    if (m_pGroupNumShow == this) m_pGroupNumShow = nullptr;
    Layer::onExit();
}

// Makes a button of the main menu and files it under a tag, by which later code finds it through
// SideButton. The answer is null without the menu or the item, so callers test it before hanging
// anything on it. A scale of 0 gives a button that exists but is not seen, which lets a field such
// as m_pOrderShop stay filled.
MenuItemImage* ChooseLevelUpShow::AddButton(const char* normal, const char* pressed, int tag,
                                            void (ChooseLevelUpShow::*call)(Ref*), Vec2 at, float scale, int z) {
    if (!m_pMainMenu) return nullptr;
    MenuItemImage* item = MenuItemImage::create(normal, pressed, [this, call](Ref* s) { (this->*call)(s); });
    if (!item) return nullptr;
    item->setPosition(at);
    item->setScale(scale);
    m_pMainMenu->addChild(item, z, tag);
    return item;
}

// Looks among the main menu's own children. The gear, the settings items and the life and coin
// labels have other parents and are not found here.
Node* ChooseLevelUpShow::SideButton(int tag) const { return m_pMainMenu ? m_pMainMenu->getChildByTag(tag) : nullptr; }

// Puts the button at the right cursor and lowers the cursor by one row of 100. A null button takes
// no row, so the next one closes the gap.
void ChooseLevelUpShow::PlaceRight(Node* button) {
    if (!button) return;
    button->setPosition(m_fWidth - static_cast<float>(m_iColumn), m_fYRight);
    m_fYRight -= 100;
}

// Unlike in PlaceRight, a null button still uses up its row here, so the buttons after it keep
// their places.
void ChooseLevelUpShow::PlaceLeft(Node* button) {
    if (button) button->setPosition(static_cast<float>(m_iColumn), m_fYLeft);
    m_fYLeft -= 100;
}

// These labels are hidden by a scale of 0: CheckLifeTime brings them out and ShowLifeFull puts
// them away by scale alone. The label is returned even when there was no parent to hang it on, and
// it is null when it could not be made.
Label* ChooseLevelUpShow::TimeLabel(Node* parent, const Vec2& at, const char* text, float scale) {
    Label* label = Label::createWithBMFont(kTimeFont, text);
    if (!label || !parent) return label;
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label, 2);
    return label;
}

// Runs the time rules before any button is built, because init derives from these fields which
// buttons exist and how long their clocks run. The streak comes before the offer, since
// RenewSpecialOffer takes the streak's value as an argument.
void ChooseLevelUpShow::ApplyBuildRules(unsigned now) {
    GlobalData* data = GlobalData::instance();
    m_iContinueWin = MapRules::RestartWinStreak(m_iNewest, now);
    MapRules::StartSeasonPass(m_iNewest, now);
    m_iEventCycle = data->GetContinueLevelNum();
    m_iWelcomeFlag = data->getWelcomePackFlag();
    m_iOfferDays = MapRules::RenewSpecialOffer(m_iContinueWin, now);
    m_uLifeLimit = data->getLifeLimitTime();
}

// Builds the display in an order that matters: first the sizes and the menu that AddButton needs,
// then the rules, then the buttons. The side columns are filled from the top down, so moving a
// block of code moves its button on screen. The clocks are started last, when the labels they
// write to exist.
bool ChooseLevelUpShow::init() {
    if (!Layer::init()) return false;
    GlobalData* data = GlobalData::instance();
    const unsigned now = Now();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    // The distance of both side columns from their screen edges. The division drops a half: a fit
    // of 31 gives 15 + 45 = 60.
    m_iColumn = m_iFitX / 2 + 45;
    m_iNewest = data->GetLevelOfCurrent();
    m_iLifeMax = data->getLifeMax();
    const int L = m_iNewest;
    const float fx = static_cast<float>(m_iFitX), fy = static_cast<float>(m_iFitY), col = static_cast<float>(m_iColumn);

    m_pTopLayer = Node::create();
    addChild(m_pTopLayer.get(), 1, HudTagTopLayer);
    m_pMainMenu = Menu::create();
    m_pMainMenu->setPosition(0, 0);
    addChild(m_pMainMenu.get(), 2, HudTagMainMenu);
    float topHalf = 40;
    // This picture is made for its height alone and is not added to the scene. On a screen 960
    // high, without the picture, the row lies at floor(960 - 40 + 8) - 5 = 923.
    if (Sprite* measure = Sprite::createWithFileOrFrame("mode_Topboard.png")) topHalf = measure->getContentSize().height / 2;
    m_fYRow = std::floor(m_fHeight - topHalf + 8) - 5;

    // The bottom board, invisible until level 3.
    Sprite* board = Sprite::createWithFileOrFrame("BottonBoard.png");
    if (board) {
        const Size size = board->getContentSize();
        board->setPosition(m_fWidth / 2, size.height / 2 - 12);
        // The width test avoids a division by zero. Content size ignores the scale, so the height
        // used below is the picture's own and m_fYBottom comes to that height less 67: for 150 the
        // centre is at 63 and the buttons at 63 + 75 - 55 = 83.
        if (size.width > 0) board->setScaleX(m_fWidth / size.width);
        // Transparent but present: board stays non-null, so the buttons below take their
        // bottom-board places from the first level on.
        if (L <= 2) board->setOpacity(0);
        addChild(board, 0);
        m_pBoard = board;
        m_fYBottom = board->getPositionY() + size.height / 2 - 55;
    }

    ApplyBuildRules(now);
    // PresenceFor works from this snapshot, so ApplyBuildRules has to fill the fields first. A
    // rule run later would not change which buttons are built.
    MapRules::HudInputs in;
    in.newest = L;
    in.adShow = data->getAdShow();
    in.eventCycle = m_iEventCycle;
    in.offerDays = m_iOfferDays;
    in.welcomeFlag = m_iWelcomeFlag;
    in.challengeState = data->GetChallengeLevel(0);
    in.bottomBoard = board != nullptr;
    const MapRules::HudPresence show = MapRules::PresenceFor(in);
    if (m_iEventCycle >= 0 && m_iEventCycle % 2 == 1) m_Slots[1].length = 0;

    // Left column, fixed places.
    const float dailyY = 1.7f * fy + 680;
    // Without the board the order shop takes over this tag as well as the place, so adding the
    // daily icon only with the board keeps the tag unique in the menu.
    if (board) {
        AddButton("SignIn_Icon_0.png", "SignIn_Icon_1.png", HudTagDailyBonus, &ChooseLevelUpShow::DailyIconCall, Vec2(col, dailyY));
    }
    // The order shop: on the bottom board, or in the daily bonus's place without it.
    {
        const bool open = show.orderShopOpen;
        // A locked shop has one picture for both states and LockMenuItemCall as its action. A shop
        // that is not to be shown is still made, with scale 0, so that m_pOrderShop can be handed
        // to the badge code.
        MenuItemImage* shop = AddButton(open ? "OrderShop_Btn_1.png" : "OrderShop_Btn_0.png",
                                        open ? "OrderShop_Btn_2.png" : "OrderShop_Btn_0.png",
                                        board ? HudTagOrderShop : HudTagDailyBonus,
                                        open ? &ChooseLevelUpShow::BillShopCall : &ChooseLevelUpShow::LockMenuItemCall,
                                        board ? Vec2(m_fWidth / 2, m_fYBottom) : Vec2(col, dailyY), show.orderShopShown ? 1.0f : 0.0f);
        m_pOrderShop = shop;
    }
    if (data->getOrderTipShow() == 1 && L >= 5) {
        // The order shop's customers come at once on the visit that shows its hint: their
        // express windows start now. Below level 5 the flag waits for the hint's visit; only the
        // shop itself clears it.
        const int now = static_cast<int>(Clock::instance().now());
        const int shown = data->GetScaleFit() > 1.8f ? 4 : 3;
        for (int slot = 0; slot < shown; ++slot) data->setBillCreateTime(slot, 0, now);
        // Set before StartScheduleCheck runs at the end of init, which reads it to leave out the
        // daily check. OrderTipShow looks up the shop's button, so it can come no earlier than
        // this.
        m_bOrderTip = true;
        OrderTipShow();
    }

    // Right column.
    m_fYRight = std::floor(1.7f * fy + 680);
    // Each button placed from here takes the next row down: 680, then 580, when m_iFitY is 0. A
    // negative pass entry means that there is no pass, and its row goes to the next button.
    if (data->getZeltPassData(0) >= 0) {
        MenuItemImage* pass = AddButton("ZeltPass/ZeltPass_icon0_0.png", "ZeltPass/ZeltPass_icon0_1.png", HudTagZeltPass,
                                        &ChooseLevelUpShow::BoxBonusMenuCall, Vec2());
        PlaceRight(pass);
        if (pass) {
            const Vec2 centre(pass->getContentSize().width / 2, pass->getContentSize().height / 2);
            if (Sprite* ring = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_icon1_0.png")) {
                if (ProgressTimer* progress = ProgressTimer::create(ring)) {
                    progress->setType(ProgressTimer::Type::RADIAL);
                    progress->setMidpoint(Vec2(0.5f, 0.5f));
                    progress->setPercentage(100);
                    progress->setPosition(centre);
                    pass->addChild(progress, 1);
                }
            }
            if (Sprite* face = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_icon2_0.png")) {
                face->setPosition(centre);
                pass->addChild(face, 1);
            }
        }
        // The slot is filled before ShowTimeOnMenuItem is called, because that method reads start
        // and length to decide whether a clock is needed yet. The length is 30 days of 86400
        // seconds.
        m_Slots[4].start = data->getSecialOfferTimeRecord(4);
        m_Slots[4].length = 2592000;
        if (pass) ShowTimeOnMenuItem(pass, 4);
    }
    if (show.safe) {
        MenuItemImage* safe = AddButton("Safe/Safe_Icon_0.png", "Safe/Safe_Icon_1.png", HudTagSafe, &ChooseLevelUpShow::BoxBonusMenuCall, Vec2());
        PlaceRight(safe);
        // Negative stored values count as 0 here, as they do for the other entries of
        // m_FirstPopup.
        m_FirstPopup[1] = std::max(data->GetFirstGouMai(1), 0);
        if (safe && data->getSafeCoin() >= 5000) {
            if (Sprite* full = Sprite::createWithFileOrFrame("Safe/Safe_Icon_Full.png")) {
                const Size s = safe->getContentSize();
                full->setPosition(s.width / 2 - 5, s.height / 2 + 45);
                safe->addChild(full, 2, HudTagSafeFull);
            }
            // The entry was copied above before the store is set to -1, so this display goes on
            // with the earlier value.
            if (m_FirstPopup[1] == 0 || m_FirstPopup[1] == 1) data->setFirstGouMai(1, -1);
        }
    }
    m_fYLeft = std::floor(1.7f * fy + 480);
    PlaceLeft(AddButton("LuckyWheel_Btn_1.png", "LuckyWheel_Btn_2.png", HudTagLuckyWheel, &ChooseLevelUpShow::GetLuckyWheelCall, Vec2()));
    if (show.removeAds)
        PlaceRight(AddButton("AdsRemove1.png", "AdsRemove2.png", HudTagRemoveAds, &ChooseLevelUpShow::RemoveAdsCall, Vec2()));
    // The offer's button is made in either case. When it is not to be shown it has scale 0 and tag
    // -1, so a lookup by HudTagSpecialOffer does not find it, while m_pSpecialOffer is still set.
    // That is why the test below asks for both the flag and the pointer.
    m_pSpecialOffer = AddButton("SpecialOffer_Btn_0.png", "SpecialOffer_Btn_1.png", show.specialOfferShown ? HudTagSpecialOffer : -1,
                                &ChooseLevelUpShow::GetGiftButtonCall, Vec2(), show.specialOfferShown ? 1.0f : 0.0f);
    AddLimitTip(m_pSpecialOffer.get(), Vec2(30, 75), 0.9f, 0.98f, 0.9f);
    if (show.specialOfferShown && m_pSpecialOffer) {
        PlaceRight(m_pSpecialOffer.get());
        m_FirstPopup[3] = std::max(data->GetFirstGouMai(3), 0);
        // A stored start of 0 means that the offer's clock has not begun, so the first showing
        // sets it and later visits count on from the same moment. Three offer days would give 3 *
        // 86400 = 259200 seconds.
        if (data->getSecialOfferTimeRecord(1) == 0) data->setSecialOfferTimeRecord(1, now);
        m_Slots[1].start = data->getSecialOfferTimeRecord(1);
        m_Slots[1].length = static_cast<unsigned>(m_iOfferDays) * 86400u;
        ShowTimeOnMenuItem(m_pSpecialOffer.get(), 1);
    }
    if (show.welcomePack) {
        MenuItemImage* pack = AddButton("SuperPack_Btn_0.png", "SuperPack_Btn_1.png", HudTagWelcomePack, &ChooseLevelUpShow::SuperValuePackCall, Vec2());
        PlaceRight(pack);
        AddLimitTip(pack, Vec2(27, 75), 1.0f, 1.05f, 1.0f);
        m_FirstPopup[0] = std::max(data->GetFirstGouMai(0), 0);
    }

    // Events in the left column.
    const unsigned streakStart = data->getSecialOfferTimeRecord(0);
    // Without a start time, or up to level 24, the streak is closed both in the store and here,
    // whatever ApplyBuildRules found. Above level 24, with a start time but a negative streak,
    // neither branch runs and the column keeps no row for the event.
    if (streakStart == 0 || L <= 24) {
        data->SetContinueWin(-1);
        m_iContinueWin = -1;
        if (show.lockedEvent)
            PlaceLeft(AddButton("NewYear_Activities_Btn_0.png", "NewYear_Activities_Btn_0.png", HudTagWinStreak,
                                &ChooseLevelUpShow::LockMenuItemCall, Vec2()));
    } else if (m_iContinueWin >= 0) {
        const bool odd = m_iEventCycle % 2 == 1;
        MenuItemImage* streak = AddButton(odd ? "ContinueWinBee/BeesGenerator_Icon_1.png" : "NewYear_Activities_Btn_1.png",
                                          odd ? "ContinueWinBee/BeesGenerator_Icon_2.png" : "NewYear_Activities_Btn_2.png",
                                          HudTagWinStreak, &ChooseLevelUpShow::BoxBonusMenuCall, Vec2());
        PlaceLeft(streak);
        m_FirstPopup[2] = std::max(data->GetFirstGouMai(2), 0);
        m_Slots[0].start = streakStart;
        m_Slots[0].length = 259200;
        if (streak) ShowTimeOnMenuItem(streak, 0);
        // The level event has no start time of its own: it is judged by the seconds since the
        // streak began, and a negative answer means that no event button is built.
        m_iLevelEvent = MapRules::RestartLevelEvent(m_iEventCycle, now - streakStart);
        if (m_iLevelEvent >= 0) {
            const bool cake = m_iEventCycle == 1 || m_iEventCycle == 4;
            MenuItemImage* event = AddButton(cake ? "ContinueLevel_Button0.png" : "StrawBerry/StrawberryFeast_Icon0.png",
                                             cake ? "ContinueLevel_Button1.png" : "StrawBerry/StrawberryFeast_Icon1.png",
                                             HudTagLevelEvent, &ChooseLevelUpShow::BoxBonusMenuCall, Vec2());
            PlaceLeft(event);
            m_FirstPopup[4] = std::max(data->GetFirstGouMai(4), 0);
            // The event shares the streak's start and length, so both run out in the same pass of
            // CheckOfferTime. The labels begin empty, because each slot hangs its own on its own
            // button.
            m_Slots[2] = Slot{m_Slots[0].start, m_Slots[0].length, {}, {}, {}, {}, {}};
            if (event) ShowTimeOnMenuItem(event, 2);
        }
    }

    // The challenge: open for three days, closed for one.
    const MapRules::ChallengeWindow challenge = MapRules::ChallengeOnArrival(L, now);
    m_iChallenge = challenge.state;
    m_Slots[3].start = challenge.start;
    m_Slots[3].length = challenge.length;
    {
        // A challenge has three looks: open, locked below level 50, and closed for now. Locked
        // needs both the low level and a closed state, so a challenge that is already open stays
        // open for a player below 50.
        const bool locked = L < 50 && m_iChallenge < 0;
        const char* normal = m_iChallenge >= 0 ? "ChallengeLevel/ChallengeLevel_Button0.png"
                             : locked          ? "ChallengeLevel/ChallengeLevel_Button2.png"
                                               : "ChallengeLevel/ChallengeLevel_Button4.png";
        const char* pressed = m_iChallenge >= 0 ? "ChallengeLevel/ChallengeLevel_Button1.png"
                              : locked          ? "ChallengeLevel/ChallengeLevel_Button2.png"
                                                : "ChallengeLevel/ChallengeLevel_Button5.png";
        const auto call = locked ? &ChooseLevelUpShow::LockMenuItemCall : &ChooseLevelUpShow::BoxBonusMenuCall;
        // A start of 0 makes CheckOfferTime skip the slot, so a locked button runs no countdown.
        if (locked) m_Slots[3].start = 0;
        // On the bottom board the button has no clock of its own, and up to level 2 a locked one
        // is hidden by scale like the board itself. Without the board it goes into the left column
        // under another tag, with a clock while the challenge is open.
        if (board) {
            AddButton(normal, pressed, HudTagChallenge, call, Vec2(m_fWidth / 2 - 2 * col - 35, m_fYBottom),
                      locked && L <= 2 ? 0.0f : 1.0f);
        } else {
            MenuItemImage* challenge = AddButton(normal, pressed, HudTagChallengeLocked, call, Vec2(col, m_fYLeft));
            if (challenge && m_iChallenge >= 0) ShowTimeOnMenuItem(challenge, 3);
        }
        // The row is used up in both cases, even when the button went to the bottom board.
        m_fYLeft -= 100;
    }

    // The coin shop and the newest level on the bottom board.
    if (board) {
        AddButton("Shop_Button1.png", "Shop_Button2.png", HudTagCoinShop, &ChooseLevelUpShow::BuyCoinButtonCall,
                  Vec2(m_fWidth / 2 + 2 * col + 35, m_fYBottom), show.coinShopShown ? 1.0f : 0.0f);
        if (show.currentLevel) {
            // Levels are counted from 0 in Routes and from 1 on screen, hence L - 1 here and L on
            // the label.
            const int hard = Routes::HardLevelOf(ModeNormal, L - 1);
            const char* normal = hard == 2 ? "Current_Lv_Btn3_1.png" : hard == 1 ? "Current_Lv_Btn2_1.png" : "Current_Lv_Btn1.png";
            const char* pressed = hard == 2 ? "Current_Lv_Btn3_2.png" : hard == 1 ? "Current_Lv_Btn2_2.png" : "Current_Lv_Btn2.png";
            // The difficulty travels in the tag: a value of 2 gives HudTagCurrentLevel + 2, and
            // CurrentLevelEnterCall subtracts the base to get 2 back. The two tags above
            // HudTagCurrentLevel must therefore stay free in the main menu.
            MenuItemImage* current = AddButton(normal, pressed, HudTagCurrentLevel + hard, &ChooseLevelUpShow::CurrentLevelEnterCall,
                                               Vec2(m_fWidth - col - 10, m_fYBottom + 100 + static_cast<float>(2 * m_iFitY / 3)), 1.1f, 2);
            if (current) {
                if (Label* number = Label::createWithBMFont("Select_Font_LevelBtnNum.fnt", Int(L))) {
                    const Size s = current->getContentSize();
                    number->setPosition(s.width / 2, s.height / 2);
                    current->addChild(number, 2);
                }
            }
        }
    }

    // The prize board and the free-coins video, parked past the right edge.
    const Vec2 parked(m_fWidth + 50, m_fYRight);
    // Both buttons start 50 beyond the right edge, which is also how CheckTheWatchButton tells a
    // parked free-coins button: by an x greater than the screen width.
    m_pSweetCinema = AddButton("Cinema/SweetCinema_Icon_1.png", "Cinema/SweetCinema_Icon_2.png", HudTagSweetCinema,
                               &ChooseLevelUpShow::GetCoinButtonCall, parked);
    if (show.freeCoins)
        m_pFreeCoins = AddButton("Bonus_Btn_1.png", "Bonus_Btn_2.png", HudTagFreeCoins, &ChooseLevelUpShow::GetCoinButtonCall, parked);

    // The life panel.
    m_iLifeNum = data->getLifeNum();
    // Lives above the maximum are cut and stored back, because CheckLifeTime has no case for them.
    // The value -1, for unlimited lives, passes this test untouched.
    if (m_iLifeNum > m_iLifeMax) {
        m_iLifeNum = m_iLifeMax;
        data->setLifeNum(m_iLifeMax);
    }
    Sprite* panel = Sprite::createWithFileOrFrame("Select_ShowLife.png");
    // An empty sprite keeps the panel's place when the picture is missing, since the clock labels
    // and the hint are positioned from it.
    if (!panel) panel = Sprite::create();
    const Vec2 p(fx + 105, m_fYRow);
    panel->setPosition(p);
    m_pTopLayer->addChild(panel, 0, HudTagLifePanel);
    m_pLifePanel = panel;
    if (m_iLifeNum >= 0 && m_iLifeNum <= 2 && QueryVideoAdStatus() == 1) VideoHintRule(1);
    m_pLifeLabel = Label::createWithBMFont("Select_ShowLife_LifeFont.fnt", Int(m_iLifeNum));
    if (m_pLifeLabel) {
        m_pLifeLabel->setPosition(p.x - 63, p.y + 1);
        m_pTopLayer->addChild(m_pLifeLabel.get(), 2);
    }
    m_pHours = TimeLabel(m_pTopLayer.get(), Vec2(p.x - 25, p.y + 2), "", 1);
    m_pColon1 = TimeLabel(m_pTopLayer.get(), Vec2(p.x - 10, p.y + 3), ":", 0);
    // These are starting places. CheckLifeTime sets the x of the minutes, the second colon and the
    // seconds again at each tick, because the unlimited clock also shows hours and sits further
    // right than the one for the next life.
    m_pMinutes = TimeLabel(m_pTopLayer.get(), Vec2(m_iLifeNum == -1 ? p.x + 10 : p.x - 15, p.y + 2), "", 0);
    const float minutesX = m_pMinutes ? m_pMinutes->getPositionX() : p.x;
    m_pColon2 = TimeLabel(m_pTopLayer.get(), Vec2(minutesX + 18, p.y + 3), ":", 0);
    m_pSeconds = TimeLabel(m_pTopLayer.get(), Vec2(minutesX + 50, p.y + 2), "", 0);
    {
        MenuItemImage* plus = AddButton("CoinShop_Open_0.png", "CoinShop_Open_1.png", HudTagLifePlus, &ChooseLevelUpShow::LifeEnterCall,
                                        Vec2(p.x + 13, p.y - 2));
        (void)plus;
    }

    // The coin panel.
    m_iCoinNum = data->getTotalCoin();
    if (Sprite* coins = Sprite::createWithFileOrFrame("Select_TotalCoins.png")) {
        coins->setPosition(fx + 280, m_fYRow);
        m_pTopLayer->addChild(coins, 0);
    }
    m_pCoinLabel = Label::createWithBMFont("Select_Font_StarTotal.fnt", Int(m_iCoinNum));
    if (m_pCoinLabel) {
        m_pCoinLabel->setPosition(fx + 287, m_fYRow - 2);
        m_pCoinLabel->setScale(m_iCoinNum > 10000 ? 0.83f : 0.9f);
        m_pTopLayer->addChild(m_pCoinLabel.get(), 2);
    }
    AddButton("CoinShop_Open_0.png", "CoinShop_Open_1.png", HudTagCoinPlus, &ChooseLevelUpShow::BuyCoinButtonCall,
              Vec2(fx + 272, m_fYRow - 4));

    // Daily missions, then the badges.
    AddButton("DailyQuest_Icon_0.png", "DailyQuest_Icon_1.png", HudTagDailyMission, &ChooseLevelUpShow::GetDailyMissionCall,
              Vec2(col, 1.7f * fy + 580));
    // Called once the order shop, the prize board and the mission button have been added, because
    // the badges hang on those buttons.
    SetCheckMenuNum();

    // The prize board comes on screen from level 7; the free-coins video while videos are left.
    if (show.sweetCinemaPlaced && m_pSweetCinema) {
        m_pSweetCinema->setPosition(m_fWidth - col, m_fYRight);
        m_fYRight -= 100;
    }
    if (m_pFreeCoins) {
        // Both branches set the row again. The prize board may just have taken the row at which
        // the two buttons were parked, and CheckTheWatchButton later slides this one along x only,
        // keeping whatever y it has.
        if (data->getVideoNum(0) >= 1 && QueryVideoAdStatus() == 1)
            m_pFreeCoins->setPosition(m_fWidth - col, m_fYRight);
        else
            m_pFreeCoins->setPosition(m_fWidth + 50, m_fYRight);
        const Size s = m_pFreeCoins->getContentSize();
        if (Armature* coin = Armature::create("CoinIconAnimation")) {
            coin->setPosition(s.width / 2, s.height / 2 - 10);
            coin->getAnimation()->playWithIndex(0);
            m_pFreeCoins->addChild(coin, 2);
        }
        if (Sprite* bonus = Sprite::createWithFileOrFrame("Bonus_Btn_001.png")) {
            bonus->setPosition(s.width / 2, s.height / 2);
            m_pFreeCoins->addChild(bonus, 2);
        }
    }

    // Settings: the gear and its folded panel.
    {
        // The gear has a menu of its own, so it stays when the settings menu is hidden and is not
        // switched off together with the main menu.
        MenuItemImage* gear = MenuItemImage::create("QV_Game_StopBtn_1.png", "QV_Game_StopBtn_2.png",
                                                    [this](Ref* s) { SettingMenuCall(s); });
        m_pGearMenu = Menu::create();
        m_pGearMenu->setPosition(0, 0);
        if (gear) {
            gear->setPosition(kGear);
            gear->setScale(0.8f);
            m_pGearMenu->addChild(gear, 0, HudTagGear);
        }
        m_pSettingsMenu = Menu::create();
        m_pSettingsMenu->setPosition(0, 0);
        // The panel's backdrop is a menu item without an action, disabled so that it takes no
        // press.
        if (MenuItemImage* back = MenuItemImage::create("QV_Stop_Board.png", "QV_Stop_Board.png", nullptr)) {
            back->setEnabled(false);
            back->setPosition(40, 300);
            m_pSettingsMenu->addChild(back, 0, HudTagSettingsBoard);
        }
        auto item = [this](const char* normal, const char* pressed, int tag, void (ChooseLevelUpShow::*call)(Ref*)) {
            MenuItemImage* made = MenuItemImage::create(normal, pressed, [this, call](Ref* s) { (this->*call)(s); });
            if (made) {
                // Folded items all lie on the gear; SettingMenuCall slides them to their places
                // and back.
                made->setPosition(kGear);
                m_pSettingsMenu->addChild(made, 0, tag);
            }
            return made;
        };
        m_pMusicItem = item("PauseMusic_1.png", "PauseMusic_1.png", HudTagMusicItem, &ChooseLevelUpShow::MusicButtonCallFor);
        m_pSoundItem = item("PauseSound.png", "PauseSound.png", HudTagSoundItem, &ChooseLevelUpShow::SoundButtonCallFor);
        m_pBackItem = item("QV_Level_BackBtn_1.png", "QV_Level_BackBtn_2.png", HudTagBackItem, &ChooseLevelUpShow::ExitToMainScreen);
        m_pRateItem = item("Main_Like_1.png", "Main_Like_2.png", HudTagRateItem, &ChooseLevelUpShow::PingjiaCallback);
        if (m_pRateItem) m_pRateItem->setScale(0.95f);
        if (!data->GetBacakMusicFlagOfGame()) AddOffMark(m_pMusicItem.get(), "PauseMusicSilent.png", HudTagMusicOff);
        if (!data->GetSoundFlagOfGame()) AddOffMark(m_pSoundItem.get(), "PauseSilent.png", HudTagSoundOff);
        m_pSettingsMenu->setVisible(false);
        addChild(m_pSettingsMenu.get(), 2, HudTagSettingsMenu);
        addChild(m_pGearMenu.get(), 2, HudTagGearMenu);
    }

    // The star total.
    if (Sprite* stars = Sprite::createWithFileOrFrame("QV_Level_ShowStar.png")) {
        // Keeps the right edge of the picture at 470 + fx whatever its width: a picture 100 wide
        // is centred at 420 + fx.
        stars->setPosition(470 - stars->getContentSize().width / 2 + fx, m_fYRow);
        m_pTopLayer->addChild(stars, 0);
        m_pStarLabel = Label::createWithBMFont("Select_Font_StarTotal.fnt", Int(data->GetCurrentGroupStars()));
        if (m_pStarLabel) {
            m_pStarLabel->setPosition(stars->getPositionX() + 17, m_fYRow);
            m_pStarLabel->setScale(0.85f);
            m_pTopLayer->addChild(m_pStarLabel.get(), 2);
        }
    }

    // The clocks are run once by hand, since their labels are blank and the first scheduled tick
    // is a second away.
    CheckLifeTime(0);
    CheckOfferTime(0);
    schedule([this](float dt) { CheckOfferTime(dt); }, "CheckOfferTime", 1.0f);
    StartScheduleCheck();
    if (L >= 5) PelmoraJava::GoogleLoadAds();
    return true;
}

// ---------------------------------------------------------------- clockwork

void ChooseLevelUpShow::VideoHintRule(int answer) {
    // Adds the hint at 0 to 2 lives when the answer is 1, and removes it at 3 or more lives, at
    // unlimited lives or when the answer is 0. Any other answer leaves things as they are. The
    // lookup by tag makes repeated calls harmless: a second hint is not added.
    Node* panel = m_pLifePanel.get();
    if (!panel) return;
    Node* hint = panel->getChildByTag(HudTagLifeVideoHint);
    if (!hint && m_iLifeNum >= 0 && m_iLifeNum <= 2 && answer == 1) {
        if (auto* made = ui::ImageView::create("RelifeVideo/LifeVideo_Title.png")) {
            made->setPosition(Vec2(10, 40));
            panel->addChild(made, 1, HudTagLifeVideoHint);
        }
    } else if (hint && (m_iLifeNum >= 3 || m_iLifeNum == -1 || answer == 0)) {
        hint->removeFromParent();
    }
}

// Runs again at each tick while the lives are full, so the picture is added only when m_pLifeFull
// is empty. It also removes the infinity symbol, because the end of an unlimited stretch leads
// straight here.
void ChooseLevelUpShow::ShowLifeFull() {
    if (m_pLifeLabel) {
        m_pLifeLabel->setString(Int(m_iLifeMax));
        m_pLifeLabel->setScale(0.8f);
    }
    if (!m_pLifeFull && m_pLifePanel) {
        if (auto* full = ui::ImageView::create("Select_ShowLifeFull.png")) {
            const Size s = m_pLifePanel->getContentSize();
            full->setPosition(Vec2(s.width / 2 + 10, s.height / 2 - 2));
            m_pLifePanel->addChild(full, 1, HudTagLifeFull);
            m_pLifeFull = full;
        }
    }
    for (Label* label : {m_pHours.get(), m_pColon1.get(), m_pMinutes.get(), m_pColon2.get(), m_pSeconds.get()})
        if (label) label->setScale(0);
    if (m_pTopLayer) m_pTopLayer->removeChildByTag(HudTagLifeInfinite);
}

// Handles three states in turn: -1 for unlimited, 0 up to one below the maximum while lives grow
// back, and the maximum itself. The first two return while they last. When one of them ends,
// control falls through, so the full display appears in the same tick and not a second later.
void ChooseLevelUpShow::CheckLifeTime(float) {
    GlobalData* data = GlobalData::instance();
    const unsigned now = Now();
    const int M = m_iLifeMax;
    auto labels = [this](float scale) {
        for (Label* label : {m_pHours.get(), m_pColon1.get(), m_pMinutes.get(), m_pColon2.get(), m_pSeconds.get()})
            if (label) label->setScale(scale);
    };
    if (m_iLifeNum == -1) {
        if (m_pLifeLabel) m_pLifeLabel->setScale(0);
        if (m_pLifeFull) {
            m_pLifeFull->removeFromParent();
            m_pLifeFull = nullptr;
        }
        const unsigned start = data->getLifeInfiniteRecord();
        // When the stretch is over the player is left with full lives. The count, the limit and
        // the start record are reset together in the store, and the count and limit in the fields
        // too, so a display built later does not find the old stretch.
        if (MapRules::UnlimitedOver(now, start, m_uLifeLimit)) {
            m_iLifeNum = M;
            data->setLifeNum(M);
            data->setLifeLimitTime(0);
            data->setLifeInfiniteRecord(0);
            m_uLifeLimit = 0;
            VideoHintRule(QueryVideoAdStatus());
        } else {
            // Added once and then kept; the tag lookup stops one symbol from piling on another
            // each second.
            if (m_pTopLayer && !m_pTopLayer->getChildByTag(HudTagLifeInfinite)) {
                if (auto* infinite = ui::ImageView::create("Select_ShowLife_InfiniteSymbol1.png")) {
                    if (m_pLifeLabel) infinite->setPosition(m_pLifeLabel->getPosition());
                    m_pTopLayer->addChild(infinite, 2, HudTagLifeInfinite);
                }
            }
            const MapRules::Countdown c = MapRules::CountDown(now, start, m_uLifeLimit);
            const float px = m_pLifePanel ? m_pLifePanel->getPositionX() : 0;
            if (m_pHours) m_pHours->setString(Int(c.hours));
            if (m_pMinutes) {
                m_pMinutes->setString(MapRules::TwoDigits(c.minutes));
                m_pMinutes->setPositionX(px + 4);
            }
            if (m_pColon2) m_pColon2->setPositionX(px + 4 + 17);
            if (m_pSeconds) {
                m_pSeconds->setString(MapRules::TwoDigits(c.seconds));
                m_pSeconds->setPositionX(px + 4 + 35);
            }
            labels(0.9f);
            if (LifeBuyLayer* dialog = LifeDialog()) dialog->CheckTimeGo(-1, c.hours, c.minutes, c.seconds);
            return;
        }
    }
    if (m_iLifeNum >= 0 && m_iLifeNum < M) {
        // TickRegeneration works on a copy of the count and the minute cursor, so both results
        // must be written back or the next tick would start from old values.
        MapRules::LifeClock clock{m_iLifeNum, m_iMinuteCursor};
        const MapRules::LifeTick tick = MapRules::TickRegeneration(clock, M, now, data->getTimeRecord());
        m_iMinuteCursor = tick.clock.cursor;
        m_iLifeNum = tick.clock.lives;
        if (tick.saved) {
            // The count is written here only below the maximum; at the maximum ShowLifeFull sets
            // the text. The time record moves to the present together with the stored count, so
            // the wait for the next life is measured from this moment.
            if (m_iLifeNum < M && m_pLifeLabel) m_pLifeLabel->setString(Int(m_iLifeNum));
            data->setLifeNum(m_iLifeNum);
            data->setTimeRecord(now);
            VideoHintRule(QueryVideoAdStatus());
        }
        // Tested again because the tick may have given the last life. With a maximum of 5 and 4
        // lives, a new life makes 5, this block is skipped and the full display below takes over.
        if (m_iLifeNum < M) {
            const float px = m_pLifePanel ? m_pLifePanel->getPositionX() : 0;
            if (m_pHours) m_pHours->setScale(0);
            if (m_pColon1) m_pColon1->setScale(0);
            if (m_pMinutes) {
                m_pMinutes->setString(MapRules::TwoDigits(tick.minutes));
                m_pMinutes->setPositionX(px - 8);
                m_pMinutes->setScale(0.9f);
            }
            if (m_pColon2) {
                m_pColon2->setPositionX(px - 8 + 17);
                m_pColon2->setScale(0.9f);
            }
            if (m_pSeconds) {
                m_pSeconds->setString(MapRules::TwoDigits(tick.seconds));
                m_pSeconds->setPositionX(px - 8 + 35);
                m_pSeconds->setScale(0.9f);
            }
            if (m_pLifeLabel) m_pLifeLabel->setScale(1);
            // An open life dialog gets the numbers worked out for the panel, so the two clocks
            // agree.
            if (LifeBuyLayer* dialog = LifeDialog()) dialog->CheckTimeGo(m_iLifeNum, 0, tick.minutes, tick.seconds);
            return;
        }
    }
    if (m_iLifeNum == M) {
        ShowLifeFull();
        if (LifeBuyLayer* dialog = LifeDialog()) dialog->UpdateLifeNum(0, 0);
    }
}

// The cast gives null both when no pop-up is open under the tag and when the node there is of
// another class.
LifeBuyLayer* ChooseLevelUpShow::LifeDialog() const {
    return dynamic_cast<LifeBuyLayer*>(getChildByTag(HudPopupTagLifeBuy));
}

void ChooseLevelUpShow::UpdateLifeNum(int lives) {
    // The maximum can rise while the display stands (the season pass raises it to 8), and the
    // caller has stored it already: without this the new count would be out of range and unshown.
    m_iLifeMax = GlobalData::instance()->getLifeMax();
    // Callers store the count themselves; this method sets only the field and the picture.
    m_iLifeNum = lives;
    if (lives == -1) {
        if (m_pLifePanel) m_pLifePanel->removeChildByTag(HudTagLifeVideoHint);
        // The limit is read before CheckLifeTime runs, which would otherwise measure the new
        // stretch against the previous limit.
        m_uLifeLimit = GlobalData::instance()->getLifeLimitTime();
        CheckLifeTime(0);
        schedule([this](float dt) { CheckLifeTime(dt); }, "CheckLifeTime", 1.0f);
    } else if (lives >= 0 && lives <= m_iLifeMax) {
        if (m_pLifeLabel) {
            m_pLifeLabel->setString(Int(lives));
            m_pLifeLabel->setScale(1);
        }
        // The "full" picture goes as soon as the count drops below the maximum. When the count
        // reaches the maximum, the next tick puts it up.
        if (lives < m_iLifeMax && m_pLifeFull) {
            m_pLifeFull->removeFromParent();
            m_pLifeFull = nullptr;
        }
        VideoHintRule(QueryVideoAdStatus());
    }
}

void ChooseLevelUpShow::SetCoinNewNum() {
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (m_pCoinLabel) m_pCoinLabel->setString(Int(m_iCoinNum));
}

// Sends total / value coins to the coin panel, each worth value: 100 in coins of 20 makes 5
// flights. The remainder of the division is not paid, so total should be a multiple of value. The
// store changes as each coin lands, not at the start. A value of 0 gives no flights instead of
// dividing by zero.
void ChooseLevelUpShow::SetCoinFlyNum(int value, int total) {
    if (total == 0) return;
    m_iLanded = 0;
    const int n = value == 0 ? 0 : total / value;
    if (n < 1) return;
    m_iFlights = n;
    for (int i = 0; i < n; ++i) {
        Armature* coin = Armature::create("CoinGetAni");
        if (!coin) {
            // Without the picture the coins still land.
            GlobalData::instance()->setTotalCoin(value);
            ++m_iLanded;
            continue;
        }
        // The start is spread over five places, from 40 left of the middle to 40 right of it in
        // steps of 20.
        coin->setPosition(m_fWidth / 2 - 40 + static_cast<float>(20 * (std::rand() % 5)), m_fHeight / 2 - 40);
        coin->setScale(value < 10 ? 0.3f : 0.4f);
        // The tag is the coin's worth, and CoinFlyOverCall pays out what it reads there.
        addChild(coin, 3, value);
        coin->getAnimation()->playWithIndex(0);
        const int r = std::rand() % 4;
        std::vector<FiniteTimeAction*> steps;
        // Coins leave 0.15 seconds apart, the first without delay. Each hops on the spot before
        // flying up: r = 0 gives 0.8 seconds and a height of 200, r = 3 gives 1.1 seconds and 290.
        if (i > 0) steps.push_back(DelayTime::create(0.15f * static_cast<float>(i)));
        steps.push_back(JumpBy::create(0.8f + 0.1f * static_cast<float>(r), Vec2(0, 0), 200.0f + 30.0f * static_cast<float>(r), 1));
        steps.push_back(MoveTo::create(0.3f, Vec2(m_fWidth / 2 + 30, m_fHeight - 30)));
        steps.push_back(CallFunc::create([this, coin] { CoinFlyOverCall(coin); }));
        coin->runAction(Sequence::create(steps));
    }
    // If no coin could be made, no flight will end, and nothing would stop the repeating sound. So
    // the method returns before starting it and refreshes the label itself.
    if (m_iLanded == n) {
        SetCoinNewNum();
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3");
    schedule([](float) { MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3"); }, kCoinSoundKey, 0.3f);
}

// Ends one flight. The worth is read from the tag before the sprite is removed. Coins that could
// not be made are already in m_iLanded, so the sound stops with the last real one.
void ChooseLevelUpShow::CoinFlyOverCall(Node* sprite) {
    ++m_iLanded;
    if (m_iLanded >= m_iFlights) unschedule(kCoinSoundKey);
    if (sprite) {
        GlobalData::instance()->setTotalCoin(sprite->getTag());
        sprite->removeFromParent();
    }
    SetCoinNewNum();
}

void ChooseLevelUpShow::LifeRewardRemoveIt(Node* node) {
    if (node && node->getParent()) node->removeFromParent();
    // The pending reward is cleared before it is granted, so a second arrival finds 0 and grants
    // nothing. A value of 5 adds five to the life box, 61 or more goes to GrantUnlimitedLifeTime,
    // and other values grant nothing.
    const int p = m_iPendingLife;
    m_iPendingLife = 0;
    GlobalData* data = GlobalData::instance();
    if (p == 5) {
        data->setLifeBoxNum(data->getLifeBoxNum() + 5);
    } else if (p >= 61) {
        GrantUnlimitedLifeTime(static_cast<unsigned>(p));
    }
}

void ChooseLevelUpShow::CheckOfferTime(float) {
    // Slot 0 is the win streak, 1 the special offer, 2 the level event, 3 the challenge and 4 the
    // pass. A start of 0 marks a slot that is not running. The rising order matters when the
    // streak and the level event end together, because slot 0 moves the column for both.
    for (int slot = 0; slot < 5; ++slot)
        if (m_Slots[slot].start != 0) CheckMenuItemTime(m_Slots[slot].start, m_Slots[slot].length, slot);
}

namespace {
// Slots 0, 2 and 3 are found by adding the slot number to HudTagWinStreak, so those tags must keep
// their distances; renumbering one would send the clock to a different button.
int SlotButtonTag(int slot) {
    if (slot == 1) return HudTagSpecialOffer;
    if (slot == 4) return HudTagZeltPass;
    return HudTagWinStreak + slot;
}
}  // namespace

void ChooseLevelUpShow::CheckMenuItemTime(unsigned start, unsigned length, int slot) {
    if (slot < 0 || slot >= 5) return;
    const MapRules::Countdown c = MapRules::CountDown(Now(), start, length);
    // The end is computed and not taken from the present, so an event that ran out while the
    // display was not standing is closed with its true end: a start of 1000 and a length of 259200
    // give 260200.
    if (c.expired) {
        CloseMenuItemTime(start + length, slot);
        return;
    }
    // Open pop-ups are served before the button is looked at, because the returns below would
    // otherwise leave them without a tick when the button is missing or the challenge is closed.
    if (slot == 1) {
        if (auto* offer = dynamic_cast<GiftSpecialOfferLayer*>(getChildByTag(HudPopupTagSpecialOffer)))
            offer->CheckTimeGo(c.hours, c.minutes, c.seconds);
    }
    // The challenge's entry pop-up counts down with the display, open or closed.
    if (slot == 3) {
        if (auto* popup = dynamic_cast<ChallengeLevelLayer*>(getChildByTag(HudPopupTagChallenge)))
            popup->CheckTimeGo(c.hours, c.minutes, c.seconds);
    }
    Node* button = SideButton(SlotButtonTag(slot));
    if (slot == 0 || slot == 2 || slot == 4) {
        if (!button) return;
        // With a day or more left the button shows days and hours only. The hours count the whole
        // span, so 51 hours read as "2d" and, by 51 % 24, "3h".
        if (c.remaining >= 86400) {
            auto day = [&](int tag, float x, const std::string& text) {
                auto* label = dynamic_cast<Label*>(button->getChildByTag(tag));
                if (!label) {
                    label = Label::createWithBMFont(kSlotFont, text);
                    if (!label) return;
                    label->setPosition(x, 24);
                    button->addChild(label, 1, tag);
                }
                label->setString(text);
            };
            day(HudTagDaysLabel, 30, Int(c.days) + "d");
            day(HudTagDayHoursLabel, 60, Int(c.hours % 24) + "h");
            return;
        }
        // Less than a day is left: the two day labels go, and the clock of hours, minutes and
        // seconds takes their place.
        button->removeChildByTag(HudTagDaysLabel);
        button->removeChildByTag(HudTagDayHoursLabel);
    }
    if (slot == 3 && m_iChallenge < 0) return;
    Slot& s = m_Slots[slot];
    // The clock is made when first needed. For the streak, the level event and the pass
    // ShowTimeOnMenuItem makes none while a day or more remains, so this is where theirs appear as
    // the last day begins.
    if (!s.hours) {
        if (!button) return;
        ShowTimeOnMenuItem(button, slot);
        if (!s.hours) return;
    }
    s.hours->setString(Int(c.hours));
    if (s.minutes) s.minutes->setString(MapRules::TwoDigits(c.minutes));
    if (s.seconds) s.seconds->setString(MapRules::TwoDigits(c.seconds));
    // The colons are created with scale 0 and come into view here, with the first numbers.
    for (Label* label : {s.hours.get(), s.colon1.get(), s.minutes.get(), s.colon2.get(), s.seconds.get()})
        if (label) label->setScale(1);
}

// Puts a dark badge on the button and, when the time is short enough, the clock labels on the
// badge. The badge is found by its tag, so a second call for the same button reuses it. The labels
// stay blank until CheckMenuItemTime writes to them.
void ChooseLevelUpShow::ShowTimeOnMenuItem(Node* button, int slot) {
    if (!button || slot < 0 || slot >= 5) return;
    Node* badge = button->getChildByTag(HudTagTimeBadge);
    if (!badge) {
        badge = Sprite::createWithFileOrFrame("SpecialOffer_BtnBlack.png");
        if (!badge) badge = Node::create();
        badge->setPosition(button->getContentSize().width / 2, 22);
        button->addChild(badge, 1, HudTagTimeBadge);
    }
    const bool dayed = slot == 0 || slot == 2 || slot == 4;
    if (dayed && Now() - m_Slots[0].start >= 421 && m_iLevelEvent < 0 && m_Slots[0].start != 0) m_iLevelEvent = 0;
    // True while at least a day remains, matching the test in CheckMenuItemTime. With a length of
    // 259200, an elapsed 172800 still returns, since 172800 + 86400 equals the length; one second
    // later the clock is made.
    if (dayed && Now() - m_Slots[slot].start + 86400u <= m_Slots[slot].length) return;
    Slot& s = m_Slots[slot];
    const Size b = badge->getContentSize();
    auto make = [&](const char* text, float x, float scale) {
        Label* label = Label::createWithBMFont(kSlotFont, text);
        if (!label) return label;
        label->setPosition(x, b.height / 2);
        label->setScale(scale);
        badge->addChild(label, 1);
        return label;
    };
    const float hx = b.width / 2 - 24;
    s.hours = make("", hx, 1);
    s.colon1 = make(":", hx + 11, 0);
    s.minutes = make("", hx + 24, 1);
    s.colon2 = make(":", hx + 24 + 13, 0);
    s.seconds = make("", hx + 24 + 25, 1);
}

// Ends one slot: clears its clock, writes the end to the store and removes or moves buttons.
void ChooseLevelUpShow::CloseMenuItemTime(unsigned end, int slot) {
    if (slot < 0 || slot >= 5) return;
    GlobalData* data = GlobalData::instance();
    Slot& s = m_Slots[slot];
    // Done first, so CheckOfferTime passes over the slot from now on and the closing runs once.
    s.start = 0;
    for (RefPtr<Label>* label : {&s.hours, &s.minutes}) {
        if (*label) (*label)->removeFromParent();
        *label = nullptr;
    }
    auto remove = [this](int tag) {
        if (Node* button = SideButton(tag)) button->removeFromParent();
    };
    auto moveUp = [this](int tag, float by) {
        if (Node* button = SideButton(tag)) button->setPositionY(button->getPositionY() + by);
    };
    switch (slot) {
        case 0:
            // The store is written only if the streak was still running, so an end already
            // recorded is not overwritten.
            if (m_iContinueWin >= 0) {
                m_iContinueWin = -1;
                data->SetContinueWin(-1);
                data->setOverTimeRecord(0, end);
                data->setSecialOfferTimeRecord(0, 0);
                data->setSecialOfferType(1, -1);
                if (m_iLevelEvent >= 0) {
                    m_iLevelEvent = -1;
                    data->SetContinueLevel(-1);
                    // Two rows of 100 become free when the level event ends with the streak, and
                    // one when the streak ends alone. Slot 2 closes later in the same pass and
                    // then only removes its button.
                    moveUp(HudTagChallengeLocked, 200);
                } else {
                    moveUp(HudTagChallengeLocked, 100);
                }
            }
            remove(HudTagWinStreak);
            break;
        case 1:
            data->setSecialOfferTimeRecord(1, 0);
            data->setSecialOfferType(1, m_iContinueWin < 0 ? -1 : 1);
            data->setOfferNum(0);
            if (m_pSpecialOffer) {
                m_pSpecialOffer->removeFromParent();
                m_pSpecialOffer = nullptr;
            }
            // The prize board comes after the offer in the right column, so it moves up by the
            // offer's row.
            moveUp(HudTagSweetCinema, 100);
            break;
        case 2:
            remove(HudTagLevelEvent);
            break;
        case 3:
            if (m_iChallenge >= 0) {
                m_iChallenge = -1;
                ChallengeRules::ApplyClosePeriod(end, end);
            }
            remove(HudTagChallengeLocked);
            break;
        case 4:
            data->getZeltPassAllReward();
            data->setZeltPassData(0, -1);
            data->setSecialOfferTimeRecord(4, 0);
            data->setZeltPassData(1, -1);
            // The maximum goes back to 5 both in the store and in m_iLifeMax, because
            // CheckLifeTime compares with the field.
            data->setLifeMax(5);
            m_iLifeMax = 5;
            remove(HudTagZeltPass);
            // The pass stands first in the right column, so the buttons with these tags move up by
            // its one row.
            for (int tag : {41, 42, 44, 45}) moveUp(tag, 100);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- schedules and badges

void ChooseLevelUpShow::OrderTipShow() {
    // The hint covers the screen and leaves one way on: the order shop. The main menu is switched
    // off, so the shop's own button cannot answer, and an invisible button over the place calls
    // BillShopCall instead. StartScheduleCheck switches the menu on again once the hint has gone.
    Node* shop = SideButton(HudTagOrderShop);
    if (!shop) return;
    if (m_pMainMenu) m_pMainMenu->setEnabled(false);
    // The screen darkens except a hole around the order-shop button.
    Sprite* hole = Sprite::createWithFileOrFrame("zhe_2.png");
    if (hole) {
        hole->setPosition(shop->getPosition());
        hole->setScale(0.2f);
    }
    if (ClippingNode* clip = ClippingNode::create(hole)) {
        // Inverted, the clipping node draws the dark layer everywhere except where the stencil
        // picture is. The threshold of 0 lets the transparent pixels of the picture stay outside
        // the hole.
        clip->setInverted(true);
        clip->setAlphaThreshold(0);
        if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 150), m_fWidth, m_fHeight)) clip->addChild(dark);
        addChild(clip, 4, HudTagOrderTipClip);
    }
    const float y = shop->getContentSize().height;
    if (Armature* course = Armature::create("Order_Course")) {
        course->setPosition(m_fWidth / 2 + 40, y);
        addChild(course, 5, HudTagOrderTipCourse);
        course->getAnimation()->playWithIndex(4);
    }
    if (MenuItemImage* blank = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png", [this](Ref* s) { BillShopCall(s); })) {
        blank->setPosition(m_fWidth / 2, y);
        blank->setTag(1);
        if (Menu* menu = Menu::createWithItem(blank)) {
            menu->setPosition(0, 0);
            addChild(menu, 4, HudTagOrderTipMenu);
        }
    }
}

// Starts the repeating checks at the end of init, and again after the order shop has been visited
// from its hint.
void ChooseLevelUpShow::StartScheduleCheck() {
    schedule([this](float dt) { CheckTheWatchButton(dt); }, "CheckTheWatchButton", 6.0f);
    schedule([this](float dt) { CheckLifeTime(dt); }, "CheckLifeTime", 1.0f);
    // The order shop's hint keeps the buttons off until the shop has been opened through it.
    if (m_pMainMenu) m_pMainMenu->setEnabled(!getChildByTag(HudTagOrderTipCourse));
    // The daily check is left out while the hint is on screen, and also when m_bOrderTip is set,
    // which init does on a visit that shows the hint.
    if (!getChildByTag(HudTagOrderTipCourse) && !m_bOrderTip)
        scheduleOnce([this](float dt) { DailyRewardCheck(dt); }, 0.8f, "DailyRewardCheck");
}

// Counts the missions that have reached their target and whose entry 4 is still 0, then shows the
// count on the mission button.
void ChooseLevelUpShow::SetCheckMenuNum2(float) {
    Node* missions = SideButton(HudTagDailyMission);
    if (!missions) return;
    GlobalData* data = GlobalData::instance();
    int done = 0;
    for (int i = 0; i < 5; ++i) {
        const int progress = data->getDailyMissonType(i, 1), target = data->getDailyMissonType(i, 2);
        // A target of 0 counts as no progress and avoids a division by zero. The product is formed
        // in 64 bits so that large progress values do not overflow: 3 of 4 gives 75 and 4 of 4
        // gives 100.
        const long long percent = target == 0 ? 0 : static_cast<long long>(progress) * 100 / target;
        if (percent >= 100 && data->getDailyMissonType(i, 4) == 0) ++done;
    }
    Node* badge = missions->getChildByTag(HudTagBadge);
    if (done == 0) {
        if (badge) badge->removeFromParent();
        return;
    }
    auto* remind = dynamic_cast<Armature*>(badge);
    if (!remind) {
        remind = Armature::create("Level_Remind");
        if (!remind) return;
        const Size s = missions->getContentSize();
        remind->setPosition(s.width - 20, s.height - 15);
        missions->addChild(remind, 1, HudTagBadge);
    }
    // The animations are counted from 0, so one finished mission plays index 0 and five play index
    // 4. Zero missions returned above, so the index is not negative.
    remind->getAnimation()->playWithIndex(done - 1);
}

void ChooseLevelUpShow::SetCheckMenuNum() {
    RefreshOrderBadge(m_pOrderShop.get(), Vec2(20, 15));
    scheduleOnce([this](float dt) { SetCheckMenuNum2(dt); }, 1.5f, "SetCheckMenuNum2");
    Node* cinema = SideButton(HudTagSweetCinema);
    if (!cinema) return;
    // The badge goes when fewer than 30 seconds have passed since the stored time or no video is
    // ready, and comes when more than 30 have passed and one is. At exactly 30 seconds the time
    // changes nothing.
    const unsigned e = Now() - GlobalData::instance()->getCinemaOverTime(0);
    Node* badge = cinema->getChildByTag(HudTagBadge);
    if (badge) {
        if (e < 30 || QueryVideoAdStatus() == 0) badge->removeFromParent();
    } else if (QueryVideoAdStatus() == 1 && e > 30) {
        if (Armature* remind = Armature::create("Level_Remind")) {
            const Size s = cinema->getContentSize();
            remind->setPosition(s.width - 20, s.height - 15);
            cinema->addChild(remind, 1, HudTagBadge);
            remind->getAnimation()->play("gantanhao");
        }
    }
}

// Every six seconds brings the free-coins button in or sends it out, judging by its x where it
// stands now.
void ChooseLevelUpShow::CheckTheWatchButton(float) {
    if (!m_pFreeCoins || !m_pFreeCoins->getParent()) return;
    if (m_pSettingsMenu && m_pSettingsMenu->isVisible()) return;
    // A right-column button moved out by ButtonShowMove would stand at the width - (fit / 2 + 45)
    // + (fit / 2 + 105), which is 60 past the edge, and would pass for a parked one. So nothing is
    // judged while the columns are out.
    if (m_bColumnsOut) return;
    GlobalData* data = GlobalData::instance();
    MenuItemImage* button = m_pFreeCoins.get();
    const float y = button->getPositionY();
    const int ready = QueryVideoAdStatus();
    const bool left = data->getVideoNum(0) > 0;
    if (button->getPositionX() > m_fWidth) {
        if (left && ready == 1) {
            button->setEnabled(true);
            button->runAction(MoveTo::create(0.2f, Vec2(m_fWidth - static_cast<float>(m_iFitX / 2 + 45), y)));
        }
        return;
    }
    // Coming in needs the answer 1, but going out needs the answer 0 or no videos left. Any other
    // answer leaves the button where it is.
    if (ready != 0 && left) return;
    if (button->getPositionX() < m_fWidth) button->runAction(MoveTo::create(0.2f, Vec2(m_fWidth + 50, y)));
}

// ---------------------------------------------------------------- buttons

bool ChooseLevelUpShow::OpenPopup(MapPopup kind, bool slideColumns) {
    // A pop-up that is not in the game leaves the columns where they are.
    if (!OpenMapPopup(kind, this, this)) return false;
    // Tied to a pop-up that did open, because ButtonShowMove is a toggle: a call without a pop-up
    // would send the columns out with nothing to bring them back.
    if (slideColumns) ButtonShowMove();
    return true;
}

// A plain opener: the click, window type "the map's own button", the pop-up, the columns out.
void ChooseLevelUpShow::OpenFromButton(MapPopup kind) {
    Click();
    GlobalData::instance()->setWindowType(WindowTypeMap);
    OpenPopup(kind, true);
}

void ChooseLevelUpShow::DailyIconCall(Ref*) {
    Click();
    GlobalData::instance()->setWindowType(WindowTypeGameToolBuy);
    OpenPopup(MapPopup::DailyBonus, false);
}

void ChooseLevelUpShow::BillShopCall(Ref*) {
    Click();
    // Reached from the shop's own button and from the invisible one of the hint. The hint has to
    // be looked for before its nodes are removed, since the end of the method depends on whether
    // it was there.
    const bool hinted = getChildByTag(HudTagOrderTipClip) != nullptr;
    if (hinted) {
        removeChildByTag(HudTagOrderTipClip);
        removeChildByTag(HudTagOrderTipCourse);
        removeChildByTag(HudTagOrderTipMenu);
    }
    GlobalData::instance()->setWindowType(WindowTypeMap);
    const bool opened = OpenPopup(MapPopup::OrderShop, true);
    if (!hinted) return;
    // The hint was followed. The shop starts the display's schedules (and so its buttons) again
    // when it closes; without a shop they come back at once. The flag stays for the shop's
    // tutorial, which clears it.
    if (!opened) StartScheduleCheck();
}

void ChooseLevelUpShow::GetLuckyWheelCall(Ref*) { OpenFromButton(MapPopup::LuckyWheel); }

void ChooseLevelUpShow::RemoveAdsCall(Ref*) { OpenFromButton(MapPopup::RemoveAds); }

void ChooseLevelUpShow::GetGiftButtonCall(Ref*) { OpenFromButton(MapPopup::SpecialOffer); }

void ChooseLevelUpShow::SuperValuePackCall(Ref*) { OpenFromButton(MapPopup::WelcomePack); }

void ChooseLevelUpShow::BuyCoinButtonCall(Ref*) {
    Click();
    GlobalData::instance()->setWindowType(WindowTypeMap);
    // A press while a shop is already open ends here. Going on would add a second shop and toggle
    // the columns back in underneath it.
    if (getChildByTag(HudPopupTag)) return;
    if (ShopLayerTable* shop = ShopLayerTable::create(OpenerLink<CoinShopCalls>(this))) {
        ButtonShowMove();
        addChild(shop, 4, HudPopupTag);
    }
}

void ChooseLevelUpShow::LifeEnterCall(Ref*) { OpenFromButton(MapPopup::LifeBuy); }

void ChooseLevelUpShow::LifeZeroEnterCall(Ref*) {
    Click();
    GlobalData::instance()->setWindowType(WindowTypeMap);
    // The buy type is stored before the pop-up is made, so the value is in place when the pop-up
    // is built.
    GlobalData::instance()->setBuyType(1);
    OpenPopup(MapPopup::LifeBuy, true);
}

void ChooseLevelUpShow::GetDailyMissionCall(Ref*) {
    Click();
    if (m_pMainMenu) m_pMainMenu->setEnabled(true);
    GlobalData::instance()->setWindowType(WindowTypeMap);
    OpenPopup(MapPopup::DailyMissions, true);
}

void ChooseLevelUpShow::ShowSafeCoinback() {
    GlobalData::instance()->setWindowType(WindowTypeMap);
    // The "full" mark is taken off as the pop-up opens. OpenMapPopup is called directly, so the
    // columns stay where they are.
    if (Node* safe = SideButton(HudTagSafe)) safe->removeChildByTag(HudTagSafeFull);
    OpenMapPopup(MapPopup::CoinSafe, this, this);
}

// One callback serves the event buttons and tells them apart by tag. The choice between the two
// streak pop-ups, and between the two level-event pop-ups, uses the same tests on m_iEventCycle as
// the pictures in init, so the pairs must be changed together.
void ChooseLevelUpShow::BoxBonusMenuCall(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    GlobalData* data = GlobalData::instance();
    data->setWindowType(WindowTypeMap);
    switch (item->getTag()) {
        case HudTagWinStreak:
            OpenPopup(m_iEventCycle % 2 == 1 ? MapPopup::WinStreakBees : MapPopup::WinStreak, true);
            break;
        case HudTagLevelEvent:
            OpenPopup(m_iEventCycle == 1 || m_iEventCycle == 4 ? MapPopup::LevelEvent : MapPopup::StrawberryFeast, true);
            break;
        case HudTagChallengeLocked:
        case HudTagChallenge:
            // Goes straight to the challenge map only while the challenge is open and the two
            // stored values agree. A closed challenge therefore always leads to the pop-up.
            if (data->GetChallengeLevel(6) == data->getChallengCiShu() && m_iChallenge >= 0)
                Routes::GoToChallengeMap();
            else
                OpenPopup(MapPopup::Challenge, true);
            break;
        case HudTagSafe:
            OpenPopup(MapPopup::CoinSafe, true);
            break;
        case HudTagZeltPass:
            OpenPopup(MapPopup::SeasonPass, true);
            break;
        default:
            break;
    }
}

void ChooseLevelUpShow::LockMenuItemCall(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    // A tip that is still showing blocks a second one, so repeated presses do not stack tips or
    // restart the motion.
    if (!button || button->getChildByTag(HudTagLockTip)) return;
    const int tag = button->getTag();
    std::string picture;
    const Size item = m_pMusicItem ? m_pMusicItem->getContentSize() : Size();
    const float w = item.width, h = item.height;
    Vec2 at;
    Vec2 anchor(0.5f, 0.5f);
    if (tag == HudTagWinStreak) {
        picture = formatName64("ChooseLevel_Tip%d.png", 1);
        anchor = Vec2(0, 0.5f);
        at = Vec2(35 + w / 2, h / 2 + 30);
    } else if (tag == HudTagChallenge || tag == HudTagOrderShop) {
        picture = tag == HudTagOrderShop ? formatName64("ChooseLevel_Tip%d.png", 3)
                  : m_iNewest < 50       ? formatName64("ChooseLevel_Tip%d.png", 2)
                                         : std::string("ChooseLevel_Challenge_CloseTip.png");
        at = Vec2(20 + w / 2, h / 2 + std::floor(h / 2 + 65));
    } else {
        return;
    }
    Sprite* tip = Sprite::createWithFileOrFrame(picture);
    if (!tip) return;
    tip->setAnchorPoint(anchor);
    tip->setPosition(at);
    button->addChild(tip, 2, HudTagLockTip);
    // The tip lives 0.17 + 0.1 + 2.0 + 0.12 + 0.1 = 2.49 seconds and then removes itself, which
    // lets the next press show it again.
    tip->runAction(Sequence::create(ScaleTo::create(0.17f, 1.1f), ScaleTo::create(0.1f, 1.0f), DelayTime::create(2.0f),
                                    ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 0.3f), RemoveSelf::create()));
}

void ChooseLevelUpShow::CurrentLevelEnterCall(Ref* sender) {
    // With no lives left the press leads to the life pop-up. Unlimited lives are stored as -1 and
    // pass this test. The click sound comes after it, because LifeZeroEnterCall plays its own.
    if (m_iLifeNum == 0) {
        LifeZeroEnterCall(nullptr);
        return;
    }
    auto* item = dynamic_cast<Node*>(sender);
    // Takes the difficulty back out of the tag that init composed; without a sender it is 0.
    const int hard = item ? item->getTag() - HudTagCurrentLevel : 0;
    Click();
    Routes::StartLevel(LevelStart{ModeNormal, m_iNewest - 1, hard});
}

void ChooseLevelUpShow::GetCoinButtonCall(Ref* sender) {
    Click();
    if (m_pSettingsMenu && m_pSettingsMenu->isVisible()) SettingMenuCall(nullptr);
    GlobalData::instance()->setWindowType(WindowTypeMap);
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // The free-coins button is told by its pointer and the prize board by its tag. The video pays
    // nothing here: the reward comes later through VideoRewarded.
    if (item == m_pFreeCoins.get()) {
        StartRewardedVideo(this, OpenerLink<RewardedVideoAsker>(this), VideoButton::MapFreeCoins);
    } else if (item->getTag() == HudTagSweetCinema) {
        OpenPopup(MapPopup::PrizeBoard, true);
    }
}

void ChooseLevelUpShow::VideoRewarded(VideoButton button) {
    // Answers meant for other video buttons are ignored, so the coins are paid for the map's own
    // button alone.
    if (button != VideoButton::MapFreeCoins) return;
    GlobalData* data = GlobalData::instance();
    data->setDailyLevelQuest(MissionQuestCoins, data->getDailyLevelQuest(MissionQuestCoins) + 1);
    GetCoinContinuePlayGame();
}

void ChooseLevelUpShow::GetCoinContinuePlayGame() {
    GlobalData* data = GlobalData::instance();
    // The number of videos left does not go below 0. The button is then sent out past the right
    // edge, and CheckTheWatchButton brings it back while videos remain and one is ready.
    if (data->getVideoNum(0) > 0) data->setVideoNum(0, data->getVideoNum(0) - 1);
    PelmoraJava::UmengBuyCount(5, 2);
    SetCoinFlyNum(kFreeCoinsValue, kFreeCoinsTotal);
    if (m_pFreeCoins)
        m_pFreeCoins->runAction(MoveTo::create(0.3f, Vec2(m_fWidth + 50, m_pFreeCoins->getPositionY())));
}

// Toggles the side columns between in and out. The moves are relative, so calls must come in pairs
// for the buttons to return to their places. With a fit of 0 a left button goes from 45 to 45 -
// 105 = -60, and the next call adds 105 again. Missing tags in either range are skipped.
void ChooseLevelUpShow::ButtonShowMove() {
    if (!m_pMainMenu) return;
    const float d = static_cast<float>(m_iFitX / 2 + 105);
    // The columns go by what they were last told, not by where a moving button happens to be.
    const float sign = m_bColumnsOut ? 1.0f : -1.0f;
    m_bColumnsOut = !m_bColumnsOut;
    for (int tag = kLeftColumnFirst; tag <= kLeftColumnLast; ++tag)
        if (Node* b = m_pMainMenu->getChildByTag(tag)) b->runAction(MoveBy::create(0.25f, Vec2(sign * d, 0)));
    for (int tag = kRightColumnFirst; tag <= kRightColumnLast; ++tag)
        if (Node* b = m_pMainMenu->getChildByTag(tag)) b->runAction(MoveBy::create(0.25f, Vec2(-sign * d, 0)));
}

// ---------------------------------------------------------------- settings

void ChooseLevelUpShow::SettingMenuCall(Ref*) {
    // Unfolds the settings items from the gear or folds them back. The menu's visibility tells
    // which way to go.
    Menu* menu = m_pSettingsMenu.get();
    if (!menu) return;
    // Builds one item's motion: an optional wait, the slide, and an optional last step. For a
    // missing item nothing runs, not even that last step.
    auto go = [](MenuItemImage* item, float delay, Vec2 to, FiniteTimeAction* then = nullptr, int tag = -1) {
        if (!item) return;
        std::vector<FiniteTimeAction*> steps;
        if (delay > 0) steps.push_back(DelayTime::create(delay));
        steps.push_back(MoveTo::create(kSettingsMove, to));
        if (then) steps.push_back(then);
        Action* action = Sequence::create(steps);
        if (tag >= 0) action->setTag(tag);
        item->runAction(action);
    };
    if (menu->isVisible()) {
        go(m_pBackItem.get(), 0.08f, kGear);
        go(m_pSoundItem.get(), 0.16f, kGear);
        go(m_pRateItem.get(), 0.08f, kGear);
        // The music item arrives last, after 0.24 + 0.15 = 0.39 seconds against 0.31 for the sound
        // item, so hiding the menu is tied to it and cuts no other slide short. Without that item
        // the menu is hidden at once.
        go(m_pMusicItem.get(), 0.24f, kGear, CallFunc::create([this] { MenuShowOFF(); }), 11);
        if (!m_pMusicItem) MenuShowOFF();
    } else {
        // Made visible before the slides start, so that the items are seen coming out of the gear.
        menu->setVisible(true);
        go(m_pMusicItem.get(), 0, Vec2(40, 405));
        go(m_pSoundItem.get(), 0.08f, Vec2(40, 350));
        go(m_pRateItem.get(), 0.12f, Vec2(40, 295));
        go(m_pBackItem.get(), 0.16f, Vec2(40, 235));
    }
}

void ChooseLevelUpShow::MenuShowOFF() {
    // Flips the visibility instead of clearing it, so it belongs at the end of a fold, when the
    // menu is still showing.
    if (m_pSettingsMenu) m_pSettingsMenu->setVisible(!m_pSettingsMenu->isVisible());
}

void ChooseLevelUpShow::MusicButtonCallFor(Ref*) {
    Click();
    GlobalData* data = GlobalData::instance();
    MenuItemImage* item = m_pMusicItem.get();
    // The stored flag decides, not the mark on the item. Flag, mark and playback are changed
    // together so that the three keep agreeing.
    if (!data->GetBacakMusicFlagOfGame()) {
        if (item) item->removeChildByTag(HudTagMusicOff);
        data->SetBackMusicFlag(1);
        MusicPlayManager::instance()->PlayBackMusic("Music/MainBGM.mp3", true);
    } else {
        AddOffMark(item, "PauseMusicSilent.png", HudTagMusicOff);
        data->SetBackMusicFlag(0);
        MusicPlayManager::instance()->StopCurrentBgMusic(true);
    }
}

void ChooseLevelUpShow::SoundButtonCallFor(Ref*) {
    Click();
    GlobalData* data = GlobalData::instance();
    MenuItemImage* item = m_pSoundItem.get();
    // Follows the same pattern as the music switch, but touches only the flag and the mark.
    if (data->GetSoundFlagOfGame()) {
        AddOffMark(item, "PauseSilent.png", HudTagSoundOff);
        data->SetSoundFlagOfGame(0);
    } else {
        if (item) item->removeChildByTag(HudTagSoundOff);
        data->SetSoundFlagOfGame(1);
    }
}

void ChooseLevelUpShow::ExitToMainScreen(Ref*) {
    GlobalData::instance()->setWindowType(WindowTypeMap);
    // If the title scene cannot be made, the player stays on the map.
    if (Scene* title = EntryGameLayer::scene()) Director::getInstance()->replaceScene(TransitionFade::create(0.5f, title));
}

void ChooseLevelUpShow::PingjiaCallback(Ref*) {
    Click();
    PelmoraJava::GoogleLike();
}
