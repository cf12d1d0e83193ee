/*
 * Runs the challenge's entry pop-up in two forms, chosen once in init from the saved period state:
 * open, with a usable Play button, or closed, with only the countdown and the close button. The
 * countdown labels start empty and are filled by CheckTimeGo, which the owner has to call with the
 * time left. Closing by button and closing by countdown both go through GuanbiCallback, while Play
 * goes through Routes. All of them share m_bClosing, so only one way out can be under way at a
 * time.
 */
#include "game/events/challenge_level_layer.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/events/challenge_rules.h"
#include "game/map/map_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

}  // namespace

ChallengeLevelLayer* ChallengeLevelLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateFor(new (std::nothrow) ChallengeLevelLayer(), std::move(display));
}

bool ChallengeLevelLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 150;
    style.exit = ModalStyle::Exit::Pop;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    m_iPeriod = data->GetChallengeLevel(ChallengeRules::ChallengeStatePeriod);
    // The state is read once and kept in m_iPeriod; a period that opens or closes while the pop-up
    // is up does not change its form.
    const bool open = m_iPeriod >= 0;

    Sprite* board = Sprite::createWithFileOrFrame("ChallengeLevel/ChallengeMenu_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 50);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);
    const Size bs = board->getContentSize();

    if (Sprite* emblem = Sprite::createWithFileOrFrame(open ? "ChallengeLevel/Challenge_Element_1.png"
                                                            : "ChallengeLevel/Challenge_Element_2.png")) {
        emblem->setPosition(bs.width / 2 - 30, bs.height / 2 + 68);
        board->addChild(emblem, 1);
    }
    if (Sprite* tip = Sprite::createWithFileOrFrame(open ? "ChallengeLevel/ChallengeMenu_Tip.png"
                                                         : "ChallengeLevel/ChallengeMenu_CloseTip.png")) {
        tip->setPosition(bs.width / 2, 210);
        board->addChild(tip, 1);
    }
    if (Armature* egg = Armature::create("ChallengeMenu_egg")) {
        egg->setPosition(open ? Vec2(bs.width / 2 + 50, bs.height / 2 + 50) : Vec2(bs.width / 2 + 80, bs.height / 2 + 80));
        board->addChild(egg, 1, kEggTag);
        egg->getAnimation()->playWithIndex(open ? 0 : 1);
    }

    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* play = MenuItemImage::create("ChallengeLevel/ChallengeMenu_Button0.png",
                                                "ChallengeLevel/ChallengeMenu_Button1.png",
                                                [this](Ref* sender) { PlayButtonCall(sender); });
    if (!close || !play) return false;
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 40, bs.height - 80);
    play->setTag(kPlayTag);
    play->setPosition(bs.width / 2, 115);
    // Play is shrunk to nothing instead of left out, so the menu and its tags are the same in both
    // forms; PlayButtonCall refuses a closed period as well.
    if (!open) play->setScale(0);
    // The free runs shown; the display goes straight to the challenge map while this stays the
    // saved runs left.
    m_iRunsShown = std::max(data->GetChallengeLevel(ChallengeRules::ChallengeStateRunsLeft), 0);
    // Runs left can be saved as low as -2, but the badge and this record stop at 0: a saved -1
    // gives 0, a saved 2 gives 2.
    data->setChallengCiShu(m_iRunsShown);
    if (Sprite* badge = Sprite::createWithFileOrFrame("OrderShop/Order1_MakeRemind.png")) {
        const Size ps = play->getContentSize();
        badge->setPosition(ps.width - 15, ps.height - 10);
        play->addChild(badge, 2, kRunsBadgeTag);
        if (Label* runs = Label::createWithBMFont("OrderShop/Order1_MakeRemindNum.fnt", formatName64("%d", m_iRunsShown))) {
            const Size s = badge->getContentSize();
            runs->setPosition(s.width / 2 - 2, s.height / 2);
            badge->addChild(runs);
        }
    }
    Menu* menu = Menu::create(close, play, nullptr);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 2, kMenuTag);

    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.12f), ScaleTo::create(0.12f, 1.0f)));
    TimeShowBoard();
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// Builds the countdown with empty numbers, so only the two colons show until the first
// CheckTimeGo. The colons take the tags between the numbers, 12 and 14.
void ChallengeLevelLayer::TimeShowBoard() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    const bool open = m_iPeriod >= 0;
    const Size bs = board->getContentSize();
    if (Sprite* time = Sprite::createWithFileOrFrame("ChallengeLevel/Time_Board.png")) {
        time->setPosition(bs.width / 2, 180);
        if (!open) time->setScale(0);
        board->addChild(time, 1);
    }
    const char* font = open ? "SpecialOffer_BtnTimeFont_0.fnt" : "ChallengeLevel/ChallengeMenu_Close_Time.fnt";
    const float y = open ? 180 : 120;
    const int f = open ? 20 : 46;
    // Returns null when the label cannot be made; the weak references then stay empty and
    // CheckTimeGo skips that number.
    auto make = [&](const char* text, float x, int tag) {
        Label* label = Label::createWithBMFont(font, text);
        if (label) {
            label->setPosition(x, y);
            board->addChild(label, 2, tag);
        }
        return label;
    };
    // f is the spacing for the chosen font. On a board 600 wide, the open form (f 20) puts hours
    // at 282, colon at 294, minutes at 306, colon at 317 and seconds at 329. The closed form (f
    // 46) gives 256, 281, 306, 330 and 355, so the minutes keep their place and the rest spreads
    // around them.
    const float hx = static_cast<float>(static_cast<int>(bs.width / 2) - f + 2);
    const float mx = hx + static_cast<float>(f + 4);
    m_pHours = make("", hx, kHoursTag);
    make(":", hx + static_cast<float>(f - f / 2 + 2), kHoursTag + 1);
    m_pMinutes = make("", mx, kMinutesTag);
    make(":", mx + static_cast<float>(f - f / 2 + 1), kMinutesTag + 1);
    m_pSeconds = make("", mx + static_cast<float>(f + 3), kSecondsTag);
}

void ChallengeLevelLayer::CheckTimeGo(int hours, int minutes, int seconds) {
    // Once a way out has begun the labels freeze, and a further 0:00:00 cannot close the pop-up
    // again.
    if (m_bClosing) return;
    if (Label* l = m_pHours.get()) l->setString(MapRules::TwoDigits(hours));
    if (Label* l = m_pMinutes.get()) l->setString(MapRules::TwoDigits(minutes));
    if (Label* l = m_pSeconds.get()) l->setString(MapRules::TwoDigits(seconds));
    // All three must be exactly 0. ChallengeRules::SplitTime gives that for any time of zero or
    // less, so a tick that comes late still closes when its values come from there.
    if (hours == 0 && minutes == 0 && seconds == 0) GuanbiCallback(nullptr);
}

std::string ChallengeLevelLayer::TimeShown() const {
    auto text = [](const WeakRef<Label>& label) { return label ? label->getString() : std::string(); };
    return text(m_pHours) + ":" + text(m_pMinutes) + ":" + text(m_pSeconds);
}

// Offers the close and not Play, and only when the opening bounce has ended and no way out has
// begun.
Node* ChallengeLevelLayer::PlainWayOut() {
    Sprite* board = m_pBoard.get();
    if (m_bClosing || !board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

// Takes a null sender, as the countdown passes one. The flag comes first, so neither a second
// press nor a tick during the exit can start another close.
void ChallengeLevelLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    Click();
    if (Sprite* board = m_pBoard.get()) board->stopAllActions();
    PlayExit([this] { RemoveitselfCallBack(); });
    // Called without waiting for the exit callback, so the display can move its columns back while
    // the pop-up is still leaving.
    if (MapDisplayCalls* display = Opener()) display->ButtonShowMove();
}

void ChallengeLevelLayer::RemoveitselfCallBack() {
    LeaveThen();
}

void ChallengeLevelLayer::PlayButtonCall(Ref*) {
    if (m_bClosing || m_iPeriod < 0) return;
    m_bClosing = true;
    Click();
    // The flag is set before the route is tried, to block further presses and ticks; if the route
    // fails it is cleared again, so the pop-up stays usable.
    if (!Routes::GoToChallengeMap()) m_bClosing = false;
}
