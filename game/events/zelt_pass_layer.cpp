/*
 * Shows the season's reward levels: a strip with the countdown, the points bar and the activate
 * button, above a scrolling list. The saved points, shown level and activation are read once in
 * init, and the strip and list are built from them. If the points have moved on, ScrolltoNextTag
 * plays the climb to the reached level and ScrolltoNextTag2 then saves it. A one-second timer runs
 * the countdown and closes the board when the season is over. Every close here goes through
 * GuanbiCallback, which sets m_bClosing first and tells the opener last.
 */
#include "game/events/zelt_pass_layer.h"

#include <algorithm>
#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/services/clock.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "engine/scene/ui_button.h"
#include "game/shell/game_constants.h"
#include "game/level_boards/event_badges.h"
#include "game/level_boards/event_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr const char* kCountdownFont = "SpecialOffer_BtnTimeFont_0.fnt";
constexpr const char* kPointsFont = "ZeltPass/ZeltPass_Board_Level_Unlock_Num.fnt";

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// Takes the result of a tag lookup as it comes: null or a node of another type fails the cast and
// nothing is set. TextOf answers the same cases with an empty string, so neither needs a check at
// the call.
void SetText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(node)) label->setString(text);
}

std::string TextOf(Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    return label ? label->getString() : std::string();
}

// The light belongs to the parent once added. Null comes back when the parent or the armature is
// missing, and the callers here ignore it because the light is only decoration.
Armature* PlayLight(Node* parent, Vec2 at, int z, int tag, const char* movement) {
    if (!parent) return nullptr;
    Armature* light = Armature::create("ZeltPass_ActivateReward_Light");
    if (!light) return nullptr;
    light->setPosition(at);
    parent->addChild(light, z, tag);
    light->getAnimation()->play(movement);
    return light;
}

}  // namespace

// Keeps the opener whose coin number is refreshed after closing. That call also depends on the
// window type read in init, so the caller sets the type before creating the board.
ZeltPassLayer* ZeltPassLayer::create(OpenerLink<ZeltPassCalls> opener) {
    return CreateModal(new (std::nothrow) ZeltPassLayer(),
                       [&](ZeltPassLayer& made) { made.m_Opener = std::move(opener); });
}

// The form for the map display: m_Opener stays empty and m_Display gets the call after closing.
ZeltPassLayer* ZeltPassLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) ZeltPassLayer(),
                       [&](ZeltPassLayer& made) { made.m_Display = std::move(display); });
}

ZeltPassLayer::~ZeltPassLayer() {
    // The table may be released after the board; it must not call back into a board that is gone.
    if (TableView* table = m_pTable.get()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// Only a failed modal frame or a missing board picture makes this fail; the other parts are
// skipped when their pictures don't load. The saved values must be read before BuildTable, because
// the rows and the scroll position depend on them.
bool ZeltPassLayer::init() {
    ModalStyle style;
    style.entrance = ModalStyle::Entrance::Pop;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iSeasonStart = static_cast<int>(data->getSecialOfferTimeRecord(4));
    m_iFitY = data->GetSizeFit(1);
    m_iWindowType = data->getWindowType();
    // The level is used to work out row tags (30 - level) and the scroll offset, so a saved value
    // out of range is held to 0..kTopLevel.
    m_iShown = std::clamp(data->getZeltPassData(0), 0, zelt_pass::kTopLevel);
    m_iActivated = data->getZeltPassData(1);
    m_iPoints = data->getZeltPassData(2);

    Sprite* board = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_0.jpg");
    if (!board) return false;
    const Size bs = board->getContentSize();
    board->setPosition(m_fWidth / 2, m_fHeight - bs.height / 4 + 10);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);

    BuildStrip(board);

    if (Menu* menu = Menu::create()) {
        menu->setPosition(0, 0);
        board->addChild(menu, 1, kMenuTag);
        // Positions here are in the board's coordinates, but the result is fixed to the screen.
        // The board's centre is at height - h / 4 + 10, so its bottom is at height - 3h / 4 + 10,
        // and adding 3h / 4 - 50 puts the buttons 40 below the top of the screen whatever the
        // picture's height.
        const float y = 0.75f * bs.height - 50;
        if (MenuItemImage* rules = MenuItemImage::create("Safe/RuleDisplay_Btn_0.png", "Safe/RuleDisplay_Btn_1.png",
                                                         [this](Ref* sender) { TipButtonCall(sender); })) {
            rules->setScale(1.1f);
            rules->setPosition(bs.width / 2 - m_fWidth / 2 + 30, y);
            menu->addChild(rules, 0, kRulesTag);
        }
        if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                         [this](Ref* sender) { GuanbiCallback(sender); })) {
            close->setPosition(bs.width / 2 + m_fWidth / 2 - 30, y);
            menu->addChild(close, 0, kCloseTag);
        }
    }
    // The strip is looked up again because its half height goes into the table's size; without a
    // strip the table starts from the board's bottom edge.
    Node* strip = board->getChildByTag(kStripTag);
    const float stripHalf = strip ? strip->getContentSize().height / 2 : 0;
    if (Sprite* back = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_2.jpg")) {
        const Size s = back->getContentSize();
        back->setPosition(s.width / 2, -s.height / 2 - stripHalf + 40);
        board->addChild(back, -1);
    }
    m_iTableWidth = static_cast<int>(bs.width);
    // The table fills the space from the strip down to the bottom of the screen. With a screen of
    // 1280, a board of 800 and a strip half of 60, the height is 1280 + 200 - 800 + 32 - 60 = 652
    // and y is -652 - 60 + 22 = -690; the board's own bottom is at 690, so the table ends at 0.
    // Change one of these offsets and the other must follow.
    m_iTableHeight = static_cast<int>(m_fHeight + bs.height / 4 - bs.height + 32 - stripHalf);
    m_iTableY = static_cast<int>(-m_iTableHeight - stripHalf + 22);
    BuildTable();

    // The bar first shows the opening state. The climb waits 0.7 seconds so that the player sees
    // where it starts.
    const zelt_pass::Opening opening = zelt_pass::OpeningOf(m_iPoints, m_iShown);
    ShowBar(opening.bar);
    if (opening.animate) scheduleOnce([this](float dt) { ScrolltoNextTag(dt); }, 0.7f, "ScrolltoNextTag");

    // The first check runs at once, so the countdown isn't blank for a second. It may already
    // close the board when the season is over, and then no timer is started.
    CheckOfferTime(0);
    if (!m_bClosing) schedule([this](float dt) { CheckOfferTime(dt); }, "CheckOfferTime", 1.0f);
    return true;
}

void ZeltPassLayer::BuildStrip(Sprite* board) {
    const Size bs = board->getContentSize();
    Sprite* strip = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_1.png");
    if (!strip) return;
    strip->setPosition(bs.width / 2, 5);
    board->addChild(strip, 1, kStripTag);
    const Size ss = strip->getContentSize();
    BuildCountdown(strip);

    // The points bar is itself a button, with one picture for both states; releasing it opens the
    // rules. The texts "0" and "1" below only stand until ShowBar writes the real numbers.
    if (ui::Button* progress = ui::Button::create("ZeltPass/ZeltPass_Board_Progress_Empty.png",
                                                  "ZeltPass/ZeltPass_Board_Progress_Empty.png")) {
        progress->setPosition(Vec2(ss.width / 2 - 120, ss.height / 3));
        progress->setScale(0.9f);
        progress->addTouchEventListener([this](Ref* s, ui::Widget::TouchEventType t) {
            ZeltPassProgressCall(s, static_cast<int>(t));
        });
        strip->addChild(progress, 3, kProgressTag);
        const Size ps = progress->getContentSize();
        if (Label* cur = Label::createWithBMFont(kPointsFont, "0")) {
            cur->setPosition(ps.width / 2 - 20, ps.height / 2);
            progress->addChild(cur, 2, kCurTag);
        }
        if (Label* slash = Label::createWithBMFont(kPointsFont, "/")) {
            slash->setPosition(ps.width / 2, ps.height / 2);
            progress->addChild(slash, 2);
        }
        if (Label* need = Label::createWithBMFont(kPointsFont, "1")) {
            need->setPosition(ps.width / 2 + 20, ps.height / 2);
            progress->addChild(need, 2, kNeedTag);
        }
        if (Sprite* coin = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_SeasonCoins.png")) {
            coin->setPosition(10, ps.height / 2);
            progress->addChild(coin, 2);
            const Size cs = coin->getContentSize();
            PlayLight(coin, Vec2(cs.width / 2, cs.height / 2), 2, kLightTag, "Animation4");
        }
        if (ui::Button* lock = ui::Button::create("ZeltPass/ZeltPass_Board_Level_Lock.png",
                                                  "ZeltPass/ZeltPass_Board_Level_Lock.png")) {
            lock->setPosition(Vec2(ps.width - 15, ps.height / 2));
            progress->addChild(lock, 3, kLockTag);
            // The number carries the same tag as the lock that holds it, so LockText and ShowBar
            // look up kLockTag twice, first on the bar and then on the lock.
            if (Label* number = Label::createWithBMFont("ZeltPass/ZeltPass_Board_Level_Lock_Nu.fnt", "1")) {
                number->setPosition(lock->getContentSize().width / 2, lock->getContentSize().height / 2);
                lock->addChild(number, 2, kLockTag);
            }
        }
        if (ProgressTimer* bar =
                ProgressTimer::create(Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_Progress_Full.png"))) {
            bar->setType(ProgressTimer::Type::BAR);
            // The midpoint at x 0 and a change rate of 1 in x and 0 in y make the bar fill from
            // left to right at full height.
            bar->setMidpoint(Vec2(0, 1));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPosition(ps.width / 2, ps.height / 2);
            progress->addChild(bar, 1, kBarTag);
        }
    }
    if (ui::Button* activate = ui::Button::create("ZeltPass/ZeltPass_Board_ActivateBtn0.png",
                                                  "ZeltPass/ZeltPass_Board_ActivateBtn1.png")) {
        activate->setPosition(Vec2(ss.width / 2 + 120, ss.height / 3));
        activate->addTouchEventListener([this](Ref* s, ui::Widget::TouchEventType t) {
            ZeltPassButtonCall(s, static_cast<int>(t));
        });
        strip->addChild(activate, 3, kActivateTag);
        const Size as = activate->getContentSize();
        PlayLight(activate, Vec2(as.width / 2, as.height / 2), 2, kLightTag, "Animation3");
    }
}

void ZeltPassLayer::BuildCountdown(Node* strip) {
    const Size ss = strip->getContentSize();
    const Vec2 clockAt(ss.width / 2 - 50, 113);
    if (Armature* clock = Armature::create("ClockAnimation")) {
        clock->setPosition(clockAt);
        strip->addChild(clock, 1, kClockTag);
        clock->getAnimation()->playWithIndex(0);
    }
    const Vec2 a(clockAt.x + 28, clockAt.y);
    // Five slots in a row: hours, colon, minutes, colon, seconds. CheckTimeGo writes to slots 0, 2
    // and 4 and reveals 1 and 3, so the order here is fixed.
    const Vec2 at[5] = {a, Vec2(a.x + 13, a.y + 1), Vec2(a.x + 26, a.y), Vec2(a.x + 38, a.y + 1),
                        Vec2(a.x + 51, a.y)};
    const char* texts[5] = {"", ":", "", ":", ""};
    for (int i = 0; i < 5; ++i) {
        if (Label* label = Label::createWithBMFont(kCountdownFont, texts[i])) {
            label->setPosition(at[i]);
            // The colons are hidden at first because the form with days and hours has no use for
            // them.
            if (i == 1 || i == 3) label->setScale(0);
            strip->addChild(label, 2);
            m_pCountdown[i] = label;
        }
    }
}

// Runs in init and again after a purchase, when the old table has been taken off the board.
void ZeltPassLayer::BuildTable() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    TableView* table = TableView::create(this, Size(static_cast<float>(m_iTableWidth), static_cast<float>(m_iTableHeight)));
    if (!table) return;
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(0, static_cast<float>(m_iTableY));
    table->setDelegate(this);
    board->addChild(table, -1, kTableTag);
    // Tagged so that a path reaches the rows: table 2, its container 1, the cell 1.
    if (Node* container = table->getContainer()) container->setTag(1);
    m_pTable = table;
    table->reloadData();
    // On level 0 there is nothing to scroll past, so the list stays where the reload leaves it.
    if (m_iShown >= 1) ScrollToShown(false, 0);
}

// Works from m_iShown, so a new level must be stored there before the call. Without animation, or
// with no duration, the list jumps.
void ZeltPassLayer::ScrollToShown(bool animated, float seconds) {
    TableView* table = m_pTable.get();
    if (!table) return;
    const Vec2 offset(0, zelt_pass::ScrollOffsetY(m_iShown, m_iTableHeight));
    if (animated && seconds > 0)
        table->setContentOffsetInDuration(offset, seconds);
    else
        table->setContentOffset(offset);
}

// Goes down by tags from the board to the strip to the button instead of keeping a pointer. Any
// missing link gives null, which the text getters turn into an empty string.
Node* ZeltPassLayer::ProgressButton() const {
    Sprite* board = m_pBoard.get();
    Node* strip = board ? board->getChildByTag(kStripTag) : nullptr;
    return strip ? strip->getChildByTag(kProgressTag) : nullptr;
}

std::string ZeltPassLayer::CurText() const {
    Node* progress = ProgressButton();
    return progress ? TextOf(progress->getChildByTag(kCurTag)) : std::string();
}

std::string ZeltPassLayer::NeedText() const {
    Node* progress = ProgressButton();
    return progress ? TextOf(progress->getChildByTag(kNeedTag)) : std::string();
}

std::string ZeltPassLayer::LockText() const {
    Node* progress = ProgressButton();
    Node* lock = progress ? progress->getChildByTag(kLockTag) : nullptr;
    return lock ? TextOf(lock->getChildByTag(kLockTag)) : std::string();
}

// Sets texts and bar at once, for the opening state; ScrolltoNextTag writes the same labels but
// moves the bar with actions.
void ZeltPassLayer::ShowBar(const zelt_pass::Bar& bar) {
    Node* progress = ProgressButton();
    if (!progress) return;
    SetText(progress->getChildByTag(kCurTag), formatName64("%d", bar.cur));
    SetText(progress->getChildByTag(kNeedTag), formatName64("%d", bar.need));
    if (Node* lock = progress->getChildByTag(kLockTag))
        SetText(lock->getChildByTag(kLockTag), formatName64("%d", bar.lock));
    if (auto* timer = dynamic_cast<ProgressTimer*>(progress->getChildByTag(kBarTag)))
        timer->setPercentage(static_cast<float>(bar.percent));
}

// ---------------------------------------------------------------- the countdown

void ZeltPassLayer::CheckOfferTime(float) {
    if (m_bClosing) return;
    // Whole seconds in 32 bits, the difference signed: a start ahead of the clock reads as a
    // season that has time left.
    const auto now = static_cast<unsigned>(Clock::instance().now());
    // Subtracting as unsigned wraps where a signed subtraction could overflow; a start 5 seconds
    // ahead of the clock gives -5.
    const int elapsed = static_cast<int>(now - static_cast<unsigned>(m_iSeasonStart));
    const zelt_pass::Countdown c = zelt_pass::CountdownOf(elapsed);
    if (c.over) {
        // The end of the season takes the same way out as the close button. The sender isn't used
        // there, so null will do.
        unschedule("CheckOfferTime");
        GuanbiCallback(nullptr);
        return;
    }
    if (c.clock) {
        // 3725 seconds left become 1 hour, 2 minutes and 5 seconds.
        const long long left = zelt_pass::kSeasonSeconds - static_cast<long long>(elapsed);
        CheckTimeGo(static_cast<int>(left / 3600), static_cast<int>(left % 3600 / 60), static_cast<int>(left % 60));
        return;
    }
    Sprite* board = m_pBoard.get();
    Node* strip = board ? board->getChildByTag(kStripTag) : nullptr;
    if (!strip) return;
    // The two labels are made on the first check that shows days and are found by tag after that.
    // Their place repeats clockAt from BuildCountdown, so moving the clock means changing both.
    if (!strip->getChildByTag(kDaysTag)) {
        const Size ss = strip->getContentSize();
        const Vec2 clockAt(ss.width / 2 - 50, 113);
        if (Label* days = Label::createWithBMFont(kCountdownFont, "")) {
            days->setPosition(clockAt.x + 40, clockAt.y);
            strip->addChild(days, 1, kDaysTag);
        }
        if (Label* hours = Label::createWithBMFont(kCountdownFont, "")) {
            hours->setPosition(clockAt.x + 75, clockAt.y);
            strip->addChild(hours, 1, kHoursTag);
        }
    }
    SetText(strip->getChildByTag(kDaysTag), c.days);
    SetText(strip->getChildByTag(kHoursTag), c.hours);
}

void ZeltPassLayer::CheckTimeGo(int hours, int minutes, int seconds) {
    if (Label* a = m_pCountdown[0].get()) a->setString(formatName64("%d", hours));
    if (Label* b = m_pCountdown[2].get()) b->setString(TwoDigits(static_cast<unsigned>(minutes)));
    if (Label* c = m_pCountdown[4].get()) c->setString(TwoDigits(static_cast<unsigned>(seconds)));
    // This runs every second in the clock form; the flag makes the colons appear once and saves
    // setting their scale again.
    if (!m_bColonsShown) {
        m_bColonsShown = true;
        if (Label* colon = m_pCountdown[1].get()) colon->setScale(1);
        if (Label* colon = m_pCountdown[3].get()) colon->setScale(1);
    }
}

// ---------------------------------------------------------------- reaching a level

void ZeltPassLayer::ScrolltoNextTag(float) {
    // The climb changes only what is shown; the record is written by ScrolltoNextTag2 one second
    // later. A board that is closed before this runs leaves the saved level as it was.
    if (m_bClosing) return;
    const int level = zelt_pass::ReachedLevel(m_iPoints);
    const zelt_pass::Bar bar = zelt_pass::ReachedBar(m_iPoints);
    if (Node* progress = ProgressButton()) {
        SetText(progress->getChildByTag(kCurTag), formatName64("%d", bar.cur));
        SetText(progress->getChildByTag(kNeedTag), formatName64("%d", bar.need));
        if (Node* lock = progress->getChildByTag(kLockTag))
            SetText(lock->getChildByTag(kLockTag), formatName64("%d", bar.lock));
        // The bar first empties in 0.5 seconds and then rises in 0.3 to its share of the new step,
        // which reads as one step completed and the next begun.
        if (Node* timer = progress->getChildByTag(kBarTag))
            timer->runAction(Sequence::create(ProgressTo::create(0.5f, 0),
                                              ProgressTo::create(0.3f, static_cast<float>(bar.percent))));
        const Size ps = progress->getContentSize();
        // Tag -1 keeps this light apart from those found through kLightTag.
        PlayLight(progress, Vec2(ps.width / 2 + 20, ps.height / 2), 3, -1, "Animation10");
    }
    // Must come before the scrolling and before ScrolltoNextTag2, which both read the new level
    // from here.
    m_iShown = level;
    const auto fillBar = [](Node* row) {
        auto* timer = row ? dynamic_cast<ProgressTimer*>(row->getChildByTag(kRowBarTag)) : nullptr;
        if (timer && timer->getPercentage() < 100) timer->runAction(ProgressTo::create(1.0f, 100));
    };
    // Row tags fall as levels rise: for level 5 this is row 27. A bar that is already full is left
    // alone.
    if (level >= 1) fillBar(Row(32 - level));
    if (Node* row = Row(zelt_pass::RowTagOf(level))) {
        if (auto* timer = dynamic_cast<ProgressTimer*>(row->getChildByTag(kRowBarTag)))
            timer->runAction(ProgressTo::create(1.0f, 100));
        // The level's reward number leaves its lock state: reached levels answer nothing.
        if (auto* number = dynamic_cast<ui::Widget*>(row->getChildByTag(kNumberTag))) number->setTouchEnabled(false);
        // The free reward can be claimed by everyone who reaches the level, the second one only
        // with the pass activated. Both buttons pop in, as the player is watching.
        if (Node* slot = row->getChildByTag(kFreeSlotTag)) AddClaimButton(slot, level, 0, true);
        if (m_iActivated == 1)
            if (Node* slot = row->getChildByTag(kActivatedSlotTag)) AddClaimButton(slot, level, 1, true);
    }
    // The light on the row plays its leaving movement while the list scrolls; ScrolltoNextTag2
    // then replaces it.
    if (Node* content = m_pContent.get())
        if (auto* light = dynamic_cast<Armature*>(content->getChildByTag(kLightTag)))
            light->getAnimation()->play("Animation7");
    // No further level follows the top one, so the list jumps to offset 0, where its lower end
    // meets the bottom of the table.
    if (level >= zelt_pass::kTopLevel) {
        if (TableView* table = m_pTable.get()) table->setContentOffset(Vec2(0, 0));
    } else {
        ScrollToShown(true, 1.0f);
    }
    // One second matches the scroll and the row bars, so the light appears on the next row when
    // the motion has ended.
    scheduleOnce([this](float dt) { ScrolltoNextTag2(dt); }, 1.0f, "ScrolltoNextTag2");
}

void ZeltPassLayer::ScrolltoNextTag2(float) {
    if (Node* content = m_pContent.get()) {
        // The light goes to the row still to be reached: row 26 once level 4 is shown. The old
        // light is removed first, since both use kLightTag and a lookup could otherwise find the
        // old one.
        if (Node* next = content->getChildByTag(30 - m_iShown)) {
            if (Node* old = content->getChildByTag(kLightTag)) old->removeFromParent();
            PlayLight(content, next->getPosition(), 2, kLightTag, "Animation6");
        }
    }
    // Saved even when no light could be placed, so the next opening starts from this level.
    GlobalData::instance()->setZeltPassData(0, m_iShown);
    m_bReachDone = true;
}

// A slot that already has a claim button or a claimed mark is left as it is, so asking twice adds
// one button. Track 0 is the free reward, any other the activated one.
void ZeltPassLayer::AddClaimButton(Node* slot, int level, int track, bool pop) {
    if (!slot || slot->getChildByTag(kClaimTag) || slot->getChildByTag(kClaimedTag)) return;
    ui::Button* claim = ui::Button::create("ZeltPass/Board_ClaimBtn1.png", "ZeltPass/Board_ClaimBtn2.png");
    if (!claim) return;
    const Size s = slot->getContentSize();
    claim->setPosition(Vec2(s.width / 2 + (track == 0 ? -5 : 5), 0));
    // The touch callback passes on only the button and the touch type, so the action tag has to
    // say which level and which track the button stands for.
    claim->setActionTag(track == 0 ? zelt_pass::FreeSlotTag(level) : zelt_pass::ActivatedSlotTag(level));
    claim->addTouchEventListener(
        [this](Ref* sender, ui::Widget::TouchEventType t) { LockButtonCall(sender, static_cast<int>(t)); });
    slot->addChild(claim, 1, kClaimTag);
    if (!pop) return;
    // The button stays at scale 0 for 0.3 seconds and then grows for another 0.3.
    claim->setScale(0);
    claim->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.3f, 1.0f)));
}

// ---------------------------------------------------------------- the list

Size ZeltPassLayer::cellSizeForTable(TableView*) {
    // The one cell holds the whole stack of rows, so kCellHeight has to cover all of them; more
    // rows or taller pictures need a larger value.
    return Size(m_fWidth, static_cast<float>(kCellHeight));
}

ssize_t ZeltPassLayer::numberOfCellsInTableView(TableView*) {
    // With a single cell every row exists at once, and Row can reach any of them by tag wherever
    // the list is scrolled.
    return 1;
}

TableViewCell* ZeltPassLayer::tableCellAtIndex(TableView* table, ssize_t) {
    // A reused cell comes back with the rows it had; nothing is rebuilt here. A change that
    // affects the rows therefore needs a new table, as in ZeltPassBuyScuccessBack.
    if (TableViewCell* reused = table->dequeueCell()) {
        m_pContent = reused;
        return reused;
    }
    TableViewCell* cell = TableViewCell::create();
    if (!cell) return nullptr;
    cell->setTag(1);
    // Stored before the rows are built, so that Row already looks in this cell.
    m_pContent = cell;
    static const char* const kRowPictures[3] = {"ZeltPass/ZeltPass_Box7_Board0.png", "ZeltPass/ZeltPass_Board_3_2.png",
                                                "ZeltPass/ZeltPass_Board_3_3.png"};
    float previousY = 0, previousHalf = 0;
    // Rows are stacked upwards, tag 0 first. A picture that fails to load is skipped without
    // leaving a gap, because the previous position stays as it was.
    for (int tag = 0; tag <= kHeaderRow; ++tag) {
        const char* picture = tag == kBankRow ? kRowPictures[0] : tag == kHeaderRow ? kRowPictures[2] : kRowPictures[1];
        Sprite* row = Sprite::createWithFileOrFrame(picture);
        if (!row) continue;
        const float half = row->getContentSize().height / 2;
        float y = 0;
        if (tag == kBankRow) {
            y = half - 130;
        } else {
            // Each row overlaps the one below by 6. With the previous row at y 70 and half height
            // 200, d is 200 + 70 - 6 = 264; a row of half height 75 then sits at 339, its lower
            // edge at 264.
            const int d = static_cast<int>(previousHalf + static_cast<int>(previousY) - 6);
            y = half + d;
        }
        row->setPosition(static_cast<float>(m_iTableWidth / 2), y);
        cell->addChild(row, 1, tag);
        previousY = y;
        previousHalf = half;
        // Marks the next row to reach, above the rows by its z of 2. On the top level no row is
        // marked.
        if (m_iShown <= zelt_pass::kTopLevel - 1 && tag == 30 - m_iShown)
            PlayLight(cell, row->getPosition(), 2, kLightTag, "Animation9");
        ShowBoardContent(row, tag);
    }
    return cell;
}

// Null until the cell has been built and for a tag without a row, so the result has to be checked.
Node* ZeltPassLayer::Row(int rowTag) const {
    Node* content = m_pContent.get();
    return content ? content->getChildByTag(rowTag) : nullptr;
}

void ZeltPassLayer::scrollViewDidScroll(ScrollView*) {
    RemoveTip();
}

void ZeltPassLayer::tableCellTouched(TableView*, TableViewCell*) {
    RemoveTip();
}

// May be called with no tip up, which is why scrolling, touching, closing and the rebuild all call
// it without asking.
void ZeltPassLayer::RemoveTip() {
    if (Node* tip = m_pTip.get()) tip->removeFromParent();
    m_pTip = nullptr;
}

// ---------------------------------------------------------------- rules, activation, close

void ZeltPassLayer::TipButtonCall(Ref*) {
    Click();
    // m_pRules is set while the rules are up, so a second tap on either button that opens them
    // adds no second cover.
    if (m_bClosing || m_pRules.get()) return;
    // A touch anywhere takes the rules away.
    Node* dim = AddRewardCover(
        this, -1,
        [this](Touch*, Event*) {
            // The cover owns the rules armature, so removing it takes both away; clearing m_pRules
            // lets the rules be opened again.
            if (Node* p = m_pRules.get()) p->removeFromParent();
            m_pRules = nullptr;
            return true;
        },
        3);
    if (!dim) return;
    m_pRules = dim;
    if (Armature* rules = Armature::create("ZeltPass_RuleDisplay")) {
        const Size ds = dim->getContentSize();
        rules->setPosition(ds.width / 2, ds.height / 2);
        dim->addChild(rules, 3, kDimTag);
        rules->getAnimation()->setMovementEventCallFunc(
            [](Armature* a, MovementEventType type, const std::string&) {
                // Movement 0 brings the rules in and movement 1 follows it. The index test keeps
                // the end of movement 1 from starting it over.
                if (type == COMPLETE && a->getAnimation()->getCurrentMovementIndex() == 0)
                    a->getAnimation()->playWithIndex(1);
            });
        rules->getAnimation()->playWithIndex(0);
    }
}

void ZeltPassLayer::ZeltPassProgressCall(Ref* sender, int touchType) {
    if (touchType == static_cast<int>(ui::Widget::TouchEventType::ENDED)) TipButtonCall(sender);
}

void ZeltPassLayer::ZeltPassButtonCall(Ref*, int touchType) {
    if (touchType != static_cast<int>(ui::Widget::TouchEventType::ENDED)) return;
    // The pack is a child of this layer, so finding its tag means one is already open.
    if (m_bClosing || getChildByTag(ZeltPassPack::kTag)) return;
    // Changes only the shared window type, for the pack. The board keeps its own value from init
    // in m_iWindowType, so closing still calls back the right opener.
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    OpenZeltPassPack(this, OpenerLink<ZeltPassPackCalls>(this));
}

void ZeltPassLayer::ZeltPassBuyScuccessBack() {
    // Read again from the saved data, since the rows built below and later climbs decide by it
    // whether the second reward can be claimed.
    m_iActivated = GlobalData::instance()->getZeltPassData(1);
    // The tip belongs to the old list's rows.
    RemoveTip();
    if (TableView* table = m_pTable.get()) {
        // The old table may outlive its removal, so it is cut off from this layer before a new one
        // takes over the callbacks.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        table->removeFromParent();
    }
    m_pTable = nullptr;
    m_pContent = nullptr;
    BuildTable();
}

// The flag is set before anything else, so a second tap, or the season ending during the motion,
// does nothing. Stopping the timer also ends the countdown while the board shrinks.
void ZeltPassLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    Click();
    unschedule("CheckOfferTime");
    RemoveTip();
    Sprite* board = m_pBoard.get();
    // The follow-up is handed to LeaveThen. Only the side that matches the window type is called,
    // and a link that gives null is skipped: a level board refreshes its coins and may get its
    // banner back, the map display moves its buttons.
    const auto done = [this] {
        LeaveThen([this] {
            if (m_iWindowType == WindowTypeLevelBoard) {
                if (ZeltPassCalls* opener = m_Opener.get()) opener->SetCoinNewNum();
                if (GlobalData::instance()->getAdShow() >= 1) PelmoraJava::CallVoid("GoogleShowBanner", "()V");
            } else if (m_iWindowType == WindowTypeMap) {
                if (MapDisplayCalls* display = m_Display.get()) display->ButtonShowMove();
            }
        });
    };
    // Without a board picture there is no motion to end with the callback, so the layer leaves at
    // once.
    if (!board) {
        done();
        return;
    }
    // An entrance still running would fight over the scale with the closing motion, which grows
    // for 0.16 seconds, shrinks for 0.15 and then calls done.
    board->stopAllActions();
    board->runAction(
        Sequence::create(ScaleTo::create(0.16f, 1.1f), ScaleTo::create(0.15f, 0.7f), CallFunc::create(done)));
}

// Gives the close button only while this board is on top: null during closing, with a box open, or
// with the pack over it.
Node* ZeltPassLayer::PlainWayOut() {
    if (m_bClosing || m_bBoxOpen || getChildByTag(ZeltPassPack::kTag)) return nullptr;
    Sprite* board = m_pBoard.get();
    Node* menu = board ? board->getChildByTag(kMenuTag) : nullptr;
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

// Returns false for a null parent or board, so the result of create can be passed straight in.
bool OpenZeltPassBoard(Node* parent, ZeltPassLayer* board) {
    if (!parent || !board) return false;
    board->setPosition(0, 0);
    board->OpenOn(parent, ZeltPassLayer::kZ, ZeltPassLayer::kTag);
    return true;
}
