/*
 * Runs the daily mission window: five mission rows, a key bar with three boxes, a countdown and
 * paid refreshes. A claim sends a key flying to the bar, the bar steps, and the boxes it passes
 * are queued, opened and paid one at a time. The mission records live in m_Records and are stored
 * alongside through SaveRecord. IsBusy covers the whole way from key to box, and claims,
 * refreshes, the close and a new cycle wait for it. A paid refresh, or the end of the cycle, draws
 * new missions and rebuilds the rows.
 */
#include "game/daily/misson_daily_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/daily/daily_mission_progress.h"
#include "game/level_boards/event_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

constexpr const char* kClick = "Music/buttonSub.mp3";
// The rows' anchors on the board, record 0 at the top.
constexpr float kRowX = 350;
constexpr float kRowY[kDailyMissionCount] = {440, 350, 262, 175, 90};
// Where each box stands on the key bar, as a share of its width (also its percent / 100).
constexpr float kBoxShare[kDailyMissionBoxes] = {0.3f, 0.6f, 1.0f};
constexpr const char* kBoxPicture[kDailyMissionBoxes] = {
    "DailyQuest_BigGift_Box1.png", "DailyQuest_BigGift_Box2.png", "DailyQuest_BigGift_Box3.png"};
// Box 1's unlimited lives and the coins of boxes 0 and 2.
constexpr unsigned kBoxLifeSeconds = 900;
constexpr int kBoxCoins0 = 100;
constexpr int kBoxCoins2 = 200;
constexpr int kBoxMaterials = 5;
constexpr int kBoxMaterialEach = 2;
// The next box of one step opens this long after the claim of the one before.
constexpr float kNextBoxDelay = 0.7f;
// The Java side's purchase-count codes.
constexpr int kUmengRefresh = 3;
constexpr int kUmengMission = 4;

std::string Int(int value) {
    return formatName64("%d", value);
}

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect(kClick);
}

// The pop that sends a tip away: up to 1.2 and down to 0.4, then gone.
void PopAndRemove(Node* node) {
    if (!node) return;
    // Without its tag the departing node can't be found by a lookup, so a new one may take the
    // same tag while it shrinks.
    node->setTag(Node::INVALID_TAG);
    node->runAction(
        Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.1f, 0.4f), RemoveSelf::create()));
}

// A sprite that takes every touch that begins on the screen while it is up.
void SwallowTouches(Node* node) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Claiming the touch in onTouchBegan and swallowing it go together: listeners served after
    // this one don't get the touch, wherever on the screen it begins.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace

MissonDailyLayer* MissonDailyLayer::create(OpenerLink<MapDisplayCalls> display) {
    // The nothrow new gives CreateModal a null pointer instead of an exception when memory runs
    // out.
    return CreateModal(new (std::nothrow) MissonDailyLayer(),
                       [&](MissonDailyLayer& made) { made.m_Display = std::move(display); });
}

// Builds in order of need: the board carries the rest, the saved values come before anything that
// shows them, and the key bar comes before the boxes, which are placed along it. A failed modal
// base, board or row layer fails the window; other missing pictures are simply left out.
bool MissonDailyLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    // Kept from the opening, because CoinDeleteOrderCall overwrites the shared window type when it
    // opens the coin shop, while the way out still depends on where this window came from.
    m_iWindowType = data->getWindowType();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iLevel = data->GetLevelOfCurrent();

    Sprite* board = Sprite::createWithFileOrFrame("DailyQuest_Board.png");
    if (!board) return false;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 25);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);
    Layer* rows = Layer::create();
    if (!rows) return false;
    board->addChild(rows, 2, kRowLayerTag);
    m_pRowLayer = rows;

    m_iStart = data->getMissonGiftData(0);
    m_iKeys = DailyMissionKeysOf(data->getMissonGiftData(1));
    // The count is written back only when DailyMissionKeysOf had to change it.
    if (m_iKeys != data->getMissonGiftData(1)) data->setMissonGiftData(1, m_iKeys);
    // Fields of a record: 0 type, 1 progress, 2 target, 3 kind, 4 claimed (1 once claimed). Field
    // 5 is used on record 0 alone, where it holds the refreshes left for all five rows.
    for (int i = 0; i < kDailyMissionCount; ++i)
        for (int f = 0; f < 6; ++f) m_Records[i][f] = data->getDailyMissonType(i, f);
    // A start of 0 means no cycle has been timed yet, so the countdown begins with this opening.
    if (m_iStart == 0) {
        m_iStart = static_cast<int>(Clock::instance().now());
        data->setMissonGiftData(0, m_iStart);
    }

    BuildKeyBar();
    BuildBoxes();
    // Has to run before the rows are built, as BuildRow looks up the mission table by the saved
    // type.
    CheckSavedRecords();
    for (int i = 0; i < kDailyMissionCount; ++i) DailyMissonDataFresh(i);
    BuildCloseAndCoins();

    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.12f), ScaleTo::create(0.12f, 1.08f)));

    ResetTimeShow();
    // Run once by hand, so the countdown is right from the first frame and a cycle that ended
    // while the window was away is replaced now rather than a second later.
    CheckTimeGo(0);
    schedule([this](float dt) { CheckTimeGo(dt); }, "CheckTimeGo", 1.0f);

    // A touch anywhere sends the tip away; the modal base keeps the touch from the map. It
    // listens on the board, which is served before the window's own swallowing listener.
    auto* tips = EventListenerTouchOneByOne::create();
    tips->onTouchBegan = [this](Touch*, Event*) {
        PopTip();
        // Returning false leaves the touch unclaimed, so the button under the finger still gets
        // it.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tips, board);
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// ---------------------------------------------------------------- building

void MissonDailyLayer::BuildKeyBar() {
    Sprite* board = m_pBoard.get();
    const Size bs = board->getContentSize();
    if (Sprite* empty = Sprite::createWithFileOrFrame("DailyQuest_BigGift_Progress_Empty.png")) {
        empty->setPosition(bs.width / 2, 560);
        board->addChild(empty, 0);
    }
    Sprite* full = Sprite::createWithFileOrFrame("DailyQuest_BigGift_Progress_Full1.png");
    ProgressTimer* bar = full ? ProgressTimer::create(full) : nullptr;
    // Without the bar there are no boxes and no key count either, since both are built from it.
    // Keys still count: KeyRemoveItself then goes straight on to GiftProgressOver.
    if (!bar) return;
    bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at the left edge with a change rate in x alone makes the bar fill from left to
    // right.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(static_cast<float>(DailyMissionKeyPercent(m_iKeys)));
    bar->setPosition(bs.width / 2, 560);
    board->addChild(bar, 0, kKeyBarTag);
    m_pKeyBar = bar;
    const Size ks = bar->getContentSize();
    float keyX = 0;
    if (Sprite* key = Sprite::createWithFileOrFrame("DailyQuest_Key.png")) {
        // The key picture sits at the bar's left end, which is also where a claimed key's flight
        // ends.
        key->setPosition(0, ks.height / 2);
        key->setScale(0.9f);
        bar->addChild(key, 1);
        keyX = key->getPositionX();
    }
    if (Label* keys = Label::createWithBMFont("DailyQuest_TargetFont.fnt", Int(m_iKeys))) {
        keys->setPosition(keyX - 5, -25);
        bar->addChild(keys, 1, kKeyLabelTag);
        m_pKeyLabel = keys;
    }
}

void MissonDailyLayer::BuildBoxes() {
    Sprite* board = m_pBoard.get();
    ProgressTimer* bar = m_pKeyBar.get();
    if (!board || !bar) return;
    const float kx = bar->getPositionX();
    const float kw = bar->getContentSize().width;
    for (int j = 0; j < kDailyMissionBoxes; ++j) {
        ui::Button* box = ui::Button::create(kBoxPicture[j], kBoxPicture[j], kBoxPicture[j]);
        if (!box) continue;
        // The share is measured from the bar's left edge. With the bar at x 250 and 400 wide, the
        // edge is at 50 and the first box stands at 50 + 0.3 * 400 = 170.
        box->setPosition(Vec2(kx - kw / 2 + kBoxShare[j] * kw, 570));
        // The action tag carries the plain box index for GiftBoxCallback; the node tag is offset
        // by kBoxTag to stay apart from the board's other children.
        box->setActionTag(j);
        box->setTouchEnabled(true);
        box->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) GiftBoxCallback(sender);
        });
        board->addChild(box, 1, kBoxTag + j);
        m_pBoxes[static_cast<std::size_t>(j)] = box;
        box->setScale(0);
        // The boxes pop in one after another, at 0.42, 0.57 and 0.72 s.
        box->runAction(Sequence::create(DelayTime::create(0.27f + 0.15f * static_cast<float>(j + 1)),
                                        ScaleTo::create(0.2f, 1.15f), ScaleTo::create(0.1f, 0.9f),
                                        ScaleTo::create(0.1f, 1.0f)));
    }
    MarkReadyBoxes();
    // Boxes marked here were reached before this opening, so they don't count as newly ready.
    m_iNewReady = 0;
}

void MissonDailyLayer::BuildCloseAndCoins() {
    Sprite* board = m_pBoard.get();
    const Size bs = board->getContentSize();
    if (Menu* menu = Menu::create()) {
        menu->setPosition(0, 0);
        board->addChild(menu, 1, kCloseMenuTag);
        m_pCloseMenu = menu;
        if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                         [this](Ref* sender) { GuanbiCallback(sender); })) {
            close->setPosition(bs.width - 20, bs.height - 70);
            menu->addChild(close, 0, kCloseTag);
            m_pCloseItem = close;
        }
    }
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    Sprite* counter = Sprite::createWithFileOrFrame("Select_TotalCoins.png");
    if (!counter) return;
    const float x = static_cast<float>(m_iFitX / 2 + 70);
    counter->setPosition(x, m_fHeight + 50);
    counter->setScale(0.8f);
    // The counter hangs on the window, not on the board, so the board's growing and shrinking
    // doesn't drag it along.
    addChild(counter, 0, kCoinCounterTag);
    m_pCoinCounter = counter;
    if (Label* coins = Label::createWithBMFont("Select_Font_StarTotal.fnt", Int(m_iCoinNum))) {
        const Size cs = counter->getContentSize();
        coins->setPosition(cs.width / 2 + 20, cs.height / 2);
        coins->setScale(0.9f);
        counter->addChild(coins);
        m_pCoinLabel = coins;
    }
    // The inner cast drops the fraction, so the counter rests on a whole coordinate. It drops from
    // above the screen to 20 below this height and then settles back up.
    const float y = static_cast<float>(static_cast<int>(board->getPositionY() + bs.height / 2 + m_iFitY / 2));
    counter->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.18f, Vec2(x, y - 20)),
                                        MoveTo::create(0.08f, Vec2(x, y))));
}

void MissonDailyLayer::ResetTimeShow() {
    Sprite* board = m_pBoard.get();
    Sprite* plate = Sprite::createWithFileOrFrame("DailyTime_Board.png");
    if (!board || !plate) return;
    plate->setPosition(262, 497);
    board->addChild(plate, 1, kCountdownTag);
    const Size ps = plate->getContentSize();
    const float hx = ps.width / 2 - 14, hy = ps.height / 2;
    // Indexes 0, 2 and 4 are the hours, minutes and seconds that CheckTimeNum rewrites; 1 and 3
    // are the colons. The child tags are the index plus 1.
    const Vec2 at[5] = {{hx, hy}, {hx + 13, hy + 1}, {hx + 26, hy}, {hx + 38, hy + 1}, {hx + 51, hy}};
    const char* texts[5] = {"0", ":", "00", ":", "00"};
    for (int i = 0; i < 5; ++i) {
        if (Label* label = Label::createWithBMFont("SpecialOffer_BtnTimeFont_0.fnt", texts[i])) {
            label->setPosition(at[i]);
            plate->addChild(label, 2, i + 1);
            m_pTimers[static_cast<std::size_t>(i)] = label;
        }
    }
}

// Hours are shown without padding, minutes and seconds with two digits: 3 hours, 7 minutes and 9
// seconds read 3:07:09. A label that could not be made is skipped.
void MissonDailyLayer::CheckTimeNum(long long secondsLeft) {
    const DailyMissionCountdown c = DailyMissionCountdownOf(secondsLeft);
    if (Label* h = m_pTimers[0].get()) h->setString(Int(c.hours));
    if (Label* m = m_pTimers[2].get()) m->setString(TwoDigits(static_cast<unsigned>(c.minutes)));
    if (Label* s = m_pTimers[4].get()) s->setString(TwoDigits(static_cast<unsigned>(c.seconds)));
    if (Label* colon = m_pTimers[3].get()) colon->setScale(1.0f);
}

// Saved values the rows index by: a type outside the table gets a new mission, a kind other than
// 1 or 2 counts as 1.
void MissonDailyLayer::CheckSavedRecords() {
    const bool challengeOpen = GlobalData::instance()->GetChallengeLevel(0) >= 0;
    for (int i = 0; i < kDailyMissionCount; ++i) {
        auto& r = m_Records[static_cast<std::size_t>(i)];
        if (r[3] != DailyMissionKindOf(r[3])) SaveRecord(i, 3, DailyMissionKindOf(r[3]));
        // A record with a valid type keeps its mission and progress. Any other gets a new type, no
        // progress and kind 1 before DailyMissonDataCall, because the target is worked out from
        // the type and the kind.
        if (DailyMissionTypeValid(r[0])) continue;
        SaveRecord(i, 0, DrawRefreshedMission(challengeOpen, m_iLevel));
        SaveRecord(i, 1, 0);
        SaveRecord(i, 3, 1);
        DailyMissonDataCall(i);
    }
}

// Writes the working copy and the store together, so what the rows show and what is saved stay the
// same. There is no range check: callers pass a record of 0..4 and a field of 0..5.
void MissonDailyLayer::SaveRecord(int record, int field, int value) {
    m_Records[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)] = value;
    GlobalData::instance()->setDailyMissonType(record, field, value);
}

// ---------------------------------------------------------------- the rules

void MissonDailyLayer::CheckTimeGo(float) {
    const long long now = Clock::instance().now();
    // A new cycle waits for what is in flight: the key, the bar or a box of the old one.
    if (DailyMissionCycleOver(now, m_iStart) && !IsBusy() && !m_bRefreshCharged && !m_bClosing) {
        NewCycle();
        return;
    }
    // While an ended cycle is held back, this keeps showing the old cycle's countdown, and the
    // next tick a second later tries again.
    CheckTimeNum(DailyMissionSecondsLeft(now, m_iStart));
}

void MissonDailyLayer::NewCycle() {
    GlobalData* data = GlobalData::instance();
    const long long now = Clock::instance().now();
    m_iStart = static_cast<int>(now);
    m_iKeys = 0;
    data->setMissonGiftData(0, m_iStart);
    if (Label* keys = m_pKeyLabel.get()) keys->setString(Int(0));
    // The counters are cleared before DrawMissions, which rebuilds the rows from them; a leftover
    // count would let a new mission start partly done.
    for (int counter = 0; counter < kMissionQuestCount; ++counter) data->setDailyLevelQuest(counter, 0);
    data->setMissonGiftData(1, 0);
    // The ready marks go along with the keys. MarkReadyBoxes skips a box that still has one, so a
    // mark left behind would pass for one of the new cycle.
    for (auto& box : m_pBoxes)
        if (Node* b = box.get()) b->removeChildByTag(kReadyMarkTag);
    // This step carries no kBarStepTag, so unlike a key's step it does not make the window busy.
    if (ProgressTimer* bar = m_pKeyBar.get()) bar->runAction(ProgressTo::create(0.2f, 0));
    DrawMissions();
    CheckTimeNum(DailyMissionSecondsLeft(now, m_iStart));
}

void MissonDailyLayer::DrawMissions() {
    const DailyMissionDraw draw =
        DrawDailyMissions(GlobalData::instance()->GetChallengeLevel(0) >= 0, m_iLevel);
    // Type, progress and kind of all five records are stored first; targets and rows follow in the
    // second loop.
    for (int i = 0; i < kDailyMissionCount; ++i) {
        SaveRecord(i, 0, draw.types[static_cast<std::size_t>(i)]);
        SaveRecord(i, 1, 0);
        SaveRecord(i, 3, 1);
    }
    // The refresh count must be in place before the rows are built, because BuildRow adds refresh
    // buttons only while it is above 0.
    SaveRecord(0, 5, kDailyMissionRefreshes);
    for (int i = 0; i < kDailyMissionCount; ++i) DailyMissonDataCall(i);
}

// Completes a record that has just been given its type and kind: works out the target, clears the
// claim, then redraws the row. The claim has to be cleared before the redraw, or the row would
// come back with its stamp and no buttons. An index outside 0..4 is ignored.
void MissonDailyLayer::DailyMissonDataCall(int record) {
    if (record < 0 || record >= kDailyMissionCount) return;
    auto& r = m_Records[static_cast<std::size_t>(record)];
    r[2] = DailyMissionTarget(r[0], r[3], m_iLevel, r[2]);
    for (int f = 0; f <= 3; ++f) SaveRecord(record, f, r[static_cast<std::size_t>(f)]);
    SaveRecord(record, 4, 0);
    DailyMissonDataFresh(record);
    // A refresh board still open was offered for an old mission, so it goes too. When none is
    // open, or its refresh is already paid, this does nothing.
    CloseRefreshBoard();
}

// Brings one record's progress up to date, redraws its row and returns the percentage reached. The
// saved progress is always derived again from the counter and the target, so calling it repeatedly
// does no harm.
int MissonDailyLayer::DailyMissonDataFresh(int record) {
    if (record < 0 || record >= kDailyMissionCount) return 0;
    auto& r = m_Records[static_cast<std::size_t>(record)];
    // A mission to reach a level has no counter of its own; it is measured by the current level.
    const int value =
        r[0] == MissionQuestReachLv ? m_iLevel : GlobalData::instance()->getDailyLevelQuest(r[0]);
    SaveRecord(record, 1, DailyMissionProgress(value, r[2]));
    const int percent = DailyMissionPercent(r[1], r[2]);
    BuildRow(record, percent);
    return percent;
}

// Rebuilds one row from its record and can be called at any time, since each part is removed by
// tag before it is added again. On the board, row i owns the tags 10 * i to 10 * i + 4: glow,
// picture, text, empty bar and filled bar, so row 2 uses 20 to 24. The buttons hang on the row
// layer, with the claim at tag i + 1.
void MissonDailyLayer::BuildRow(int i, int percent) {
    Sprite* board = m_pBoard.get();
    Layer* rows = m_pRowLayer.get();
    if (!board || !rows) return;
    const auto& r = m_Records[static_cast<std::size_t>(i)];
    const float x = kRowX, y = kRowY[i];
    const bool claimed = r[4] == 1;
    const bool complete = percent >= 100;
    board->removeChildByTag(10 * i);
    // The glow marks a mission that is finished and still unclaimed; in other states the old one
    // is just removed.
    if (complete && !claimed) {
        if (Sprite* glow = Sprite::createWithFileOrFrame("DailyQuest_Progress_QuestBg_1.png")) {
            glow->setPosition(220, y);
            board->addChild(glow, 0, 10 * i);
        }
    }
    for (int t = 1; t <= 4; ++t) board->removeChildByTag(10 * i + t);
    const DailyMissionTypeRow& type = DailyMissionTypeOf(r[0]);
    if (Sprite* picture = Sprite::createWithFileOrFrame(type.picture)) {
        picture->setPosition(70, y);
        board->addChild(picture, 1, 10 * i + 1);
    }
    if (Sprite* text = Sprite::createWithFileOrFrame(type.textPicture)) {
        text->setPosition(210, y + 20);
        board->addChild(text, 1, 10 * i + 2);
        if (Label* target = Label::createWithBMFont("DailyQuest_TargetFont.fnt", Int(r[2]))) {
            const Size ts = text->getContentSize();
            // The type's table row says how far the number moves from the middle of its text
            // picture.
            target->setPosition(ts.width / 2 + static_cast<float>(type.labelShift), ts.height / 2 + 3);
            text->addChild(target);
        }
    }
    if (Sprite* empty = Sprite::createWithFileOrFrame("DailyQuest_Progress_Empty.png")) {
        empty->setPosition(207, y - 15);
        board->addChild(empty, 1, 10 * i + 3);
    }
    Sprite* full = Sprite::createWithFileOrFrame("DailyQuest_Progress_Full.png");
    if (ProgressTimer* bar = full ? ProgressTimer::create(full) : nullptr) {
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(static_cast<float>(std::min(percent, 100)));
        bar->setPosition(207, y - 15);
        board->addChild(bar, 1, 10 * i + 4);
        const Size bs = bar->getContentSize();
        const int progress = r[1];
        // The two numbers move apart as they gain digits, so they don't run into each other. For 7
        // of 20 the progress sits 5 left of the middle and the "/20" sits 15 right of it.
        const float px = bs.width / 2 - (progress < 10 ? 5.0f : progress < 100 ? 13.0f : 15.0f);
        const float tx = bs.width / 2 + (r[2] < 10 ? 10.0f : r[2] < 100 ? 15.0f : 20.0f);
        if (Label* done = Label::createWithBMFont("DailyQuest_ProgressFont.fnt", Int(progress))) {
            done->setPosition(px, bs.height / 2 + 1);
            done->setScale(1.05f);
            bar->addChild(done);
        }
        if (Label* target = Label::createWithBMFont("DailyQuest_ProgressFont.fnt", "/" + Int(r[2]))) {
            target->setPosition(tx, bs.height / 2 + 1);
            target->setScale(1.05f);
            bar->addChild(target);
        }
    }
    rows->removeChildByTag(i + 1);
    rows->removeChildByTag(kRefreshButtonTag + i);
    // A claimed row ends here: the stamp takes the place of both buttons, which were removed just
    // above.
    if (claimed) {
        board->removeChildByTag(kStampTag + i);
        if (Sprite* stamp = Sprite::createWithFileOrFrame("DailyQuest_Claimed.png")) {
            stamp->setPosition(x + 5, y);
            board->addChild(stamp, 1, kStampTag + i);
        }
        return;
    }
    board->removeChildByTag(kStampTag + i);
    const bool kind2 = r[3] == 2;
    const char* normal = kind2 ? "DailyQuest_Claim_1.png" : "DailyQuest_Claim_0.png";
    const char* disabled = kind2 ? "DailyQuest_Claim_11.png" : "DailyQuest_Claim_00.png";
    if (ui::Button* claim = ui::Button::create(normal, normal, disabled)) {
        claim->setPosition(Vec2(x, y));
        claim->setTouchEnabled(true);
        rows->addChild(claim, 0, i + 1);
        // Only a finished mission's button gets a listener; the others are disabled and show the
        // second picture of their kind.
        if (complete) {
            claim->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
                if (type == ui::Widget::TouchEventType::ENDED) ClaimRewardButtonCall(sender);
            });
            // One tip at a time: when the window opens, the rows are built from the top, so the
            // topmost finished mission gets it.
            if (!m_pTip) ShowClaimTip(Vec2(x, y + 25));
        } else {
            claim->setEnabled(false);
            claim->setBright(false);
        }
    }
    // The count is shared by all rows, which is why each row asks record 0 and not its own.
    if (m_Records[0][5] > 0) {
        if (ui::Button* refresh =
                ui::Button::create("DailyQuest_Refresh_Btn_0.png", "DailyQuest_Refresh_Btn_1.png",
                                   "DailyQuest_Refresh_Btn_0.png")) {
            refresh->setTouchEnabled(true);
            refresh->setPosition(Vec2(x + 35, y + 25));
            // The record plus 1 travels with the button; RefreshBoxCallback stores it and
            // CoinDeleteRemoveCall takes the 1 off again.
            refresh->setActionTag(i + 1);
            refresh->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
                if (type == ui::Widget::TouchEventType::ENDED) RefreshBoxCallback(sender);
            });
            rows->addChild(refresh, 1, kRefreshButtonTag + i);
            // For a finished mission the button exists but is scaled to nothing, so only the claim
            // is on offer.
            if (complete) refresh->setScale(0);
        }
    }
}

void MissonDailyLayer::ShowClaimTip(const Vec2& at) {
    Sprite* board = m_pBoard.get();
    Sprite* tip = Sprite::createWithFileOrFrame("DailyQuest_Claim_Tip.png");
    if (!board || !tip) return;
    // Anchored at its bottom middle, the tip grows upwards from the given point and stays clear of
    // the button below.
    tip->setAnchorPoint(Vec2(0.5f, 0));
    tip->setPosition(at);
    tip->setScale(0);
    board->addChild(tip, 2, kTipTag);
    tip->runAction(
        Sequence::create(DelayTime::create(1.4f), ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.1f, 0.9f)));
    m_pTip = tip;
}

void MissonDailyLayer::PopTip() {
    PopAndRemove(m_pTip.get());
    // The reference is dropped at once, while the old tip is still shrinking, so that ShowClaimTip
    // may put up the next one.
    m_pTip = nullptr;
}

// ---------------------------------------------------------------- claims, keys and boxes

bool MissonDailyLayer::KeyInFlight() const {
    Sprite* board = m_pBoard.get();
    if (!board) return false;
    // A flying key is tagged kKeyTag plus its kind. The kind is brought to 1 or 2 before the
    // flight, so this range covers both.
    for (int tag = kKeyTag; tag <= kKeyTag + 4; ++tag)
        if (board->getChildByTag(tag)) return true;
    return false;
}

bool MissonDailyLayer::BarStepping() const {
    ProgressTimer* bar = m_pKeyBar.get();
    // The step is the tagged sequence KeyRemoveItself puts on the bar, which ends by calling
    // GiftProgressOver.
    return bar && bar->getActionByTag(kBarStepTag) != nullptr;
}

bool MissonDailyLayer::IsBusy() const {
    // These are the stages a claim passes through in turn. Keys, bar and box queue are changed
    // along the way, so a second claim or a new cycle in the middle would work on half-finished
    // values.
    return KeyInFlight() || BarStepping() || BoxShowing();
}

void MissonDailyLayer::ClaimRewardButtonCall(Ref* sender) {
    PopTip();
    if (m_bClosing || IsBusy()) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    Sprite* board = m_pBoard.get();
    if (!button || !board) return;
    // BuildRow tags the claim button with its record plus 1.
    const int i = button->getTag() - 1;
    if (i < 0 || i >= kDailyMissionCount) return;
    auto& r = m_Records[static_cast<std::size_t>(i)];
    // One claim a mission: the button's scale-out leaves it touchable for a frame.
    if (r[4] == 1 || DailyMissionPercent(r[1], r[2]) < 100) return;
    GlobalData* data = GlobalData::instance();
    const int type = r[0];
    const int kind = DailyMissionKindOf(r[3]);
    data->SetBillCountResult(0, type);
    PelmoraJava::UmengBuyCount(kUmengMission, type);
    // The claim is stored before any animation starts, so a second tap on the same button finds
    // the mission taken and stops at the check above.
    SaveRecord(i, 4, 1);

    const Vec2 p = button->getPosition();
    button->setScale(0);
    button->setTouchEnabled(false);
    if (Node* glow = board->getChildByTag(10 * i)) {
        // The glow loses its tag so that it can fade in peace: a rebuilt row removes by tag and
        // would otherwise cut it off.
        glow->setTag(Node::INVALID_TAG);
        glow->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
    }
    // A claimed mission can't be exchanged any more, so its refresh button goes at once.
    if (Node* refresh = RowButton(kRefreshButtonTag + i)) refresh->removeFromParent();
    board->removeChildByTag(kStampTag + i);
    if (Sprite* stamp = Sprite::createWithFileOrFrame("DailyQuest_Claimed.png")) {
        stamp->setPosition(p.x + 5, p.y + 5);
        stamp->setScale(0.7f);
        board->addChild(stamp, 1, kStampTag + i);
        stamp->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.3f),
                                          ScaleTo::create(0.15f, 1.0f)));
    }

    ArmatureDataManager::instance().addArmatureFileInfo("Export/DailyQuestEnergyAnimation0.png",
                                                        "Export/DailyQuestEnergyAnimation0.plist",
                                                        "Export/DailyQuestEnergyAnimation.ExportJson");
    Node* key = Armature::create("DailyQuestEnergyAnimation");
    if (!key) {
        // Without its picture the key still arrives, at once.
        key = Node::create();
        if (!key) return;
    }
    key->setPosition(p);
    // From here until KeyRemoveItself takes the node away, KeyInFlight finds it by this tag and
    // the window counts as busy.
    board->addChild(key, 2, kKeyTag + kind);
    if (auto* armature = dynamic_cast<Armature*>(key)) armature->getAnimation()->playWithIndex(0);
    ProgressTimer* bar = m_pKeyBar.get();
    // Without a bar the key heads for the middle of the board, at the height the bar would have.
    const float kx = bar ? bar->getPositionX() : board->getContentSize().width / 2;
    const float ky = bar ? bar->getPositionY() : 560;
    const float kw = bar ? bar->getContentSize().width : 0;
    // The key first backs off for 0.4 s to 40 left and 50 below the button, doubling in size, then
    // curves for 1 s to the bar's left end. From (350, 440) with the bar at height 560, it turns
    // at (310, 390), and the second control point lies at (310, 482.5), halfway in height to the
    // end at 575.
    BezierConfig path;
    path.controlPoint_1 = Vec2(p.x - 40, p.y - 50);
    path.controlPoint_2 = Vec2(p.x - 40, (ky + 15 + p.y - 50) / 2);
    path.endPosition = Vec2(kx - kw / 2, ky + 15);
    key->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.4f, Vec2(p.x - 40, p.y - 50)), ScaleTo::create(0.4f, 2.0f)),
        Spawn::create(EaseOut::create(BezierTo::create(1.0f, path), 1.0f), ScaleTo::create(1.0f, 1.0f)),
        CallFuncN::create([this, kind, type](Node* node) {
            GlobalData::instance()->SetBillCountResult(0, type);
            KeyRemoveItself(node, kind);
        })));
}

Node* MissonDailyLayer::RowButton(int tag) const {
    Layer* rows = m_pRowLayer.get();
    return rows ? rows->getChildByTag(tag) : nullptr;
}

// The key has landed: counts it, stores the new total and lets the bar catch up. Removing the key
// ends KeyInFlight, but the bar step starts within the same call, so IsBusy has no gap between the
// two.
void MissonDailyLayer::KeyRemoveItself(Node* key, int kind) {
    if (key) key->removeFromParent();
    // With the keys already at the maximum the claim ends here: nothing is added and no box opens.
    if (m_iKeys >= kDailyMissionKeyMax) return;
    GlobalData* data = GlobalData::instance();
    // The old count travels on to GiftProgressOver, which needs both ends of the step to tell
    // which boxes it passed.
    const int before = m_iKeys;
    data->SetBillCountResult(1, DailyMissionKeyPercent(before));
    m_iKeys = DailyMissionKeysAfterClaim(before, kind);
    data->SendLevelCountResult(LevelReportMission);
    data->setMissonGiftData(1, m_iKeys);
    ProgressTimer* bar = m_pKeyBar.get();
    // With no bar to wait for, the boxes are handled straight away.
    if (!bar) {
        GiftProgressOver(before);
        return;
    }
    // The boxes come last in the sequence, so none opens before the bar has visibly reached it.
    Action* step =
        Sequence::create(ProgressTo::create(0.3f, static_cast<float>(DailyMissionKeyPercent(m_iKeys))),
                         CallFunc::create([this, before] { GiftProgressOver(before); }));
    step->setTag(kBarStepTag);
    bar->runAction(step);
}

// Puts the ready animation on every box the current keys have reached and counts the ones newly
// marked. A box that already has its mark is passed over, so repeated calls don't stack marks.
void MissonDailyLayer::MarkReadyBoxes() {
    m_iNewReady = 0;
    if (m_iKeys <= 0) return;
    const int reached = DailyMissionBoxesReached(m_iKeys);
    for (int j = 0; j < reached; ++j) {
        Node* box = m_pBoxes[static_cast<std::size_t>(j)].get();
        if (!box || box->getChildByTag(kReadyMarkTag)) continue;
        if (Armature* mark = Armature::create("Food_Ready")) {
            const Size s = box->getContentSize();
            mark->setPosition(s.width / 2, s.height / 2 - 20);
            mark->setScale(0.4f);
            box->addChild(mark, 1, kReadyMarkTag);
            mark->getAnimation()->playWithIndex(1);
        }
        ++m_iNewReady;
    }
}

void MissonDailyLayer::GiftProgressOver(int before) {
    if (Label* keys = m_pKeyLabel.get()) {
        keys->setString(Int(m_iKeys));
        keys->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f)));
    }
    MarkReadyBoxes();
    // The queue holds only boxes passed by this step; those reached earlier were opened by their
    // own step and are not opened again.
    m_BoxQueue = DailyMissionBoxesOpened(before, m_iKeys);
    if (!m_BoxQueue.empty()) GiftGetRewardCall(0);
}

void MissonDailyLayer::GiftGetRewardCall(float) {
    // Nothing is taken off the queue while a box is still up, so two boxes are never open over
    // each other.
    if (m_BoxQueue.empty() || m_bBoxShowing) return;
    const int box = m_BoxQueue.front();
    m_BoxQueue.erase(m_BoxQueue.begin());
    GiftOpenRewards(box);
}

void MissonDailyLayer::GiftOpenRewards(int box) {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    m_bBoxShowing = true;
    // Names the box that still has to be paid; ClaimRewardCallback sets it to -1 as it pays.
    m_iOpenBox = box;
    const Size bs = board->getContentSize();
    if (Sprite* dim = Sprite::createWithSpriteFrameName("QV_Win_Black.png")) {
        dim->setPosition(230, 260);
        dim->setOpacity(220);
        board->addChild(dim, 2, kDimTag);
        // The dim takes the touches for everything below it. The claim menu is added later at the
        // same depth and the box animation one higher, so both stay above it.
        SwallowTouches(dim);
    }
    if (Armature* open = Armature::create("DailyQuest_Box_Open")) {
        open->setPosition(bs.width / 2, bs.height / 2 + static_cast<float>(m_iFitY / 2) + 20);
        board->addChild(open, 3, kBoxAnimationTag);
        // The animations come in pairs, opening and then claimed: box 1 opens with number 2 and
        // plays number 3 after its claim.
        open->getAnimation()->playWithIndex(2 * box);
    }
    if (Menu* menu = Menu::create()) {
        menu->setPosition(0, 0);
        board->addChild(menu, 2, kBoxClaimMenuTag);
        if (MenuItemImage* claim =
                MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                      [this](Ref* sender) { ClaimRewardCallback(sender); })) {
            claim->setPosition(bs.width / 2, bs.height / 4);
            claim->setScale(0);
            // The claim button stays at scale 0 for 1.3 s while the box opens, then grows in.
            // PlainWayOut waits for its full size.
            claim->runAction(Sequence::create(DelayTime::create(1.3f), ScaleTo::create(0.3f, 1.0f)));
            menu->addChild(claim, 0, kBoxClaimTag);
            m_pBoxClaim = claim;
        }
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/DailyReward_OpenGift.mp3");
}

void MissonDailyLayer::ClaimRewardCallback(Ref*) {
    // A box pays once: the claim button stays touchable while it scales away.
    const int box = m_iOpenBox;
    if (box < 0) return;
    m_iOpenBox = -1;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    if (Node* claim = m_pBoxClaim.get()) claim->runAction(ScaleTo::create(0.2f, 0));
    Sprite* board = m_pBoard.get();
    if (board) {
        if (auto* open = dynamic_cast<Armature*>(board->getChildByTag(kBoxAnimationTag)))
            open->getAnimation()->playWithIndex(2 * box + 1);
    }
    GlobalData* data = GlobalData::instance();
    switch (box) {
        case 0:
            // setTotalCoin takes a change, not a new total: the refresh passes its price as a
            // negative number.
            data->setTotalCoin(kBoxCoins0);
            SetCoinNewNum();
            break;
        case 1:
            LifeUnlimitUpdate(kBoxLifeSeconds);
            break;
        default: {
            const int kinds = DailyMissionMaterialKinds(m_iLevel);
            // Five separate draws of two pieces each, ten in all; the same material may come up
            // more than once. The number of kinds must be at least 1, as it is the divisor.
            for (int n = 0; n < kBoxMaterials; ++n)
                data->setMaterialChange(std::rand() % kinds, kBoxMaterialEach);
            data->setTotalCoin(kBoxCoins2);
            SetCoinNewNum();
            break;
        }
    }
    m_iNewReady = 0;
    // The delay of 0.7 s is longer than the 0.5 s fade below, whose end clears m_bBoxShowing. If
    // the next box were called before that, GiftGetRewardCall would return without opening it and
    // nothing would call again.
    if (!m_BoxQueue.empty())
        scheduleOnce([this](float dt) { GiftGetRewardCall(dt); }, kNextBoxDelay, "GiftGetRewardCall");
    Node* dim = board ? board->getChildByTag(kDimTag) : nullptr;
    // Without a dim there is no fade to wait for, but the cleanup still has to run, or the window
    // would stay busy and could not be closed.
    if (!dim) {
        ToolLayerRemoveIt();
        return;
    }
    dim->runAction(
        Sequence::create(FadeOut::create(0.5f), CallFunc::create([this] { ToolLayerRemoveIt(); })));
}

// Clears away a paid box: the animation shrinks, the claim menu goes at once and the dim leaves
// last. It also ends the showing state, on both ways out, which lets the next queued box open.
void MissonDailyLayer::ToolLayerRemoveIt() {
    Sprite* board = m_pBoard.get();
    if (board) {
        if (Node* open = board->getChildByTag(kBoxAnimationTag)) {
            // The tag is freed because the next box may add its own animation under it while this
            // one is still shrinking.
            open->setTag(Node::INVALID_TAG);
            open->runAction(Sequence::create(ScaleTo::create(0.2f, 0), RemoveSelf::create()));
        }
        board->removeChildByTag(kBoxClaimMenuTag);
    }
    m_pBoxClaim = nullptr;
    Node* dim = board ? board->getChildByTag(kDimTag) : nullptr;
    if (!dim) {
        m_bBoxShowing = false;
        return;
    }
    // The next box of the step may open over it; till the dim is gone it still takes the
    // touches, so the close waits for it too.
    m_bBoxShowing = false;
    ++m_iFadingDims;
    // Likewise freed for the next box, whose claim looks up its dim by this tag and must not find
    // the old one.
    dim->setTag(Node::INVALID_TAG);
    dim->runAction(Sequence::create(FadeTo::create(0.3f, 100), CallFuncN::create([this](Node* node) {
                                        node->removeFromParent();
                                        --m_iFadingDims;
                                    })));
}

// Lives of -1 mean unlimited. A new window, with its start and length, is recorded only when none
// is running (length 0); a running one keeps its own start and length, and the map display is then
// not called.
void MissonDailyLayer::LifeUnlimitUpdate(unsigned int seconds) {
    GlobalData* data = GlobalData::instance();
    data->setLifeNum(-1);
    if (data->getLifeLimitTime() == 0) {
        data->setLifeInfiniteRecord(static_cast<unsigned int>(Clock::instance().now()));
        data->setLifeLimitTime(seconds);
        if (MapDisplayCalls* display = m_Display.get()) display->UpdateLifeNum(-1);
    }
}

// Tapping a box only shows a tip with its contents; it opens by itself when the keys reach it. Box
// index 0 uses picture 1, and so on.
void MissonDailyLayer::GiftBoxCallback(Ref* sender) {
    auto* box = dynamic_cast<ui::Widget*>(sender);
    Sprite* board = m_pBoard.get();
    if (!box || !board) return;
    const int j = box->getActionTag();
    if (j < 0 || j >= kDailyMissionBoxes) return;
    // The old tip is removed at once instead of popping, as the new one takes its place straight
    // away.
    if (Node* old = m_pTip.get()) old->removeFromParent();
    Sprite* tip = Sprite::createWithFileOrFrame(formatName64("DailyQuest_BigReward_%d.png", j + 1));
    if (!tip) return;
    tip->setAnchorPoint(Vec2(0.5f, 0));
    tip->setPosition(box->getPositionX(), box->getPositionY() + 18);
    tip->setScale(0);
    board->addChild(tip, 2, kTipTag);
    tip->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f)));
    m_pTip = tip;
}

// ---------------------------------------------------------------- refreshes

void MissonDailyLayer::RefreshBoxCallback(Ref* sender) {
    PopTip();
    auto* button = dynamic_cast<ui::Widget*>(sender);
    Sprite* board = m_pBoard.get();
    // One refresh board at a time, and only while refreshes are left. It also waits for claims in
    // progress, since a refresh replaces the record a claim is working on.
    if (!button || !board || m_bClosing || IsBusy() || m_pRefreshBoard || m_Records[0][5] <= 0) return;
    // Remembered here because both ways of paying finish later, when the button that was pressed
    // is no longer at hand.
    m_iRefreshRecord = button->getActionTag();
    m_bRefreshCharged = false;
    Sprite* panel = Sprite::createWithFileOrFrame("DailyQuest_Refresh_Board.png");
    if (!panel) return;
    const Size bs = board->getContentSize();
    panel->setPosition(bs.width / 2, bs.height / 2 + 20);
    board->addChild(panel, 2, kRefreshBoardTag);
    m_pRefreshBoard = panel;
    panel->setScale(0.7f);
    panel->runAction(Sequence::create(ScaleTo::create(0.17f, 1.12f), ScaleTo::create(0.12f, 1.0f)));
    // While the panel is up, the rows and the close button beneath it can't be pressed.
    SwallowTouches(panel);
    const Size rs = panel->getContentSize();
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kRefreshMenuTag);
    if (MenuItemImage* video =
            MenuItemImage::create("Booster_Tip_FreeBtn_0.png", "Booster_Tip_FreeBtn_1.png",
                                  "Booster_Tip_FreeBtn_Gray.png", [this](Ref* s) { FreshVideoCall(s); })) {
        video->setPosition(rs.width * 3 / 4 - 15, 55);
        video->setScale(0.8f);
        // Asked once, as the board opens: without a video ready the button is gray and only the
        // coins are left.
        video->setEnabled(QueryVideoAdStatus() == 1);
        menu->addChild(video, 0, kRefreshVideoTag);
    }
    if (MenuItemImage* coins = MenuItemImage::create("BoosterButton400_0.png", "BoosterButton400_1.png",
                                                     [this](Ref* s) { CoinDeleteOrderCall(s); })) {
        coins->setPosition(rs.width / 4 + 20, 55);
        coins->setScale(0.8f);
        menu->addChild(coins, 0, kRefreshCoinTag);
    }
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* s) { RreshOverItself(s); })) {
        close->setPosition(rs.width - 20, rs.height - 20);
        menu->addChild(close, 0, kRefreshCloseTag);
    }
}

void MissonDailyLayer::CoinDeleteOrderCall(Ref*) {
    Click();
    if (!m_pRefreshBoard || m_bRefreshCharged || m_bClosing) return;
    // With too few coins the shop opens instead and nothing is charged. The refresh board stays up
    // underneath, so the player can press again after buying.
    if (m_iCoinNum < kRefreshPrice) {
        if (getChildByTag(kCoinShopTag)) return;
        GlobalData::instance()->setWindowType(WindowTypeMissonDaily);
        if (ShopLayerTable* shop = ShopLayerTable::create(OpenerLink<CoinShopCalls>(this))) {
            shop->setPosition(0, 0);
            addChild(shop, 2, kCoinShopTag);
        }
        return;
    }
    m_iCoinNum -= kRefreshPrice;
    // The second number tells the two ways apart: 1 for a refresh paid in coins, 2 for one paid
    // with a video.
    PelmoraJava::UmengBuyCount(kUmengRefresh, 1);
    GlobalData::instance()->setTotalCoin(-kRefreshPrice);
    // Reads the stored total back, so the price must have been stored before this call; otherwise
    // the old amount would return to the label.
    SetCoinNewNum();
    ChargeRefresh();
}

void MissonDailyLayer::FreshVideoCall(Ref*) {
    Click();
    if (!m_pRefreshBoard || m_bRefreshCharged || m_bClosing) return;
    // Nothing is refreshed yet; that waits until VideoRewarded is called.
    StartRewardedVideo(this, this, VideoButton::DailyMissions);
}

void MissonDailyLayer::VideoRewarded(VideoButton) {
    // The video count was raised by the poll; the refresh needs its board still open.
    PelmoraJava::UmengBuyCount(kUmengRefresh, 2);
    if (!m_pRefreshBoard || m_bRefreshCharged || m_bClosing) return;
    ChargeRefresh();
}

// The refresh is paid: its board goes and gives its record a new mission, once.
void MissonDailyLayer::ChargeRefresh() {
    Node* panel = m_pRefreshBoard.get();
    if (!panel) return;
    // Set before the panel starts to shrink. Until CoinDeleteRemoveCall clears it, it blocks a
    // second payment, the panel's close button, the window's close and a new cycle.
    m_bRefreshCharged = true;
    panel->runAction(Sequence::create(ScaleTo::create(0.17f, 0.7f),
                                      CallFuncN::create([this](Node* node) { CoinDeleteRemoveCall(node); })));
}

void MissonDailyLayer::CoinDeleteRemoveCall(Node* panel) {
    // The record is the one whose refresh was opened (the board keeps its tag: record + 20
    // would be a row's tag on the same board).
    const int record = m_iRefreshRecord - 1;
    if (panel) panel->removeFromParent();
    m_pRefreshBoard = nullptr;
    // Cleared before the record is checked, so the window can't be left locked.
    m_bRefreshCharged = false;
    if (record < 0 || record >= kDailyMissionCount) return;
    SaveRecord(record, 0, DrawRefreshedMission(GlobalData::instance()->GetChallengeLevel(0) >= 0, m_iLevel));
    SaveRecord(record, 1, 0);
    SaveRecord(record, 3, 1);
    SaveRecord(record, 4, 0);
    // Taken off before the row is rebuilt: when the last refresh is used, the count is 0 by the
    // time BuildRow looks and the row gets no button. The other rows lose theirs just below.
    if (m_Records[0][5] > 0) SaveRecord(0, 5, m_Records[0][5] - 1);
    DailyMissonDataCall(record);
    if (m_Records[0][5] <= 0) RemoveRefreshButtons();
}

void MissonDailyLayer::RemoveRefreshButtons() {
    if (Layer* rows = m_pRowLayer.get())
        for (int i = 0; i < kDailyMissionCount; ++i) rows->removeChildByTag(kRefreshButtonTag + i);
}

void MissonDailyLayer::RreshOverItself(Ref*) {
    // Once paid, the refresh can't be cancelled; the panel is already on its way out.
    if (m_bRefreshCharged) return;
    CloseRefreshBoard();
}

// Puts the panel away without a refresh: the record and the refresh count stay as they are. A paid
// panel is left alone, because it leaves through CoinDeleteRemoveCall.
void MissonDailyLayer::CloseRefreshBoard() {
    Node* panel = m_pRefreshBoard.get();
    if (!panel || m_bRefreshCharged) return;
    // Dropped before the animation, so another row's refresh can be opened while this panel is
    // still shrinking.
    m_pRefreshBoard = nullptr;
    panel->setTag(Node::INVALID_TAG);
    panel->runAction(
        Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f), RemoveSelf::create()));
}

// ---------------------------------------------------------------- coins and closing

void MissonDailyLayer::SetCoinNewNum() {
    // Takes the total from the store instead of adding up changes, so it is right after a box, a
    // refresh or a purchase alike, and passes the news on to the map display.
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (Label* coins = m_pCoinLabel.get()) coins->setString(Int(m_iCoinNum));
    if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
}

void MissonDailyLayer::GuanbiCallback(Ref*) {
    // The close waits for what is in flight, and runs once.
    if (m_bClosing || IsBusy() || m_bRefreshCharged) return;
    m_bClosing = true;
    Click();
    // Stops the countdown, so no tick comes in while the window is leaving.
    unschedule("CheckTimeGo");
    PopTip();
    if (Sprite* counter = m_pCoinCounter.get()) {
        // The counter may still be dropping in; without the stop, both moves would pull on it.
        counter->stopAllActions();
        counter->runAction(MoveTo::create(0.18f, Vec2(static_cast<float>(m_iFitX / 2 + 70), m_fHeight + 50)));
    }
    if (MapDisplayCalls* display = m_Display.get()) display->SetCheckMenuNum();
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.2f, 50));
    Sprite* board = m_pBoard.get();
    // With no board there is no shrinking to wait for, so the window leaves directly.
    if (!board) {
        RemoveitselfCallBack();
        return;
    }
    // Ends a running opening pop, which would otherwise fight the closing one over the scale. The
    // callback at the end of the sequence then takes the window off.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                      CallFunc::create([this] { RemoveitselfCallBack(); })));
}

void MissonDailyLayer::RemoveitselfCallBack() {
    // Off the display first: the next pop-up of the day takes the same tag.
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        // What follows depends on how the window was opened: as a daily pop-up it leads on to the
        // next offer, from the map it brings the map's buttons back. Without a display neither
        // happens.
        if (display && m_iWindowType == WindowTypeDailyPopup)
            display->GoToTinyValuePack(1);
        else if (display && m_iWindowType == WindowTypeMap)
            display->ButtonShowMove();
        // On average one close in five shows an interstitial, whichever way the window was opened.
        if (std::rand() % 5 == 0) ShowGoogleInterstitial();
    });
}

// ---------------------------------------------------------------- the bot's way

Node* MissonDailyLayer::PlainWayOut() {
    // Names the one button to press next, or null while something moves or the coin shop is up.
    // The order matters: an open box first, then the refresh board, then finished missions, and
    // the close only when nothing else is left.
    if (m_bClosing || getChildByTag(kCoinShopTag)) return nullptr;
    Sprite* board = m_pBoard.get();
    if (!board || board->getNumberOfRunningActions() > 0) return nullptr;
    if (BoxShowing()) {
        Node* claim = m_pBoxClaim.get();
        // The button must be unpaid, fully grown and at rest, as it starts at scale 0 and shrinks
        // again after the claim.
        if (m_iOpenBox >= 0 && claim && claim->getScale() >= 1.0f && claim->getNumberOfRunningActions() == 0)
            return claim;
        return nullptr;
    }
    if (KeyInFlight() || BarStepping() || m_bRefreshCharged) return nullptr;
    if (Node* panel = m_pRefreshBoard.get()) {
        if (panel->getNumberOfRunningActions() > 0) return nullptr;
        Node* menu = panel->getChildByTag(kRefreshMenuTag);
        // The way out of the refresh board is its close button, which spends neither coins nor a
        // video.
        return menu ? menu->getChildByTag(kRefreshCloseTag) : nullptr;
    }
    for (int i = 0; i < kDailyMissionCount; ++i) {
        const auto& r = m_Records[static_cast<std::size_t>(i)];
        if (r[4] == 1 || DailyMissionPercent(r[1], r[2]) < 100) continue;
        // A button at scale 0 has just been used, so the search goes on to the next row.
        if (Node* claim = RowButton(i + 1); claim && claim->getScale() > 0) return claim;
    }
    return m_pCloseItem.get();
}
