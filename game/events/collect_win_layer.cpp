/*
 * Builds a feast board with two switchable pages over the frame and buttons of the base layer. On
 * opening it takes one reading of the level count and the period start, and each page is drawn
 * from that reading. Switching pages removes the old page with all that hangs on it and builds the
 * other under the same tag. A check every second works out the time left and either refreshes the
 * labels or closes the board through the base's close path. The scene tree owns the nodes; the
 * members only hold weak references, so they are tested before use.
 */
#include "game/events/collect_win_layer.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/level_boards/event_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr const char* kProgressFont = "LuckyWheel_ProgressFont.fnt";
constexpr const char* kTimeFont = "SpecialOffer_BtnTimeFont_0.fnt";
constexpr const char* kCheckKey = "CheckOfferTime";
// Rows of the list, tagged 0 to 19. At 102 units a row the last centre is 58 + 102 * 19 = 1996,
// which fits the cell height of 2050, so a change here needs kCellHeight changed too.
constexpr int kSteps = 20;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// Touches arrive for every phase; acting on the end alone keeps one tap from firing several times.
bool Ended(int touchType) {
    return touchType == static_cast<int>(ui::Widget::TouchEventType::ENDED);
}

// Returns null when the parent is missing or the label cannot be made, so a caller that goes on to
// use the label has to test it.
Label* AddLabel(Node* parent, const char* font, const std::string& text, Vec2 at, int z, int tag = -1) {
    Label* label = parent ? Label::createWithBMFont(font, text) : nullptr;
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, z, tag);
    return label;
}

// A dynamic_cast of null gives null, so a missing node and a node that is no label both read as an
// empty text.
std::string TextOf(Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    return label ? label->getString() : std::string();
}

// The tip of a reward in the list: three steps have their own, the last hangs below its button.
const char* ListTipPicture(int step) {
    switch (step) {
        case 8:
            return "StrawBerry/StrawberryFeast_Reward_8_Tip0.png";
        case 13:
            return "StrawBerry/StrawberryFeast_Reward_13_Tip0.png";
        case 18:
            return "StrawBerry/StrawberryFeast_Reward_18_Tip2.png";
        case 19:
            return "StrawBerry/StrawberryFeast_Reward_Tip19.png";
        default:
            return "StrawBerry/StrawberryFeast_Reward_Tip.png";
    }
}

}  // namespace

CollectWinLayer* CollectWinLayer::create(OpenerLink<MapDisplayCalls> display) {
    return MakeBoard(new (std::nothrow) CollectWinLayer(), std::move(display));
}

CollectWinLayer::~CollectWinLayer() {
    // The list may be released after the board; it must not call back into a board that is gone.
    if (TableView* table = m_pTable.get()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// The order matters: the frame must exist before the buttons are placed on it, and m_Shown and the
// period start must be filled before ShowWindowType, which draws from the one and checks the time
// against the other.
bool CollectWinLayer::init() {
    if (!InitFrame("StrawBerry/StrawberryFeast_Board.png", 50)) return false;
    Sprite* board = Board();
    const Size bs = board->getContentSize();
    // Play starts at scale 0, which hides it; ShowWindowType decides whether it grows.
    Menu* menu = AddButtons(Vec2(bs.width - 15, bs.height - 60), Vec2(bs.width / 2, 90), 1, 0);
    if (!menu) return false;
    if (MenuItemImage* rules =
            MenuItemImage::create("Safe/RuleDisplay_Btn_0.png", "Safe/RuleDisplay_Btn_1.png",
                                  [this](Ref* sender) { TipChangeWindow(sender); })) {
        rules->setPosition(40, bs.height - 100);
        menu->addChild(rules, 0, kRulesTag);
    }
    GlobalData* data = GlobalData::instance();
    // Read once, so the count, the page and the marks on the list agree with each other for as
    // long as the board is open.
    m_iCount = data->GetContinueLevel();
    m_Shown = event_board::FeastBoardOf(m_iCount);
    m_iPeriodStart = static_cast<unsigned>(data->getSecialOfferTimeRecord(0));
    m_iPage = m_Shown.page;
    ShowWindowType(m_iPage);
    return true;
}

Node* CollectWinLayer::PageNode() const {
    Sprite* board = Board();
    return board ? board->getChildByTag(kPageTag) : nullptr;
}

// An unknown page number is turned away before anything is torn down, so the current page stays as
// it was. Asking for the page already shown rebuilds it.
void CollectWinLayer::ShowWindowType(int page) {
    Sprite* board = Board();
    if (!board || (page != 1 && page != 2)) return;
    m_iPage = page;
    // The tip and the clock hang from the old page and go with it.
    board->removeChildByTag(kPageTag, true);
    m_pTip = nullptr;
    // Still set only if something keeps the table alive after its page has gone; it is then cut
    // off from this board as in the destructor.
    if (TableView* old = m_pTable.get()) {
        old->setDataSource(nullptr);
        old->setDelegate(nullptr);
    }
    m_pTable = nullptr;
    // Cleared before BoardfTimeShow fills them again, so no time text can go to a label of the old
    // page.
    for (auto& label : m_pClock) label = nullptr;

    if (MenuItemImage* play = PlayButton()) {
        // A growth still running from page 1 would bring the button back after its scale was set
        // to 0. On page 1 it grows only when the board was opened from the map; otherwise it keeps
        // the scale 0 given by init.
        play->stopAllActions();
        if (page == 2)
            play->setScale(0);
        else if (BuiltWindowType() == WindowTypeMap)
            play->runAction(ScaleTo::create(0.2f, 1.0f));
    }
    const Size bs = board->getContentSize();
    Sprite* sheet =
        Sprite::createWithFileOrFrame(formatName64("StrawBerry/StrawberryFeast_Board_%d.png", page));
    if (!sheet) return;
    sheet->setPosition(bs.width / 2, bs.height / 2);
    board->addChild(sheet, 0, kPageTag);
    const Size ps = sheet->getContentSize();

    const float y = page == 2 ? 556 : 518;
    Sprite* empty = Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Board_Progress_Empty.png");
    if (empty) {
        empty->setPosition(bs.width / 2, y);
        sheet->addChild(empty, 1, kEmptyBarTag);
        const float ex = empty->getPositionX();
        const float ew = empty->getContentSize().width;
        if (Sprite* fruit = Sprite::createWithSpriteFrameName("Fruit3.png")) {
            // The fruit sits on the left end of the bar and the reward icon on its right end, half
            // the bar's width to either side of its centre.
            fruit->setPosition(ex - ew / 2, y);
            if (page == 2) fruit->setScale(0.9f);
            sheet->addChild(fruit, 2, kFruitTag);
        }
        if (ui::Button* icon =
                ui::Button::create(formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", m_Shown.icon))) {
            icon->setPosition(Vec2(ex + ew / 2, y + 3));
            icon->setScale(page == 2 ? 0.85f : 0.9f);
            icon->addTouchEventListener(
                [this](Ref* s, ui::Widget::TouchEventType t) { ShowRewardBoxTip(s, static_cast<int>(t)); });
            // The tag carries the reward's step to ShowRewardBoxTip, which picks the tip by it.
            sheet->addChild(icon, 2, m_Shown.icon);
        }
        if (page == 2) {
            if (Sprite* frame =
                    Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Board_Progress_Board.png")) {
                // Placed in the empty bar's own coordinates, since it is that bar's child; z -1
                // draws it behind the bar.
                frame->setPosition(ew / 2, empty->getContentSize().height / 2 - 8);
                empty->addChild(frame, -1);
            }
        }
        if (ProgressTimer* bar = ProgressTimer::create(
                Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Board_Progress_Full.png"))) {
            bar->setType(ProgressTimer::Type::BAR);
            // A midpoint at x 0 with change along x only makes the bar fill from left to right: at
            // 25 percent the left quarter shows.
            bar->setMidpoint(Vec2(0, 1));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPosition(empty->getPosition());
            bar->setPercentage(static_cast<float>(m_Shown.percentage));
            sheet->addChild(bar, 1, kBarTag);
            const Size fs = bar->getContentSize();
            AddLabel(bar, kProgressFont, formatName64("%d", m_Shown.progress),
                     Vec2(fs.width / 2 - 32, fs.height / 2), 1, kProgressTag);
            // The label is placed by its centre, so a longer number has to start further right to
            // keep clear of the progress: a step of 500 gives "/500" at +18, one of 1000 gives
            // "/1000" at +26.
            AddLabel(bar, kProgressFont, formatName64("%s%d", "/", m_Shown.step),
                     Vec2(fs.width / 2 + (m_Shown.step >= 1000 ? 26.0f : 18.0f), fs.height / 2), 1, kSizeTag);
        }
    }

    // Runs a first time check at once, so a period that is already over starts the closing from
    // here.
    BoardfTimeShow(sheet, page == 2 ? 610 : 255);

    if (page == 2) {
        // Set before the table is created, because cellSizeForTable answers from it whenever the
        // table asks.
        m_iCellWidth = static_cast<int>(ps.width) - 40;
        TableView* table = TableView::create(this, Size(ps.width - 40, 476));
        if (!table) return;
        table->setDirection(ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setPosition(20, 40);
        table->setDelegate(this);
        sheet->addChild(table, 1, kTableTag);
        if (Node* container = table->getContainer()) container->setTag(1);
        m_pTable = table;
        table->reloadData();
        // Comes after reloadData, when the cell has been laid out. The view is 476 high over a
        // cell of 2050, so the list can travel 1574 units; without animation it opens straight at
        // its place.
        table->setContentOffset(Vec2(0, m_Shown.listOffsetY), false);
    }
}

void CollectWinLayer::TipChangeWindow(Ref*) {
    if (IsClosing()) return;
    Click();
    // Taking the page from 3 swaps the two: 3 - 1 = 2 and 3 - 2 = 1.
    ShowWindowType(3 - m_iPage);
}

Size CollectWinLayer::cellSizeForTable(TableView*) {
    return Size(static_cast<float>(m_iCellWidth), static_cast<float>(kCellHeight));
}

// The whole list is one tall cell, which is why the index is ignored in tableCellAtIndex.
ssize_t CollectWinLayer::numberOfCellsInTableView(TableView*) {
    return 1;
}

TableViewCell* CollectWinLayer::tableCellAtIndex(TableView* table, ssize_t) {
    // A reused cell needs no refresh: it is the same single cell, and m_Shown does not change
    // after init.
    if (TableViewCell* reused = table->dequeueCell()) return reused;
    TableViewCell* cell = TableViewCell::create();
    if (!cell) return nullptr;
    cell->setTag(1);
    Sprite* back = Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Board1_RewardBoard.png");
    if (!back) return cell;
    back->setPosition(static_cast<float>(m_iCellWidth / 2), static_cast<float>(kCellHeight / 2));
    cell->addChild(back, 1, kBackgroundTag);
    // Rows below this index are received, the row at it is the current one, and it and the later
    // ones are locked. With 5 reached, rows 0 to 4 carry the mark, row 5 (numbered 6) gets the
    // light, and rows 5 to 19 get the lock. With 20 reached no row is lit.
    const int reached = m_Shown.stage;
    for (int i = 0; i < kSteps; ++i) {
        // y grows upwards, so the first reward is at the bottom: row 0 at 58, row 1 at 160, row 19
        // at 1996.
        const float y = static_cast<float>(58 + 102 * i);
        Label* number = AddLabel(back, "ZeltPass/ZeltPass_Board_Level_Lock_Num.fnt",
                                 formatName64("%d", i + 1), Vec2(31, y), 2);
        if (i < reached) {
            if (Sprite* mark =
                    Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Board1_LevelReceived.png")) {
                mark->setPosition(31, y);
                back->addChild(mark, 1);
            }
        } else if (Sprite* lock = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_RewardLock.png")) {
            lock->setPosition(280, y - 30);
            lock->setScale(0.9f);
            back->addChild(lock, 1);
        }
        if (i == reached && number) {
            if (Armature* light = Armature::create("StrawberryFeast_OpenBoard_Light")) {
                light->setPosition(number->getPositionX(), number->getPositionY() + 5);
                // The negative z puts the light behind the background picture, so it cannot cover
                // the number.
                back->addChild(light, -1, kLightTag);
                light->getAnimation()->play("Animation4");
            }
        }
        const std::string picture = i < reached ? std::string("StrawBerry/StrawberryFeast_Board1_OK.png")
                                                : formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", i);
        if (ui::Button* reward = ui::Button::create(picture)) {
            reward->setPosition(Vec2(190, y - 1));
            reward->setScale(0.85f);
            if (i < reached) {
                // A received reward shows only the OK picture and opens no tip.
                reward->setTouchEnabled(false);
            } else {
                reward->addTouchEventListener([this](Ref* s, ui::Widget::TouchEventType t) {
                    RewardButtonTipShow(s, static_cast<int>(t));
                });
            }
            // The tag counts from 0 while the printed number counts from 1, so the twentieth
            // reward has tag 19. RewardButtonTipShow and ListTipPicture work with the tag.
            back->addChild(reward, 1, i);
        }
    }
    return cell;
}

// A list tip hangs on the background and would travel with it, so any scrolling closes it.
void CollectWinLayer::scrollViewDidScroll(ScrollView*) {
    CloseTip();
}

// Removes the tip at once, without a closing motion. The reference may already be empty if the tip
// went away with its parent; calling this with no tip open does nothing.
void CollectWinLayer::CloseTip() {
    if (Node* tip = m_pTip.get()) tip->removeFromParentAndCleanup(true);
    m_pTip = nullptr;
}

// Does not close an earlier tip: the callers do that first, or m_pTip would lose track of it. If
// the picture fails to load, no tip opens.
void CollectWinLayer::OpenTip(Node* parent, const std::string& picture, Vec2 anchor, Vec2 at) {
    Sprite* tip = parent ? Sprite::createWithFileOrFrame(picture) : nullptr;
    if (!tip) return;
    tip->setAnchorPoint(anchor);
    tip->setPosition(at);
    parent->addChild(tip, 3, kTipTag);
    m_pTip = tip;
    // Scaling works about the anchor, so a tip anchored at its bottom edge grows upwards from the
    // reward and one anchored at its top edge grows downwards. It overshoots to 1.1 and settles at
    // 1.
    tip->setScale(0);
    tip->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
}

void CollectWinLayer::ShowRewardBoxTip(Ref* sender, int touchType) {
    if (!Ended(touchType) || IsClosing()) return;
    // Works as a toggle: with any tip open, the tap only closes it.
    if (m_pTip) {
        CloseTip();
        return;
    }
    auto* icon = dynamic_cast<Node*>(sender);
    if (!icon) return;
    const int step = icon->getTag();
    // Only these three steps have a tip on the icon; a tap on the icon of another step does
    // nothing.
    if (step != 8 && step != 13 && step != 18) return;
    // A larger anchor x moves the picture to the left: at 0.8 four fifths of its width lie left of
    // the icon's middle.
    const float ax = step == 13 ? 0.6f : step == 18 ? 0.8f : 0.5f;
    const Size is = icon->getContentSize();
    OpenTip(icon, formatName64("StrawBerry/StrawberryFeast_Reward_%d_Tip0.png", step), Vec2(ax, 0),
            Vec2(is.width / 2, is.height / 2 + 13));
}

void CollectWinLayer::RewardButtonTipShow(Ref* sender, int touchType) {
    if (!Ended(touchType) || IsClosing()) return;
    // Replaces instead of toggling, so tapping the same reward again opens its tip anew.
    CloseTip();
    auto* button = dynamic_cast<Node*>(sender);
    Node* back = button ? button->getParent() : nullptr;
    // Positions below are in the background's coordinates, so a sender with another parent is
    // turned away.
    if (!back || back->getTag() != kBackgroundTag) return;
    const int step = button->getTag();
    const Vec2 at = button->getPosition();
    // The top row has little room above it: its button is at 1995 of 2050, so the tip's upper edge
    // goes to 1970 and it hangs down. For the other rows the lower edge sits 25 above the button,
    // for row 0 at 82.
    if (step == 19) {
        OpenTip(back, ListTipPicture(step), Vec2(0.5f, 1), Vec2(at.x, at.y - 25));
        return;
    }
    const float ax = step == 13 || step == 18 ? 0.6f : 0.5f;
    OpenTip(back, ListTipPicture(step), Vec2(ax, 0), Vec2(at.x, at.y + 25));
}

void CollectWinLayer::OnBoardTouch() {
    CloseTip();
}

void CollectWinLayer::OnLeaving() {
    // Stops the time check before the closing motion or the change to a level begins.
    unschedule(kCheckKey);
    CloseTip();
}

// Lays out the parts of the clock form: from the clock's x, hours at +28, colon at +41, minutes at
// +54, colon at +66, seconds at +79. Texts start empty and colons at scale 0, as the days form may
// be needed instead; CheckTimeGo reveals them.
void CollectWinLayer::BoardfTimeShow(Node* page, int y) {
    Sprite* board = Board();
    if (!page || !board) return;
    const Vec2 clockAt(board->getContentSize().width / 2 - 40, static_cast<float>(y));
    if (Armature* clock = Armature::create("ClockAnimation")) {
        clock->setPosition(clockAt);
        page->addChild(clock, 1, kClockTag);
        clock->getAnimation()->playWithIndex(0);
    }
    const Vec2 hours(clockAt.x + 28, clockAt.y);
    const Vec2 minutes(hours.x + 26, hours.y);
    m_pClock[0] = AddLabel(page, kTimeFont, "", hours, 2);
    m_pClock[1] = AddLabel(page, kTimeFont, ":", Vec2(hours.x + 13, hours.y + 1), 2);
    m_pClock[2] = AddLabel(page, kTimeFont, "", minutes, 2);
    m_pClock[3] = AddLabel(page, kTimeFont, ":", Vec2(minutes.x + 12, hours.y + 1), 2);
    m_pClock[4] = AddLabel(page, kTimeFont, "", Vec2(minutes.x + 25, hours.y), 2);
    if (Label* colon = m_pClock[1].get()) colon->setScale(0);
    if (Label* colon = m_pClock[3].get()) colon->setScale(0);
    // Called directly so that the time stands there from the start and not only after the first
    // second.
    CheckOfferTime(0);
    // The call above may have closed the board and unscheduled the check; scheduling it now would
    // bring it back during the closing.
    if (!IsClosing()) schedule([this](float dt) { CheckOfferTime(dt); }, kCheckKey, 1.0f);
}

// Works the time left out afresh from the clock on each call, so late or skipped ticks add no
// error. It has three outcomes: close the board, show the running clock, or show days and hours.
void CollectWinLayer::CheckOfferTime(float) {
    if (IsClosing()) return;
    const auto now = static_cast<unsigned>(Clock::instance().now());
    const event_board::PeriodLeft left = event_board::PeriodLeftOf(now, m_iPeriodStart);
    if (left.over) {
        unschedule(kCheckKey);
        GuanbiCallback(nullptr);
        return;
    }
    Node* page = PageNode();
    if (left.clock) {
        // The days form gives way to the clock; its labels would stand over the hours.
        if (page) {
            page->removeChildByTag(kDaysTag, true);
            page->removeChildByTag(kHoursTag, true);
        }
        CheckTimeGo(left.hours, left.minutes, left.seconds);
        return;
    }
    if (!page) return;
    // The two labels are made on the first call for a page; later calls only change their texts.
    // Days stand 40 right of the clock and hours another 35 on, at +75.
    if (!page->getChildByTag(kDaysTag)) {
        Node* clock = page->getChildByTag(kClockTag);
        const Sprite* board = Board();
        const Vec2 clockAt =
            clock ? clock->getPosition() : Vec2(board ? board->getContentSize().width / 2 - 40 : 0, 0);
        Label* days = AddLabel(page, kTimeFont, left.days, Vec2(clockAt.x + 40, clockAt.y), 1, kDaysTag);
        AddLabel(page, kTimeFont, left.dayHours,
                 Vec2((days ? days->getPositionX() : clockAt.x + 40) + 35, clockAt.y), 1, kHoursTag);
        return;
    }
    if (auto* days = dynamic_cast<Label*>(page->getChildByTag(kDaysTag))) days->setString(left.days);
    if (auto* hours = dynamic_cast<Label*>(page->getChildByTag(kHoursTag))) hours->setString(left.dayHours);
}

// Fills only the labels that exist. The hours are written without padding, while minutes and
// seconds go through TwoDigits.
void CollectWinLayer::CheckTimeGo(int hours, int minutes, int seconds) {
    if (Label* h = m_pClock[0].get()) h->setString(formatName64("%d", hours));
    if (Label* m = m_pClock[2].get()) m->setString(TwoDigits(static_cast<unsigned>(minutes)));
    Label* second = m_pClock[3].get();
    // The second colon's scale stands for both: below 1 means the clock form has not been shown on
    // this page yet, and later calls skip the step.
    if (second && second->getScale() < 1) {
        second->setScale(1);
        if (Label* first = m_pClock[1].get()) first->setScale(1);
    }
    if (Label* s = m_pClock[4].get()) s->setString(TwoDigits(static_cast<unsigned>(seconds)));
}

// Reads the labels, not the time, so it gives "::" while the days form is showing.
std::string CollectWinLayer::ClockText() const {
    return TextOf(m_pClock[0].get()) + ":" + TextOf(m_pClock[2].get()) + ":" + TextOf(m_pClock[4].get());
}

// Gives an empty text without a page, and a single space when the page has no days and hours
// labels.
std::string CollectWinLayer::DaysText() const {
    Node* page = PageNode();
    if (!page) return {};
    return TextOf(page->getChildByTag(kDaysTag)) + " " + TextOf(page->getChildByTag(kHoursTag));
}

bool CollectWinLayer::ColonsShown() const {
    Label* first = m_pClock[1].get();
    Label* second = m_pClock[3].get();
    return first && second && first->getScale() >= 1 && second->getScale() >= 1;
}
