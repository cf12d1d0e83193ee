/*
 * Asks whether a running level is to be given up, and on the newest level puts a warning between
 * the first Yes and the end. NextSceneCallBack is the hub of the Yes path: it turns the quit
 * board's target box into a strawberry warning, swaps in a loss board, or lets the front board fly
 * out and ends in ContinueRemoveItself, which reports the failed level. No and close run through
 * ShrinkAndResume to RemoveItself, which lets the board play on. What has been shown is remembered
 * in the scene itself, by the loss board and by a tagged child of the target box. m_bLeaving is
 * shared by both ways out, so the first one taken wins. Much of the content arrives by timers,
 * which therefore look up their board again and stop if it has gone.
 */
#include "game/level_dialogs/quit_level_layer.h"

#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDimOpacity = 160;

MenuItemImage* Button(const char* normal, const char* selected, int tag,
                      const std::function<void(Ref*)>& call, const Vec2& at) {
    MenuItemImage* item = MenuItemImage::create(normal, selected, call);
    if (!item) return nullptr;
    item->setTag(tag);
    item->setPosition(at);
    return item;
}

// Takes null for a button that could not be made and builds the menu from the rest. Quit board and
// loss board both use kMenuTag, which does not clash because the menus have different parents.
void AddMenu(Node* board, int z, MenuItemImage* close, MenuItemImage* yes, MenuItemImage* no) {
    std::vector<MenuItem*> items;
    for (MenuItemImage* item : {close, yes, no}) {
        if (item) items.push_back(item);
    }
    if (Menu* menu = Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        board->addChild(menu, z, QuitLevelLayer::kMenuTag);
    }
}

// Null when the armature cannot be made; callers then go on without the figure. A returned one
// already belongs to `parent`.
Armature* AddArmature(Node* parent, const char* name, const Vec2& at, int z) {
    Armature* armature = Armature::create(name);
    if (!armature) return nullptr;
    armature->setPosition(at);
    parent->addChild(armature, z);
    return armature;
}

}  // namespace

QuitLevelLayer* QuitLevelLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) QuitLevelLayer(), std::move(board));
}

// Hard levels count from 1 but their pictures from 2: level 0 gives the plain name, 1 gives
// "Game_Quit_Board_2.png". m_iHardLevel must be read before the first call, as init does.
std::string QuitLevelLayer::BoardPicture(const char* plain, const char* byHardLevel) const {
    return m_iHardLevel < 1 ? std::string(plain) : formatName64(byHardLevel, m_iHardLevel + 1);
}

bool QuitLevelLayer::init() {
    // The board under the dialog takes no touch while it is up.
    if (!InitModal(ModalStyle{})) return false;
    GlobalData* data = GlobalData::instance();
    m_visibleSize = Director::getInstance()->getVisibleSize();

    if (Sprite* dim = Sprite::createWithSpriteFrameName("QV_Win_Black.png")) {
        dim->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
        dim->setOpacity(0);
        addChild(dim, -3);
        // Stretched on one axis only, the one that falls short of the visible area.
        const Size& size = dim->getContentSize();
        // A ratio of 1 or less leaves the picture at its size, and the size tests keep an empty
        // picture from causing a division by zero.
        if (size.height > 0 && m_visibleSize.height / size.height > 1) {
            dim->setScaleY(m_visibleSize.height / size.height);
        } else if (size.width > 0 && m_visibleSize.width / size.width > 1) {
            dim->setScaleX(m_visibleSize.width / size.width);
        }
        m_pDimSprite = dim;
    }
    m_iMode = data->GetModeOfCurrent();
    m_iLifeMax = data->getLifeMax();
    if (Sprite* dim = m_pDimSprite.get()) dim->runAction(FadeTo::create(0.6f, kDimOpacity));

    m_iHardLevel = data->getHardLevel();
    Sprite* board =
        Sprite::createWithFileOrFrame(BoardPicture("Game_Quit_Board.png", "Game_Quit_Board_%d.png"));
    // The quit board is the one picture the dialog cannot do without; the dim and the figures are
    // optional.
    if (!board) return false;
    board->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 50);
    addChild(board, 0, kQuitBoardTag);
    m_pQuitBoard = board;
    board->setScale(0.6f);
    board->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f)));

    const Size& size = board->getContentSize();
    // No and the close button share this handler; Yes is the only button here that leads towards
    // giving up.
    auto stay = [this](Ref* sender) { ReturnToolCallBack(sender); };
    AddMenu(board, 2,
            Button("QV_CloseBtn_1.png", "QV_CloseBtn_2.png", kCloseTag, stay,
                   Vec2(size.width - 30, size.height - 60)),
            Button(
                "Game_Quit_Yes_0.png", "Game_Quit_Yes_1.png", kYesTag,
                [this](Ref* sender) { NextSceneCallBack(sender); }, Vec2(140, 50)),
            Button("Game_Quit_No_0.png", "Game_Quit_No_1.png", kNoTag, stay, Vec2(330, 50)));

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    m_iNewestLevel = data->GetLevelOfCurrent();
    // In modes other than these two the board shows its buttons without a figure.
    if (m_iMode == ModeChallenge || m_iMode == ModeNormal) {
        if (Armature* quit = AddArmature(board, "Game_Quit", Vec2(100, 215), 1)) {
            quit->setScale(1.1f);
            quit->getAnimation()->playWithIndex(m_iMode == ModeChallenge ? 3 : 0);
        }
    }
    if (m_iMode == ModeNormal) {
        // Read in normal mode alone; QuietGirlActionCall uses it again to decide whether the
        // second figure and the targets appear.
        m_iLifeNum = data->getLifeNum();
        // Quitting costs no life while unlimited lives run: straight on to the warning or the give-up.
        if (m_iLifeNum == -1) NextSceneCallBack(nullptr);
    }
    scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::QuietGirlActionCall), 0.13f);
    return true;
}

void QuitLevelLayer::QuietGirlActionCall(float) {
    // BuildLossBoard may have sent the quit board away before this timer fires.
    Sprite* board = m_pQuitBoard.get();
    if (!board) return;
    const Size& size = board->getContentSize();
    if (m_iMode == ModeChallenge) {
        if (Armature* girl = AddArmature(board, "Limit_Activities_Girl", Vec2(size.width / 2 + 80, 240), 1)) {
            girl->setScale(0.8f, 0.9f);
            girl->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType t, const std::string& n) {
                    AmartureCallback(a, t, n);
                });
            girl->getAnimation()->playWithIndex(2);
        }
        scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::ShowGroup2Flower), 0.3f);
    } else if (m_iMode == ModeNormal && m_iLifeNum >= 0 && m_iLifeNum <= m_iLifeMax) {
        // With a maximum of 5, life counts from 0 to 5 come here. The -1 of unlimited lives does
        // not, so the target box is not scheduled from here in that case.
        if (Armature* quit = AddArmature(board, "Game_Quit", Vec2(110, 240), 1)) {
            quit->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType t, const std::string& n) {
                    DailyQuestArmatureCall(a, t, n);
                });
            quit->getAnimation()->playWithIndex(1);
        }
        scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::StartShowTarget), 0.2f);
    }
}

void QuitLevelLayer::DailyQuestArmatureCall(Armature* armature, MovementEventType type,
                                            const std::string& name) {
    // Follows up one named movement when it completes; another movement of this figure ends
    // without a successor.
    if (armature && type == COMPLETE && name == "xiaonvhaichuchang")
        armature->getAnimation()->playWithIndex(1);
}

void QuitLevelLayer::ShowGroup2Flower(float) {
    Sprite* board = m_pQuitBoard.get();
    if (!board) return;
    // The same x as the girl from QuietGirlActionCall, whose z is 1; at z 2 these pieces lie in
    // front of her.
    const float x = board->getContentSize().width / 2 + 80;
    struct Piece {
        const char* picture;
        float y, from, to;
    } pieces[] = {{"ChallengeLevel/Game_Lose_Txt3.png", 280, 0.7f, 0.9f},
                  {"ChallengeLevel/Game_LoseFlower.png", 210, 0.8f, 1.0f}};
    for (const Piece& piece : pieces) {
        Sprite* sprite = Sprite::create(piece.picture);
        if (!sprite) continue;
        sprite->setPosition(x, piece.y);
        sprite->setOpacity(120);
        sprite->setScale(piece.from);
        board->addChild(sprite, 2);
        sprite->runAction(WarningAppear(piece.to));
    }
}

// Serves the Yes of both boards. Say the newest level is 20 and the current one 19: with 5
// strawberries the first press leads to the warning in the target box, with none to the loss
// board. A press after either has appeared falls through to the give-up below.
void QuitLevelLayer::NextSceneCallBack(Ref*) {
    if (m_bLeaving) return;
    GlobalData* data = GlobalData::instance();
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    m_iContinueWin = data->GetContinueWin();
    const int current = data->GetCurrentLevel();
    Node* box = m_pQuitBoard ? m_pQuitBoard->getChildByTag(kTargetBoxTag) : nullptr;
    // The tagged child is the record that the strawberry warning was given; without it a further
    // Yes would ask for the warning again.
    const bool strawberryShown = box && box->getChildByTag(kStrawberryTag);
    m_iStrawberryNum = data->GetRewardNum();

    // Levels already passed skip the warning: with the newest at 20, giving up level 12 goes
    // straight to the way out.
    if (m_iNewestLevel == current + 1 && !strawberryShown && !m_pLossBoard) {
        // The first give-up on the newest level warns what it costs.
        m_iLossForm = m_iContinueWin <= 0 ? LossFormRewards : LossFormStreak;
        // StartShowTarget works on the quit board's box, so this way needs no loss board. The
        // member keeps the strawberry count for the warning drawn after the delay.
        if (m_iStrawberryNum >= 1) {
            scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::StartShowTarget), 0.2f);
            return;
        }
        BuildLossBoard();
        return;
    }

    // From here no button does anything more: this method and ShrinkAndResume both return at once.
    m_bLeaving = true;
    m_iLossForm = LossFormNone;
    // The loss board has precedence because the quit board is on its way out, or gone, once it
    // exists.
    Node* leaving = m_pLossBoard ? static_cast<Node*>(m_pLossBoard.get()) : m_pQuitBoard.get();
    if (Sprite* dim = m_pDimSprite.get()) dim->runAction(FadeTo::create(0.4f, 0));
    // With no board to carry the animation its callback would not run, so the last step is called
    // directly.
    if (!leaving) {
        ContinueRemoveItself(nullptr);
        return;
    }
    leaving->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, m_visibleSize.height)),
                                        CallFuncN::create([this](Node* n) { ContinueRemoveItself(n); })));
}

// Swaps the boards: the quit board flies up while the loss board, one z higher, grows in the
// middle. Both exist for about 0.3 s, with live buttons on each.
void QuitLevelLayer::BuildLossBoard() {
    m_iEventCycle = GlobalData::instance()->GetContinueLevelNum();
    if (Sprite* quit = m_pQuitBoard.get()) {
        quit->setOpacity(200);
        quit->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, m_visibleSize.height)),
                                         CallFuncN::create([this](Node* n) { SimpleRemoveItself(n); })));
    }
    Sprite* loss =
        Sprite::createWithFileOrFrame(BoardPicture("Game_Lose_Board.png", "Game_Lose_Board_%d.png"));
    if (!loss) {
        log("QuitLevelLayer: the loss board cannot be made; the next Yes gives up");
        return;
    }
    loss->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 50);
    loss->setScale(0.7f);
    addChild(loss, 1, kLossBoardTag);
    m_pLossBoard = loss;
    loss->runAction(ScaleTo::create(0.2f, 1.1f));

    const Size& size = loss->getContentSize();
    // The visible area's left edge in the loss board's own unscaled units, as the board is centred
    // on the screen. A board 800 wide on a 640 wide screen gives 400 - 320 = 80; one 600 wide
    // gives -20, left of the board.
    const float x0 = size.width / 2 - m_visibleSize.width / 2;
    struct Actor {
        const char* name;
        Vec2 at;
        int movement;
    };
    // Follows the same split as the warning's form. Streak 0 brings the cook whatever the cycle;
    // streak 2 brings the fox in cycle 3 and the girl in cycle 4.
    const Actor actor = m_iContinueWin <= 0 ? Actor{"Order_Cook", Vec2(x0 + 100, 155), 3}
                        : IsBeeEventCycle(m_iEventCycle)
                            ? Actor{"Limit_Activities_fox", Vec2(x0 + 90, 165), 0}
                            : Actor{"Limit_Activities_Girl", Vec2(x0 + 90, 130), 1};
    if (Armature* armature = AddArmature(loss, actor.name, actor.at, 1)) {
        armature->getAnimation()->playWithIndex(actor.movement);
    }

    auto close = [this](Ref* sender) { CloseToolCallBack(sender); };
    AddMenu(
        loss, 1,
        Button("QV_CloseBtn_1.png", "QV_CloseBtn_2.png", kCloseTag, close,
               Vec2(size.width / 2 + m_visibleSize.width / 2 - 30, size.height - 20)),
        Button(
            "Game_Quit_Yes_0.png", "Game_Quit_Yes_1.png", kYesTag,
            [this](Ref* sender) { NextSceneCallBack(sender); }, Vec2(size.width / 2 - 25, 70)),
        Button("Game_Quit_No_0.png", "Game_Quit_No_1.png", kNoTag, close, Vec2(size.width / 2 + 145, 70)));
    // The girl comes as the board's growth ends at 0.2 s, and the text with its rewards 0.2 s
    // after her.
    scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::ShowDailyBg), 0.2f);
    scheduleOnce(SCHEDULE_SELECTOR(QuitLevelLayer::ShowDailyQuest), 0.4f);
}

void QuitLevelLayer::ContinueRemoveItself(Node* node) {
    // The dialog and the board that moved stay alive through the board's replacement below.
    RefPtr<QuitLevelLayer> keep(this);
    // Null when there was no board left to move, so the removal at the end tests for it.
    RefPtr<Node> moved(node);
    GlobalData* data = GlobalData::instance();
    // Above level 11 the interstitial is always asked for, from 6 to 11 on an even random number,
    // below 6 not at all. Short-circuiting means that the random number is drawn for levels 6 to
    // 11 alone.
    const bool drawn = m_iNewestLevel > 11 || (m_iNewestLevel >= 6 && std::rand() % 2 == 0);
    if (drawn) ShowGoogleInterstitial();
    // The window type and the pause-quit result are stored before LevelFailShow, so they are in
    // place when the board handles the failure.
    data->setWindowType(WindowTypeBeginToolBuy);
    data->SetLevelCountResult(LevelCountIsPauseQuit, 1);
    if (BoardDialogCalls* board = Opener()) {
        board->LevelFailShow(0);
    } else {
        log("QuitLevelLayer: no board to give the level up");
    }
    if (node) node->removeFromParentAndCleanup(true);
}

void QuitLevelLayer::ReturnToolCallBack(Ref*) {
    // Once the loss board is up the quit board is on its way out; its buttons are the loss board's now.
    if (m_pLossBoard) return;
    ShrinkAndResume(m_pQuitBoard.get());
}

void QuitLevelLayer::CloseToolCallBack(Ref*) {
    ShrinkAndResume(m_pLossBoard.get());
}

// The shared end of No and close on either board: the board swells to 1.12, shrinks to 0.7 and the
// game resumes after about 0.31 s. A null board resumes at once.
void QuitLevelLayer::ShrinkAndResume(Node* board) {
    if (m_bLeaving) return;
    m_bLeaving = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (Sprite* dim = m_pDimSprite.get()) dim->runAction(FadeTo::create(0.4f, 0));
    if (!board) {
        RemoveItself(nullptr);
        return;
    }
    // An entry animation may still be running if the player answers quickly; it would set the
    // scale against the one started here.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f),
                                      CallFuncN::create([this](Node* n) { RemoveItself(n); })));
}

void QuitLevelLayer::RemoveItself(Node*) {
    // Keeps the dialog alive through the board's call and its own departure.
    RefPtr<QuitLevelLayer> keep(this);
    if (BoardDialogCalls* board = Opener()) board->ContinuePlayGame();
    LeaveThen();
}

// Takes away the quit board alone; the dialog stays up behind the loss board.
void QuitLevelLayer::SimpleRemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// Does a different job depending on what it finds: without a target box it adds one, and with one
// it turns that box into the warning. QuietGirlActionCall schedules it for the first job,
// NextSceneCallBack for the second.
void QuitLevelLayer::StartShowTarget(float) {
    Sprite* board = m_pQuitBoard.get();
    if (!board) return;
    if (Node* box = board->getChildByTag(kTargetBoxTag)) {
        // A box with its title turns into the strawberry warning, once.
        if (box->getChildByTag(kTitleTag) && !box->getChildByTag(kStrawberryTag)) ShowStrawberryWarning(box);
        return;
    }
    AddTargetBox(board, QuitTargetBoxStyle(), GlobalData::instance()->GetCurrentLevelData());
}

void QuitLevelLayer::ShowStrawberryWarning(Node* box) {
    // Has to come before the tip is added, because the tip takes over the title's tag and would be
    // removed in its place.
    box->removeChildByTag(kTitleTag);
    // Ends an entry animation that may still be scaling the box, which would otherwise undo the
    // 1.15 set next.
    box->stopAllActions();
    box->setScale(1.15f);
    const int count = GlobalData::instance()->GetCurrentLevelData().m_iTargetCount;
    // The targets carry their index as tag, so three targets mean removing the tags 0, 1 and 2.
    for (int i = 0; i < count; ++i) box->removeChildByTag(i);

    const StrawberryWarning warning =
        MeasureStrawberries(GlobalData::instance()->GetContinueLevel(), m_iStrawberryNum);
    const Size& size = box->getContentSize();
    if (Sprite* tip = Sprite::create(StrawberryTipPicture(warning.completed))) {
        tip->setPosition(size.width / 2, 120);
        tip->setOpacity(200);
        tip->setScale(0.6f);
        box->addChild(tip, 2, kTitleTag);
        tip->runAction(WarningAppear(0.85f));
    }
    if (warning.completed) {
        StrawberryStripStyle style;
        style.y = 60;
        style.scale = 0.7f;
        // Marks the warning as shown, so that the next Yes gives the level up. The other form
        // below sets the same tag.
        style.strawberryTag = kStrawberryTag;
        style.fullBar = true;
        style.gainedOffset = -30;
        style.sizeOffset = 15;
        AddStrawberryStrip(box, style, warning);
        return;
    }
    // The open form, also once the feast is over: the strawberries the level has collected.
    Sprite* strawberry = Sprite::createWithSpriteFrameName("Fruit3.png");
    if (!strawberry) {
        // The box still says that the warning was shown.
        Node* mark = Node::create();
        if (mark) box->addChild(mark, 2, kStrawberryTag);
        return;
    }
    strawberry->setPosition(size.width / 2, 60);
    strawberry->setScale(0.5f);
    box->addChild(strawberry, 2, kStrawberryTag);
    if (Label* label = Label::createWithBMFont("ZeltPass/ZeltPass_Board_Level_Lock_Num.fnt",
                                               formatName64("%s%d", "x", m_iStrawberryNum))) {
        // Placed by the strawberry's own size and added to it, so the count, "x5" for five, grows
        // along from 0.5 to 0.8.
        label->setPosition(strawberry->getContentSize().width / 2 + 15, 15);
        strawberry->addChild(label);
    }
    strawberry->runAction(ScaleTo::create(0.15f, 0.8f));
}

void QuitLevelLayer::ShowDailyBg(float) {
    Sprite* loss = m_pLossBoard.get();
    if (!loss) return;
    // Both timed methods read the form that NextSceneCallBack stored before it built this board.
    const bool rewards = m_iLossForm == LossFormRewards;
    const float x = loss->getContentSize().width / 2 + (rewards ? 70.0f : 60.0f);
    if (Armature* girl = AddArmature(loss, "Limit_Activities_Girl", Vec2(x, 220), 1)) {
        girl->setScale(rewards ? 1.1f : 1.0f);
        girl->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType t, const std::string& n) { AmartureCallback(a, t, n); });
        girl->getAnimation()->playWithIndex(2);
    }
}

void QuitLevelLayer::ShowDailyQuest(float) {
    Sprite* loss = m_pLossBoard.get();
    if (!loss) return;
    const float half = loss->getContentSize().width / 2;
    const bool rewards = m_iLossForm == LossFormRewards;
    const bool bee = IsBeeEventCycle(m_iEventCycle);
    // The anchor for the rest: the materials, the bees and the booster take their x from it, and
    // the last two sit 90 and 70 below it.
    const Vec2 p = rewards ? Vec2(half + 75, 255) : Vec2(half + 50, 257);
    const char* text = rewards ? "Game_Lose_Txt2.png"
                       : bee   ? "ContinueWinBee/BeesGenerator_Txt_1.png"
                               : "Game_Lose_Txt1.png";
    AddWarningPicture(loss, text, p);
    if (rewards) {
        AddMaterialRow(loss, GlobalData::instance()->GetCurrentLevelData(), p.x, 190);
        // The rewards form ends here; the event's pictures belong to a running streak.
        return;
    }
    // Movements and pictures are asked for up to 3, so a streak of 7 shows "3win_0" or
    // "Game_LoseBooster_3.png". The streak form is chosen for streaks of 1 or more, so the number
    // does not fall below 1.
    const int streak = m_iContinueWin < 3 ? m_iContinueWin : 3;
    if (bee) {
        if (Armature* bees = AddArmature(loss, "Bees_Generator", Vec2(p.x, p.y - 90), 2)) {
            bees->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType t, const std::string& n) {
                    AmartureCallback(a, t, n);
                });
            bees->getAnimation()->play(formatName64("%dwin_0", streak));
        }
        return;
    }
    AddWarningPicture(loss, formatName64("Game_LoseBooster_%d.png", streak), Vec2(p.x, p.y - 70));
}

// Shared by the girl and the bees, told apart by movement name: "pao_1" leads into "pao_2", and
// the two listed bee movements start over whenever they complete. Other names get no follow-up
// here.
void QuitLevelLayer::AmartureCallback(Armature* armature, MovementEventType type, const std::string& name) {
    if (!armature || type != COMPLETE) return;
    if (name == "pao_1") {
        armature->getAnimation()->play("pao_2");
    } else if (name == "2win_0" || name == "3win_0") {
        armature->getAnimation()->play(name);
    }
}
