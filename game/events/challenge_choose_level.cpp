/*
 * Builds a vertical map of twelve challenge levels on three stacked boards, with a win progress
 * bar and a countdown on top. init copies the saved challenge state into members, and the boards,
 * buttons and bar are built from those copies, so code that changes the saved state has to read it
 * back before redrawing. After half a second a due gift or a finished run is offered, the gift
 * first, and m_bOfferPending keeps the expired countdown from leaving until the offer ends. Swipes
 * go through MoveSceneBoard, which changes m_iCurrentBoard at once while the slide still runs. The
 * exits to a level or back to the level map set m_bLeaving first, so a second tap does nothing.
 */
#include "game/events/challenge_choose_level.h"

#include <cstdio>
#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/events/challenge_fail_reward.h"
#include "game/events/challenge_rules.h"
#include "game/map/map_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"
#include "game/shell/screen_layout.h"

using namespace engine;
using namespace ChallengeRules;

namespace {

constexpr float kBoardWidth = 600;
constexpr float kBoardHeight = 1036;
constexpr float kBoardBelowY = -345;  // the board height over -3, in whole units
// How far above the centre a board ahead waits, per step: with board 1 current, board 2 sits 250
// above the centre and board 3 sits 500 above.
constexpr float kBoardStep = 250;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// Cuts the clock to unsigned seconds; CheckTimeGo widens the sum again before it subtracts.
unsigned Now() {
    return static_cast<unsigned>(Clock::instance().now());
}

// One armature hung on boards 1 and 2. The place "at" is used while its board is current or still
// ahead, "away" once its board has been passed.
struct Decoration {
    const char* movement;
    int z, tag;
    Vec2 at, away;  // at or above the current board, and below it
};
constexpr Decoration kDecorations[] = {
    {"3", 1, 10, {0, 268}, {0, 268}},
    {"2_zuo", 3, 13, {0, 0}, {-150, 0}},
    {"2_you", 3, 14, {0, 0}, {150, 0}},
    {"1_zuo", 3, 11, {-126, -265}, {-426, 185}},
    {"1_you", 3, 12, {164, -290}, {464, 160}},
};
// How far each decoration moves when its board goes forward (back: the opposite).
struct DecorationShift {
    int tag;
    Vec2 by;
};
// For these tags the shift equals away minus at in kDecorations, and the two tables must stay in
// step: tag 11 goes from (-126, -265) by (-300, 450) to (-426, 185). Otherwise a board built as
// passed would not bring its decorations home when swiped back.
constexpr DecorationShift kForwardShift[] = {{13, {-150, 0}}, {14, {150, 0}}, {11, {-300, 450}}, {12, {300, 450}}};

// Button places in the board's own coordinates, indexed by level minus 1: entries 0 to 4 belong to
// board 1, 5 to 9 to board 2, 10 and 11 to board 3.
constexpr Vec2 kButtonAt[ChallengeRules::kLevels] = {{38, -294}, {-51, -190}, {44, -103}, {-62, -33},
                                                     {14, 33},   {41, -264},  {-48, -169}, {28, -85},
                                                     {-48, -25}, {15, 33},    {-40, -240}, {50, -110}};

// These are the last levels of the three boards.
bool GiftLevel(int n) {
    return n == 5 || n == 10 || n == 12;
}

}  // namespace

// Returns null only when the scene itself cannot be made; if the map layer fails, the caller gets
// an empty scene. ChallengeMapTag is the tag by which the layer can be found in the scene.
Scene* ChallengeChooseLevel::createScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (ChallengeChooseLevel* map = ChallengeChooseLevel::create()) {
        map->setPosition(Vec2::ZERO);
        scene->addChild(map, -1, ChallengeMapTag);
    }
    return scene;
}

bool ChallengeChooseLevel::init() {
    if (!Layer::init()) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    m_iNewestLevel = data->GetLevelOfCurrent();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iHearts = data->GetChallengeLevel(ChallengeStateHearts);
    m_iNextLevel = data->GetChallengeLevel(ChallengeStateNextLevel);
    m_iSpare = data->GetChallengeLevel(ChallengeStateSpare);
    m_iLevelsWon = data->GetChallengeLevel(ChallengeStateLevelsWon);
    m_iGiftsClaimed = data->GetChallengeLevel(ChallengeStateGiftsClaimed);
    m_iRunsLeft = data->GetChallengeLevel(ChallengeStateRunsLeft);
    m_iCoins = data->getTotalCoin();
    // Must come before BuildBoards, which places the boards relative to this one and gives the
    // actor and speaker to it alone.
    m_iCurrentBoard = BoardOfLevel(m_iNextLevel);

    BuildBoards();

    if (MenuItemImage* back = MenuItemImage::create("ChallengeLevel/ChallengeLevel_Back0.png",
                                                    "ChallengeLevel/ChallengeLevel_Back1.png",
                                                    [this](Ref* sender) { GuanbiCallback(sender); })) {
        back->setTag(kBackItemTag);
        back->setPosition(static_cast<float>(m_iFitX + 60), static_cast<float>(m_iFitY / 4 + 140));
        if (Menu* menu = Menu::create(back, nullptr)) {
            menu->setPosition(0, 0);
            addChild(menu, 5, kBackMenuTag);
        }
    }
    BuildProgress();

    // A gift goes before the run's end; when both are due, ClaimRewardCallback goes on to the end
    // itself. The pending flag has to be set before TimeShowBoard below, because that checks the
    // countdown immediately and an expired period would otherwise schedule the way out over the
    // offer. GiftDue is asked only here, so one visit offers at most one gift.
    if (GiftDue(m_iLevelsWon, m_iGiftsClaimed)) {
        m_bOfferPending = true;
        scheduleOnce([this](float) { GiftGetRewardCall(); }, 0.5f, "gift_offer");
    } else if (RunIsOver()) {
        m_bOfferPending = true;
        scheduleOnce([this](float) { GameEndRewardCall(); }, 0.5f, "run_end");
    }
    // The countdown hangs at the bottom centre of the progress board. Without that sprite no clock
    // is started, so the period's end is not noticed here.
    if (Sprite* progress = m_pProgressBoard.get())
        TimeShowBoard(Vec2(progress->getContentSize().width / 2, 0));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return OnTouchBegan(t, e); };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [this](Touch* t, Event* e) { OnTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setKeyboardEnabled(true);
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// ---------------------------------------------------------------- boards

Node* ChallengeChooseLevel::Board(int i) const {
    return getChildByTag(i);
}

// Lays out the three boards around the current one, K. With K = 2, board 1 is below the view,
// enlarged and transparent, board 2 is centred and opaque, and board 3 is 250 above, shrunk and
// transparent. These are the starting poses that MoveSceneBoard slides from. Boards are added with
// their number as tag, which is how Board finds them.
void ChallengeChooseLevel::BuildBoards() {
    const float w = m_VisibleSize.width, h = m_VisibleSize.height;
    const int K = m_iCurrentBoard;
    for (int i = 1; i <= 3; ++i) {
        Armature* board = Armature::create(formatName64("ChallengeLevel_AmScene%d", i));
        if (!board) continue;
        // Lets the opacity 0 of a waiting board hide its buttons and decorations as well.
        board->setCascadeOpacityEnabled(true);
        if (i >= K) {
            board->setPosition(w / 2, h / 2 + kBoardStep * static_cast<float>(i - K));
        } else {
            board->setPosition(w / 2, kBoardBelowY);
        }
        if (i > K) {
            board->setScale(0.7f);
            board->setOpacity(0);
        } else if (i < K) {
            board->setScale(2.5f);
            board->setOpacity(0);
        }
        // Multiplies the scale set just above, so it has to follow it: a view 1295 high gives 1295
        // / 1036 = 1.25, and a waiting board goes from 0.7 to 0.875 in y. The width is looked at
        // only when the height needs no stretching.
        if (h / kBoardHeight > 1) {
            board->setScaleY(board->getScaleY() * h / kBoardHeight);
        } else if (w / kBoardWidth > 1) {
            board->setScaleX(board->getScaleX() * w / kBoardWidth);
        }
        // Lower boards get the higher z (3, 2, 1), so a passed board sinks in front of the one
        // that replaces it.
        addChild(board, 4 - i, i);
        if (i < 3) {
            board->getAnimation()->play("2_di");
            for (const Decoration& d : kDecorations)
                CreateArmOnBoard(board, formatName64("ChallengeLevel_AmScene%d", i), d.movement, i < K ? d.away : d.at,
                                 d.z, d.tag);
        } else {
            board->getAnimation()->playWithIndex(2);
            if (Armature* glow = CreateArmOnBoard(board, "ChallengeLevel_AmScene3", "guang", Vec2::ZERO, 1, -1))
                glow->getAnimation()->play("guang");
            // The movement is chosen by index: 1 once the next level is one past the last, meaning
            // all levels are won, else 0.
            if (Armature* top = CreateArmOnBoard(board, "ChallengeLevel_AmScene3", "", Vec2::ZERO, 2, -1))
                top->getAnimation()->playWithIndex(m_iNextLevel == kLevels + 1 ? 1 : 0);
        }
        CreateButtonOnBoard(board, i);
        // What follows is for the current board only; the other two are finished at this point.
        if (i != K) continue;
        const bool third = i == 3;
        if (Armature* actor = CreateArmOnBoard(board, "Challenge_ArmActor", "", third ? Vec2(60, 50) : Vec2(20, 160), 3, -1)) {
            actor->getAnimation()->playWithIndex(0);
            actor->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& id) {
                    if (type == MovementEventType::COMPLETE) ArmActionOverCall(a, id);
                });
        }
        if (m_iNextLevel <= 5) AddSparkle(board);
        // The speaker starts at scale 0, appears after 0.6 s with movement 2 and changes to
        // movement 3 at 4 s. The callbacks hold it weakly, since the speaker owns the action that
        // owns them and a strong reference would form a cycle.
        if (m_iNextLevel <= 11) {
            if (Armature* speaker = CreateArmOnBoard(board, "Challenge_ArmActor", "",
                                                     third ? Vec2(-85, 100) : Vec2(-125, 210), 3, -1)) {
                speaker->setScale(0);
                WeakRef<Armature> held(speaker);
                speaker->runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([held] {
                                                        if (Armature* a = held.get()) {
                                                            a->setScale(1);
                                                            a->getAnimation()->playWithIndex(2);
                                                        }
                                                    }),
                                                    DelayTime::create(3.4f), CallFunc::create([held] {
                                                        if (Armature* a = held.get()) a->getAnimation()->playWithIndex(3);
                                                    })));
            }
        }
    }
}

// Returns null when the board or the armature is missing, so callers check before they use the
// result. An empty movement starts nothing and leaves the caller to pick one by index.
Armature* ChallengeChooseLevel::CreateArmOnBoard(Node* board, const std::string& file, const std::string& movement,
                                                 const Vec2& position, int z, int tag) {
    if (!board) return nullptr;
    Armature* arm = Armature::create(file);
    if (!arm) return nullptr;
    arm->setPosition(position);
    board->addChild(arm, z, tag);
    if (!movement.empty()) arm->getAnimation()->play(movement);
    return arm;
}

// Can be called repeatedly: the tag check keeps a board to one sparkle. MoveSceneBoard removes it
// as board 1 is left and adds it again on the way back.
void ChallengeChooseLevel::AddSparkle(Node* board) {
    if (board && !board->getChildByTag(kSparkleTag))
        CreateArmOnBoard(board, "ChallengeLevel_AmScene1", "lizi", Vec2(164, -290), 3, kSparkleTag);
}

// When one of these two movements completes, the actor goes on to movement 1; the end of any other
// movement changes nothing.
void ChallengeChooseLevel::ArmActionOverCall(Armature* actor, const std::string& movement) {
    if (actor && (movement == "good" || movement == "mao_1")) actor->getAnimation()->playWithIndex(1);
}

// Makes the buttons of board b: levels 1 to 5, 6 to 10, or 11 up to kLevels. The looks come from
// m_iNextLevel, so EndRewardComeBack calls this again after a new run has begun.
void ChallengeChooseLevel::CreateButtonOnBoard(Node* board, int b) {
    if (!board) return;
    const int first = 5 * b - 4;
    const int last = b == 3 ? kLevels : first + 4;
    for (int n = first; n <= last; ++n) {
        const int k = n - first;
        board->removeChildByTag(n);
        const bool cleared = n < m_iNextLevel;
        ui::Button* button = nullptr;
        // Tested before "cleared", so a gift level keeps its gift picture after it is won.
        if (GiftLevel(n)) {
            const char* gift = "ChallengeLevel/ChallengeLevel_GiftLv.png";
            button = ui::Button::create(gift, gift, gift);
        } else if (cleared) {
            const char* done = "ChallengeLevel/ChallengeLevel_LVCleared.png";
            button = ui::Button::create(done, done, done);
        } else {
            button = ui::Button::create("ChallengeLevel/ChallengeMap_Button0.png", "ChallengeLevel/ChallengeMap_Button1.png",
                                        "ChallengeLevel/ChallengeMap_Button2.png");
        }
        if (!button) continue;
        const Size bs = button->getContentSize();
        // Only the next level can be pressed; cleared and later levels are disabled. When the next
        // level is past the last one, no button is enabled at all. A gift level that is also next
        // gets both this light and the larger one below.
        if (n == m_iNextLevel) {
            if (Armature* light = Armature::create("light1")) {
                light->setPosition(bs.width / 2, bs.height / 2);
                light->setScale(0.75f);
                button->addChild(light, -2);
                light->getAnimation()->playWithIndex(1);
            }
        } else {
            button->setEnabled(false);
        }
        if (GiftLevel(n)) {
            if (Armature* light = Armature::create("light1")) {
                light->setPosition(bs.width / 2, bs.height / 2);
                light->setScale(1.75f);
                button->addChild(light, -2);
                light->getAnimation()->playWithIndex(2);
            }
        }
        button->setPosition(kButtonAt[n - 1]);
        // Buttons shrink up the board, as if further off: the first has scale 1.0, the fifth 0.6.
        button->setScale(1.0f - 0.1f * static_cast<float>(k));
        // ChooseCallback reads the level back from this action tag.
        button->setActionTag(n);
        button->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { ChooseCallback(sender, static_cast<int>(type)); });
        board->addChild(button, 3, n);
        if (Label* number = Label::createWithBMFont("ChallengeLevel/ChallengeLevel_ButtonNum.fnt", formatName64("%d", n))) {
            number->setPosition(bs.width / 2, 15);
            button->addChild(number, 1);
        }
    }
}

// Null for a number outside 1 to kLevels, which includes the value one past the end that stands
// for a completed run, and null when the board or button was not made.
Node* ChallengeChooseLevel::LevelButton(int n) const {
    if (n < 1 || n > kLevels) return nullptr;
    Node* board = Board(BoardOfLevel(n));
    return board ? board->getChildByTag(n) : nullptr;
}

// ---------------------------------------------------------------- progress and countdown

void ChallengeChooseLevel::BuildProgress() {
    Sprite* progress = Sprite::createWithFileOrFrame("ChallengeLevel/LevelChoose_ProgressBoard.png");
    if (!progress) return;
    const Size ps = progress->getContentSize();
    progress->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height - ps.height / 2);
    addChild(progress, 4, kProgressBoardTag);
    m_pProgressBoard = progress;

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithFileOrFrame("ChallengeLevel/Level_ProgressColor.png"));
    if (bar) {
        bar->setType(ProgressTimer::Type::BAR);
        // Together with the change rate of (1, 0), the midpoint x of 0 makes the bar grow from
        // left to right at full height.
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(ps.width / 2, ps.height / 2 + 8);
        bar->setPercentage(static_cast<float>(ProgressPercent(m_iLevelsWon)));
        progress->addChild(bar, 3, kBarTag);
        m_pBar = bar;
    }
    if (Sprite* tip = Sprite::createWithFileOrFrame("ChallengeLevel/Level_ProgressTip.png")) {
        tip->setPosition(40, ps.height / 2 + 11);
        progress->addChild(tip, 4);
        if (Label* wins = Label::createWithBMFont("DailyQuest_TargetFont.fnt", formatName64("%d", m_iLevelsWon))) {
            wins->setPosition(tip->getPositionX(), tip->getPositionY() - 25);
            progress->addChild(wins, 4, kWinsLabelTag);
        }
    }
    // The gift icons are children of the bar, so without it there are none and the count of
    // reached gifts is not updated.
    if (!bar) return;
    static const int kStyle[kGiftCount] = {1, 1, 2, 2, 3};
    const Size bs = bar->getContentSize();
    m_iGiftsReached = 0;
    for (int j = 0; j < kGiftCount; ++j) {
        const std::string picture = formatName64("ChallengeLevel/ChallengeLevel_Reward_%d.png", kStyle[j]);
        ui::Button* icon = ui::Button::create(picture, picture, picture);
        if (!icon) continue;
        icon->setPosition(Vec2(static_cast<float>(static_cast<int>(bs.width) * kGiftPositions[j] / 100),
                               bs.height / 2 + 5));
        // Gift numbers start at 1 here; LevelGiftCall uses the number to pick the contents picture
        // and its anchor.
        icon->setActionTag(j + 1);
        icon->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { LevelGiftCall(sender, static_cast<int>(type)); });
        bar->addChild(icon, 3, j + 1);
        // Icons whose threshold is not reached stay enabled and show their contents when tapped.
        // The others are disabled and get the ready animation.
        if (m_iLevelsWon < kGiftThresholds[j]) continue;
        ++m_iGiftsReached;
        icon->setEnabled(false);
        if (Armature* ready = Armature::create("Food_Ready")) {
            const Size is = icon->getContentSize();
            ready->setPosition(is.width / 2, is.height / 2 - 16);
            ready->setScale(0.27f);
            icon->addChild(ready, 1, kContentTag);
            ready->getAnimation()->playWithIndex(1);
        }
    }
}

// Puts the clock on the progress board, in that board's coordinates. The parts are laid out from
// x: with x = 300 the hours are at 283, the minutes at 311 and the seconds at 337, with the colons
// at 297 and 324.
void ChallengeChooseLevel::TimeShowBoard(const Vec2& position) {
    Sprite* progress = m_pProgressBoard.get();
    if (!progress) return;
    if (Sprite* board = Sprite::createWithFileOrFrame("ChallengeLevel/Time_Board.png")) {
        board->setPosition(position);
        progress->addChild(board, 2);
    }
    const char* font = "SpecialOffer_BtnTimeFont_0.fnt";
    auto make = [&](const char* text, Vec2 at, int tag) {
        Label* label = Label::createWithBMFont(font, text);
        if (label) {
            label->setPosition(at);
            progress->addChild(label, 2, tag);
        }
        return label;
    };
    const Vec2 hours(position.x - 17, position.y);
    const Vec2 minutes(hours.x + 28, hours.y);
    m_pHours = make("", hours, kHoursTag);
    make(":", Vec2(hours.x + 14, hours.y + 1), kHoursTag + 1);
    m_pMinutes = make("", minutes, kMinutesTag);
    make(":", Vec2(minutes.x + 13, hours.y + 1), kMinutesTag + 1);
    m_pSeconds = make("", Vec2(minutes.x + 26, hours.y), kSecondsTag);
    // The period start is read once, so the countdown runs against this value for as long as the
    // screen is open.
    m_uPeriodStart = GlobalData::instance()->getSecialOfferTimeRecord(ChallengePeriodStart);
    m_bPeriodOver = false;
    // Fills the empty labels at once instead of leaving them blank for the first second.
    CheckTimeGo();
    schedule([this](float) { CheckTimeGo(); }, "period_clock", 1.0f);
}

void ChallengeChooseLevel::CheckTimeGo() {
    // Worked out in signed 64 bits, so an expired period gives a negative number rather than
    // wrapping: five seconds past the end gives -5 and takes the branch below.
    const long long left = static_cast<long long>(m_uPeriodStart) + kPeriodLength - Now();
    auto show = [](const WeakRef<Label>& label, const std::string& text) {
        if (Label* l = label.get()) l->setString(text);
    };
    if (left <= 0) {
        show(m_pHours, "0");
        show(m_pMinutes, "00");
        show(m_pSeconds, "00");
        // The flag also tells GuanbiCallback to close the period on the way out, so it is set
        // before LeaveWhenFree.
        if (!m_bPeriodOver) {
            m_bPeriodOver = true;
            unschedule("period_clock");
        }
        LeaveWhenFree();
        return;
    }
    const Clock3 c = SplitTime(left);
    show(m_pHours, formatName64("%d", c.hours));
    show(m_pMinutes, MapRules::TwoDigits(c.minutes));
    show(m_pSeconds, MapRules::TwoDigits(c.seconds));
}

// Joins the texts of the labels, such as "0:00:00" at the end of the period; a label that is gone
// counts as an empty text.
std::string ChallengeChooseLevel::TimeShown() const {
    auto text = [](const WeakRef<Label>& label) { return label ? label->getString() : std::string(); };
    return text(m_pHours) + ":" + text(m_pMinutes) + ":" + text(m_pSeconds);
}

// Starts the exit once the period is over and no offer is open. It is called from the clock and
// again from the two places that end an offer, because the period may run out while a gift or
// reward is up. m_bLeaveScheduled keeps repeated calls from scheduling it twice.
void ChallengeChooseLevel::LeaveWhenFree() {
    if (!m_bPeriodOver || m_bOfferPending || m_bLeaveScheduled || m_bLeaving) return;
    m_bLeaveScheduled = true;
    scheduleOnce([this](float) { EndGameBoardTime(); }, 1.2f, "period_leave");
}

void ChallengeChooseLevel::EndGameBoardTime() {
    GuanbiCallback(nullptr);
}

// ---------------------------------------------------------------- touches and boards

bool ChallengeChooseLevel::OnTouchBegan(Touch* touch, Event*) {
    if (Node* content = m_pContent.get()) content->removeFromParentAndCleanup(true);
    m_pContent = nullptr;
    m_TouchBegan = convertToNodeSpace(touch->getLocation());
    return true;
}

void ChallengeChooseLevel::OnTouchEnded(Touch* touch, Event*) {
    // Only the vertical distance counts, and it must be more than kSwipe; a shorter drag leaves
    // the board where it is.
    const int dy = static_cast<int>(convertToNodeSpace(touch->getLocation()).y - m_TouchBegan.y);
    if (dy < -kSwipe || dy > kSwipe) MoveSceneBoard(dy);
}

// Moves one board on for d below 1, a downward drag, and one board back otherwise; at either end
// nothing happens. Callers that want to go back pass a positive value such as kSwipe.
void ChallengeChooseLevel::MoveSceneBoard(int d) {
    const int K = m_iCurrentBoard;
    const bool forward = d < 1;
    if ((forward && K == 3) || (!forward && K == 1)) return;
    Node* current = Board(K);
    Node* incoming = Board(forward ? K + 1 : K - 1);
    if (!current || !incoming) return;
    // Only the leaving board's action has this tag, so a swipe back waits until that board has
    // gone, while another step in the same direction can start sooner. The decorations depend on
    // it: they use relative moves that end no later than the tagged action, and an overlapping
    // reverse move would compete with them.
    if (current->getActionByTag(kBoardActionTag) || incoming->getActionByTag(kBoardActionTag)) return;
    const float w = m_VisibleSize.width, h = m_VisibleSize.height;
    const Vec2 centre(w / 2, h / 2);
    WeakRef<Node> leaving(current);
    // The leaving board stays opaque while it slides and is hidden at the end, which returns it to
    // the transparent state that BuildBoards gives waiting boards.
    auto hide = CallFunc::create([leaving] {
        if (Node* board = leaving.get()) board->setOpacity(0);
    });
    Action* away = nullptr;
    if (forward) {
        away = Sequence::create(
            Spawn::create(MoveTo::create(0.8f, Vec2(w / 2, kBoardBelowY)), ScaleTo::create(0.8f, 2.8f), FadeTo::create(0.8f, 255)),
            hide);
        if (K == 1) current->removeChildByTag(kSparkleTag);
        if (current->getChildByTag(10)) {
            for (const DecorationShift& s : kForwardShift)
                if (Node* n = current->getChildByTag(s.tag)) n->runAction(MoveBy::create(0.8f, s.by));
            if (Node* top = current->getChildByTag(10)) top->runAction(FadeTo::create(0.6f, 0));
        }
        incoming->setOpacity(220);
    } else {
        away = Sequence::create(Spawn::create(MoveTo::create(1.0f, Vec2(w / 2, h / 2 + kBoardStep)),
                                              ScaleTo::create(1.0f, 0.7f), FadeTo::create(1.0f, 255)),
                                hide);
        if (incoming->getChildByTag(10)) {
            // The forward shift with its signs turned: tag 11 goes from (-426, 185) by (300, -450)
            // back to (-126, -265).
            for (const DecorationShift& s : kForwardShift)
                if (Node* n = incoming->getChildByTag(s.tag)) n->runAction(MoveBy::create(0.6f, Vec2(-s.by.x, -s.by.y)));
            if (Node* top = incoming->getChildByTag(10)) top->runAction(FadeTo::create(0.7f, 255));
        }
        incoming->setOpacity(210);
        if (K == 2) AddSparkle(incoming);
    }
    away->setTag(kBoardActionTag);
    current->runAction(away);
    incoming->runAction(Spawn::create(MoveTo::create(0.6f, centre), ScaleTo::create(0.6f, 1.0f), FadeTo::create(0.6f, 255)));
    // Changed before the slides finish, so code that needs a resting board has to look at its
    // actions too, as PlainWayOut does.
    m_iCurrentBoard = forward ? K + 1 : K - 1;
}

// ---------------------------------------------------------------- buttons

void ChallengeChooseLevel::ChooseCallback(Ref* sender, int touchEvent) {
    if (touchEvent != static_cast<int>(ui::Widget::TouchEventType::ENDED)) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button || !button->isEnabled() || m_bLeaving) return;
    const int n = button->getActionTag();
    if (n != m_iNextLevel) return;
    m_bLeaving = true;
    Click();
    // Mode 2, hard level 0, the level's entry of the challenge list, through the loading scene.
    if (!Routes::StartLevel(LevelStart{ModeChallenge, n - 1, 0})) m_bLeaving = false;
}

// Shows what gift t holds, in a panel hanging below its icon; one panel is open at a time, so the
// old one goes first.
void ChallengeChooseLevel::LevelGiftCall(Ref* icon, int touchEvent) {
    if (touchEvent != static_cast<int>(ui::Widget::TouchEventType::ENDED)) return;
    auto* button = dynamic_cast<ui::Button*>(icon);
    if (!button) return;
    const int t = button->getActionTag();
    if (Node* old = m_pContent.get()) old->removeFromParentAndCleanup(true);
    m_pContent = nullptr;
    Sprite* content = Sprite::createWithFileOrFrame(formatName64("ChallengeLevel/ChallengeLevel_RewardConente%d.png", t));
    if (!content) return;
    // The anchor x grows with t (0.45, 0.5, 0.55, 0.6, then 0.8), which moves the panel further
    // left under the icons towards the right end.
    content->setAnchorPoint(t == 5 ? Vec2(0.8f, 1) : Vec2(0.4f + 0.05f * static_cast<float>(t), 1));
    content->setPosition(button->getContentSize().width / 2, 0);
    content->setScale(0);
    button->addChild(content, 4, kContentTag);
    content->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 0.9f)));
    m_pContent = content;
}

// Shared by the back button and the expired countdown, which passes a null sender. An expired
// period is closed before the map is left, and a route that fails lowers the flag again.
void ChallengeChooseLevel::GuanbiCallback(Ref*) {
    if (m_bLeaving) return;
    Click();
    if (m_bPeriodOver) ApplyClosePeriod(Now(), 0);
    m_bLeaving = true;
    if (!Routes::GoToLevelMap()) m_bLeaving = false;
}

void ChallengeChooseLevel::SetCoinNewNum() {
    m_iCoins = GlobalData::instance()->getTotalCoin();
}

// ---------------------------------------------------------------- gifts and the run's end

bool ChallengeChooseLevel::RunIsOver() const {
    return RunOver(m_iHearts, m_iNextLevel);
}

// Shows the due gift over a dark backdrop that swallows touches. The backdrop is added first at
// the same z, so the gift and its claim button lie over it.
void ChallengeChooseLevel::GiftGetRewardCall() {
    const float w = m_VisibleSize.width, h = m_VisibleSize.height;
    m_bClaimed = false;
    if (Sprite* backdrop = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        backdrop->setPosition(w / 2, h / 2);
        backdrop->setOpacity(240);
        ScaleToCover(backdrop, m_VisibleSize);
        addChild(backdrop, 5, kGiftBackdropTag);
        auto* swallow = EventListenerTouchOneByOne::create();
        swallow->setSwallowTouches(true);
        swallow->onTouchBegan = [](Touch*, Event*) { return true; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, backdrop);
    }
    Armature* gift = Armature::create("Challengelevel_Open_Reward");
    if (!gift) {
        // Nothing to show it on: the gift is still granted, as a claim would.
        ClaimRewardCallback(nullptr);
        return;
    }
    gift->setPosition(w / 2, h / 2 + 40);
    addChild(gift, 5, kGiftArmatureTag);
    // The gift it shows is the one the claim grants.
    gift->getAnimation()->playWithIndex(m_iGiftsClaimed);
    if (MenuItemImage* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                                     [this](Ref* sender) { ClaimRewardCallback(sender); })) {
        claim->setTag(kClaimItemTag);
        claim->setPosition(30, -190);
        claim->setScale(0);
        // The claim button reaches full size 1.7 s after the gift appears; PlainWayOut does not
        // offer it earlier.
        claim->runAction(Sequence::create(DelayTime::create(1.4f), ScaleTo::create(0.3f, 1.0f)));
        if (Menu* menu = Menu::create(claim, nullptr)) {
            menu->setPosition(0, 0);
            gift->addChild(menu, 2, kClaimMenuTag);
        }
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/DailyReward_OpenGift.mp3");
}

// Grants the gift once: m_bClaimed turns away a second tap while the animations run. It also works
// without any gift on screen, as when the armature could not be made.
void ChallengeChooseLevel::ClaimRewardCallback(Ref*) {
    if (m_bClaimed) return;
    m_bClaimed = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    if (Node* gift = getChildByTag(kGiftArmatureTag)) {
        if (Node* menu = gift->getChildByTag(kClaimMenuTag)) menu->setVisible(false);
        gift->runAction(Sequence::create(ScaleTo::create(0.3f, 0), RemoveSelf::create()));
    }
    if (Node* backdrop = getChildByTag(kGiftBackdropTag))
        backdrop->runAction(Sequence::create(FadeTo::create(0.5f, 0), RemoveSelf::create()));
    if (ApplyClaimGift()) ++m_iGiftsClaimed;
    if (RunIsOver()) {
        // The 0.7 s outlast the gift's 0.3 s shrink and the backdrop's 0.5 s fade. m_bOfferPending
        // stays set through the wait, so the countdown cannot leave in between.
        scheduleOnce([this](float) { GameEndRewardCall(); }, 0.7f, "run_end");
        return;
    }
    m_bOfferPending = false;
    LeaveWhenFree();
}

// With no reward tier, or no reward layer to show, the run is ended directly; otherwise the offer
// stays pending until EndRewardComeBack. The tag check keeps a second layer from opening.
void ChallengeChooseLevel::GameEndRewardCall() {
    if (getChildByTag(kRewardTag)) return;
    if (RewardTier(m_iNextLevel) == 0) {
        EndRewardComeBack();
        return;
    }
    ChallengeFailReward* reward = ChallengeFailReward::create(this);
    if (!reward) {
        EndRewardComeBack();
        return;
    }
    reward->OpenOn(this, 5, kRewardTag);
}

// Ends the run in the saved state, reads the new run's values back, then rebuilds the buttons from
// them and slides back to board 1. The order matters, because the buttons are drawn from
// m_iNextLevel.
void ChallengeChooseLevel::EndRewardComeBack() {
    ApplyRunEndAndStartNext();
    GlobalData* data = GlobalData::instance();
    m_iHearts = data->GetChallengeLevel(ChallengeStateHearts);
    m_iNextLevel = data->GetChallengeLevel(ChallengeStateNextLevel);
    m_iRunsLeft = data->GetChallengeLevel(ChallengeStateRunsLeft);
    m_iCoins = data->getTotalCoin();
    for (int b = 1; b <= m_iCurrentBoard; ++b) CreateButtonOnBoard(Board(b), b);
    if (m_iCurrentBoard == 2) {
        MoveSceneBoard(kSwipe);
    } else if (m_iCurrentBoard == 3) {
        MoveSceneBoard(kSwipe);
        // Two steps are needed from board 3. By 0.6 s board 2 has slid in; board 3 is still
        // leaving, but that does not block the step, as only boards 2 and 1 are checked.
        scheduleOnce([this](float) { MoveSceneBoard(kSwipe); }, 0.6f, "board_back");
    }
    m_bOfferPending = false;
    LeaveWhenFree();
}

// Finds the one control that moves the player on, or null while there is none to press. The gift
// and the reward are looked at before m_bOfferPending, since that flag is still set while they are
// up.
Node* ChallengeChooseLevel::PlainWayOut() const {
    if (m_bLeaving || m_bLeaveScheduled) return nullptr;
    if (Node* gift = getChildByTag(kGiftArmatureTag)) {
        Node* menu = gift->getChildByTag(kClaimMenuTag);
        Node* claim = menu ? menu->getChildByTag(kClaimItemTag) : nullptr;
        return claim && claim->getScale() >= 1 && !m_bClaimed ? claim : nullptr;
    }
    if (auto* reward = dynamic_cast<ChallengeFailReward*>(getChildByTag(kRewardTag))) return reward->PlainWayOut();
    if (m_bOfferPending) return nullptr;
    Node* board = Board(m_iCurrentBoard);
    // The arriving board's slide has no board tag, so the count of running actions is what catches
    // it.
    if (!board || board->getActionByTag(kBoardActionTag) || board->getNumberOfRunningActions() > 0) return nullptr;
    // After a swipe to another board the next level's button is out of view, so nothing is
    // offered.
    if (BoardOfLevel(m_iNextLevel) != m_iCurrentBoard) return nullptr;
    return LevelButton(m_iNextLevel);
}
