// Boosters in play: a button with boosters in stock selects its booster (the board darkens but
// for the pieces and the button, a description shows) and the next touch on a piece applies it;
// a button without stock opens the booster shop, which leads on to the coin shop when the coins
// are short. Bought and granted boosters fly in onto their button. The booster hint points a hand
// at a button when a booster would help.
#include "engine/action/actions.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/format.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/level_dialogs/tool_buy_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {
// The booster tutorial's nodes and the booster description (or the hint's hand), which a shop,
// a selection and a use take away.
constexpr int kShopClearsTags[] = {board_tag::kBoosterTutorial, board_tag::kHintHand, board_tag::kBoosterDescription};

// Indexed by booster number minus one, in the same order as m_pBoosterItem and m_iBoosterCount.
constexpr const char* kBoosterDescriptions[3] = {"Booster_Desc_Lollipop.png", "Booster_Desc_Rainbow.png",
                                                 "Booster_Desc_Reorder.png"};

// During a booster tutorial one cell shows through the overlay, by the level index (-1: none).
int TutorialCellOf(int levelIndex) {
    // Level indexes count from zero, so case 5 is the sixth level. The answer is used twice:
    // SelectBooster cuts its window there and UseToolOnFruit refuses other cells, so both have to
    // ask here. Cell 35 is row 4, column 3, with eight cells to a row and both counted from zero.
    switch (levelIndex) {
        case 5:
        case 17: return 35;
        case 8: return 21;
        case 21: return 38;
        case 26: return 27;
        default: return -1;
    }
}

// The newest level from which the hint may point at booster 1..3.
constexpr int kHintFromLevel[3] = {6, 9, 12};
}  // namespace

// ---- The booster buttons and the selection

void PlayingGameScene::RemoveBoosterNodes() {
    // A missing node is no problem here, so callers need not know which of the three is up.
    // SelectBooster adds new nodes under two of these tags, hence it must call this before adding
    // them.
    for (int tag : kShopClearsTags) removeChildByTag(tag);
}

// Booster numbers start at 1 and the arrays at 0. A stock of -1 means unlimited and 0 means empty;
// other values share one plain board picture. The old badge goes first, so repeated calls leave a
// single badge on the button.
void PlayingGameScene::SetBoosterBadgeFor(int booster, int stock) {
    MenuItemImage* item = m_pBoosterItem[booster - 1];
    if (!item) return;
    item->removeChildByTag(board_tag::kBoosterBadge);
    const std::string badge = stock == 0    ? formatName64("Booster_Num_%d.png", 0)
                              : stock == -1 ? std::string("Booster_Num_Infinite.png")
                                            : std::string("Booster_Num_Board.png");
    if (Sprite* sprite = Sprite::createWithFileOrFrame(badge)) {
        const Size size = item->getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2 + 3);
        item->addChild(sprite, 1, board_tag::kBoosterBadge);
    }
}

// The button's tag is its booster number, which is checked against the known range because it
// becomes an array index below. Presses are dropped while a blast runs or the level is over.
void PlayingGameScene::ToolSpecialCall(Ref* sender) {
    auto* item = dynamic_cast<MenuItemImage*>(sender);
    if (!item || m_iBlastTime == 1 || m_iLevelOver == 1) return;
    const int b = item->getTag();
    if (b < ToolHammer || b > ToolRearrange) return;
    const int stock = m_iBoosterCount[b - 1];
    // An unlimited stock belongs to a tutorial. Its tip is taken away and touches come back before
    // the remaining checks, so this happens even when the press is then refused.
    if (stock == -1) {
        setTouchEnabled(true);
        RemoveTipNodes();
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // While the tutorial's finger stands on the board the buttons are dead, so the selected
    // booster cannot be put back before it is used on the cell asked for.
    if (m_iRoadRolling != 0 || getChildByTag(board_tag::kToolFinger)) return;
    // One selection at a time: with booster 1 selected, a press on 2 ends here, while a second
    // press on 1 goes on to DeselectBooster.
    if (m_iToolInUse != 0 && m_iToolInUse != b) return;
    // Stopping the pulse midway can leave the button anywhere between normal size and 1.2, so the
    // scale is set back by hand.
    item->stopActionByTag(board_tag::kHintPulseAction);
    item->setScale(1.0f);
    item->removeChildByTag(board_tag::kHintHand);
    if (stock == 0) {
        OpenToolBuy(b);
    } else if (m_iToolInUse == 0) {
        SelectBooster(b);
    } else {
        DeselectBooster(b);
    }
}

// Puts the board into aiming mode: pause off, overlay with windows in its stencil, light on the
// button, description at the top. DeselectBooster and UseToolOnFruit undo these steps, so whatever
// is added here needs its removal in both.
void PlayingGameScene::SelectBooster(int b) {
    MenuItemImage* item = m_pBoosterItem[b - 1];
    if (m_pHudMenu) {
        if (auto* pause = dynamic_cast<MenuItem*>(m_pHudMenu->getChildByTag(board_tag::kPauseItem)))
            pause->setEnabled(false);
    }
    Node* overlay = MakeDarkOverlay(Node::INVALID_TAG);
    auto* clip = dynamic_cast<ClippingNode*>(overlay);
    Node* stencil = clip ? clip->getStencil() : nullptr;
    if (stencil) {
        // The tutorial node decides between windows over the whole board and one window over the
        // asked cell. It has to be looked up before RemoveBoosterNodes below takes it away.
        if (!getChildByTag(board_tag::kBoosterTutorial)) {
            for (int c = 0; c < kBoardCells; ++c) {
                // State 1 is a cell with an element, 0 an empty cell and -1 no cell, so windows
                // open over occupied cells and the rest stays dark.
                if (m_Cubes[c].m_iState <= 0) continue;
                if (Sprite* window = Sprite::create("qv_cube_corner_zhe.png")) {
                    window->setPosition(CellCentre(c));
                    stencil->addChild(window);
                }
            }
        } else if (const int cell = TutorialCellOf(m_iCurrentLevel); cell >= 0) {
            if (Sprite* window = Sprite::create("qv_cube_corner_zhe.png")) {
                window->setPosition(CellCentre(cell));
                stencil->addChild(window);
            }
            if (Sprite* finger = Sprite::createWithFileOrFrame("RC_Tutorial_Finger.png")) {
                finger->setAnchorPoint(Vec2(0.1f, 0.9f));
                finger->setPosition(CellCentre(cell));
                // The finger is also a state flag: while a child with this tag exists,
                // ToolSpecialCall ignores the buttons and UseToolOnFruit accepts the tutorial's
                // cell alone.
                addChild(finger, 4, board_tag::kToolFinger);
                finger->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(1.0f, Vec2(10, -10)), MoveBy::create(1.0f, Vec2(-10, 10)))));
            }
        }
        if (item) {
            if (Sprite* hole = Sprite::create("zhe_1.png")) {
                // The button's own position is used inside the stencil unchanged, which lines up
                // as long as the menu and the overlay share the scene's origin and scale.
                hole->setPosition(item->getPosition());
                hole->setScale(0.9f);
                stencil->addChild(hole);
            }
        }
    }
    if (item) {
        if (Sprite* light = Sprite::createWithFileOrFrame("Booster_ClickLight.png")) {
            const Size size = item->getContentSize();
            light->setPosition(size.width / 2, size.height / 2);
            item->addChild(light, -2, board_tag::kBoosterLight);
        }
    }
    // This has to stand after the tutorial check above and before the course and the description
    // below, which are added under tags that it clears.
    RemoveBoosterNodes();
    // The last tutorial step shows its second course picture once. For level index 5 the movement
    // played is "6-2". Lowering the counter to zero keeps a later selection from showing it again.
    if (m_iTipStepsLeft == 1 && m_iBoosterCount[b - 1] == -1) {
        if (Armature* course = Armature::create("Newbies_Course")) {
            course->setPosition(VisibleCentre());
            course->setOpacity(50);
            addChild(course, 4, board_tag::kBoosterTutorial);
            course->runAction(FadeTo::create(0.3f, 255));
            course->getAnimation()->play(formatName64("%d-%d", m_iCurrentLevel + 1, 2));
        }
        --m_iTipStepsLeft;
    }
    if (Sprite* description = Sprite::create(kBoosterDescriptions[b - 1])) {
        description->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height - 90 - static_cast<float>(m_iFitY));
        // The description carries the hand's tag. RemoveBoosterNodes therefore takes it down, and
        // ToolFigerShow, which stops when it finds that tag, shows no hint while a booster is
        // being aimed.
        addChild(description, 3, board_tag::kHintHand);
    }
    // From here a press on the same button means putting the booster back, and UseToolOnFruit
    // reads this to know what to apply.
    m_iToolInUse = b;
}

// Takes back what SelectBooster put up and leaves the stock alone, since a booster is paid for in
// UseToolOnFruit. The tutorial step that a selection used up is not given back.
void PlayingGameScene::DeselectBooster(int b) {
    RemoveBoosterNodes();
    if (MenuItemImage* item = m_pBoosterItem[b - 1]) item->removeChildByTag(board_tag::kBoosterLight);
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    if (m_pHudMenu) {
        if (auto* pause = dynamic_cast<MenuItem*>(m_pHudMenu->getChildByTag(board_tag::kPauseItem)))
            pause->setEnabled(true);
    }
    m_iToolInUse = 0;
}

// ---- Applying the selected booster to the piece touched

void PlayingGameScene::UseToolOnFruit(Node* piece) {
    // Runs in a fixed order: refuse what must not be applied, take down the aiming nodes, pay from
    // the stock and book the use, then start the effect. The early returns stand before the
    // payment, so a refused touch costs nothing.
    const int b = m_iToolInUse;
    if (!piece || b < ToolHammer || b > ToolRearrange) {
        m_iToolInUse = 0;
        return;
    }
    // The rearrange stays selected until its reshuffle ends; the pieces it sends off pass under
    // the finger meanwhile and must not start a second one.
    if (b == ToolRearrange && getChildByTag(board_tag::kReshuffleSwirl)) return;
    // BuildElement adds a piece to the scene with its cell as the tag, which is where this number
    // comes from.
    const int cell = piece->getTag();
    if (Node* finger = getChildByTag(board_tag::kToolFinger)) {
        // The tutorial asks for its one cell.
        const int asked = TutorialCellOf(m_iCurrentLevel);
        // A touch on the wrong cell leaves selection, overlay and finger in place, so the player
        // can try again.
        if (asked >= 0 && cell != asked) return;
        finger->removeFromParentAndCleanup(true);
    }
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    RemoveBoosterNodes();
    if (!m_pBoosterItem[b - 1]) {
        m_iToolInUse = 0;
        return;
    }
    for (MenuItemImage* item : m_pBoosterItem) {
        if (item) item->removeChildByTag(board_tag::kBoosterLight);
    }
    if (m_pHudMenu) {
        if (auto* pause = dynamic_cast<MenuItem*>(m_pHudMenu->getChildByTag(board_tag::kPauseItem)))
            pause->setEnabled(true);
    }

    // The stock is read before it is lowered, so that the last booster of a kind still counts
    // for the day's booster quest.
    GlobalData* data = GlobalData::instance();
    // An unlimited stock of -1 passes through unchanged: it is not lowered, not counted for the
    // quest and not saved. With a stock of 1, before is 1 and stock is 0, so the badge turns to
    // the empty one and 0 is saved.
    const int before = m_iBoosterCount[b - 1];
    if (before >= 1) --m_iBoosterCount[b - 1];
    const int stock = m_iBoosterCount[b - 1];
    SetBoosterBadgeFor(b, stock);
    if (before >= 1) {
        // The quest numbers of the three boosters must follow one another in booster order for
        // this sum to hit the right one; the same goes for LevelCountPlayTool1 below.
        data->setDailyLevelQuest(MissionQuestBooster1 + b - 1, data->getDailyLevelQuest(MissionQuestBooster1 + b - 1) + 1);
        if (m_pLevelHud) m_pLevelHud->UpdateToolUsedNum(b, -1);
    } else if (m_pLevelHud) {
        m_pLevelHud->SetToolNumUnvisible(b);
    }
    data->SetLevelCountResult(LevelCountPlayTool1 + b - 1, data->GetLevelCountResult(LevelCountPlayTool1 + b - 1) + 1);
    // Saving -1 would overwrite the player's real stock with the tutorial's unlimited one.
    if (stock >= 0) data->setToolNum(b, stock);

    const Vec2 at = piece->getPosition();
    if (b == ToolHammer) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/LollipopUse.mp3");
        ArmatureDataManager::instance().addArmatureFileInfo("Export/bangbangtang.ExportJson");
        PlayOnceAt("bangbangtang", at, 2, Node::INVALID_TAG, 0);
        ColorBallFlyItself(at, 20);
        m_iScore += 200;
        // The piece is cut 0.35 seconds in, so the hammer's animation is seen first. The drop flag
        // follows at 0.8 seconds, after the cut. Swapping the two times would set the flag while
        // the piece is still whole.
        piece->runAction(
            Sequence::create(DelayTime::create(0.35f), CallFuncN::create([this](Node* n) { FruitCutedBow(n); })));
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 0.8f);
        PelmoraJava::UmengLevelCount(m_iStatLevel + 1, 3, m_iGameMode);
        data->SetLevelToolUsed(ToolHammer);
        m_iToolInUse = 0;
    } else if (b == ToolRainbowBomb) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/RainbowBombUse.mp3");
        m_iRefillIdle = 1;
        if (m_iShakeOn == 1) {
            runAction(Sequence::create(ShakeAction::create(0.4f, 8),
                                       CallFuncN::create([this](Node* n) { SetPositionToZero(n); })));
        }
        ArmatureDataManager::instance().addArmatureFileInfo("Export/anim1.ExportJson");
        if (Armature* burst = PlayOnceAt("anim1", at, -2, Node::INVALID_TAG, 0)) burst->setOpacity(160);
        RemoveCrossBar(cell);
        // A knife that is still sweeping is kept: a second one is not made, and the turn's blast
        // count rises only with a new knife. The score and the end timer below apply either way.
        if (!m_pStormKnife) {
            // Without its picture the knife is an empty node: it still sweeps.
            Node* knife = Sprite::createWithFileOrFrame("FireKnife.png");
            if (!knife) knife = Node::create();
            knife->setPosition(at);
            addChild(knife, -2);
            knife->runAction(RepeatForever::create(RotateBy::create(0.5f, -360)));
            m_pStormKnife = knife;
            ++m_iTurnBlastNum;
        }
        ColorBallFlyItself(at, 30);
        m_iScore += 450;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SpecialFreezeEnd), 0.7f);
        PelmoraJava::UmengLevelCount(m_iStatLevel + 1, 4, m_iGameMode);
        data->SetLevelToolUsed(ToolRainbowBomb);
        m_iToolInUse = 0;
    } else {
        // Unlike the other two branches this one leaves m_iToolInUse set, which the swirl check
        // near the top relies on to refuse touches during the reshuffle.
        Switch_The_Blank();
        m_iScore += 60;
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank));
        PelmoraJava::UmengLevelCount(m_iStatLevel + 1, 5, m_iGameMode);
        data->SetLevelToolUsed(ToolRearrange);
    }
}

// ---- The booster shop, the coin shop and the fly-in of what they bring

void PlayingGameScene::OpenToolBuy(int booster) {
    if (getChildByTag(ToolBuyLayerTag)) return;  // one shop at a time
    // The shops' callbacks do not say which booster was wanted, so it is remembered here.
    // BuyOverContinuePlayGame and GetCoinContinuePlayGame read it back.
    GlobalData::instance()->setBuyType(booster);
    ToolBuyLayer* shop = ToolBuyLayer::create(this);
    if (!shop) return;
    RemoveBoosterNodes();
    // Touches go off only once the shop exists; if it could not be made, the board stays playable.
    setTouchEnabled(false);
    shop->OpenOn(this, 4, ToolBuyLayerTag);
}

// A count of zero or less simply resumes play. Otherwise the bought boosters fly in, and the stock
// rises when they land. Clearing m_iLevelOver lets ToolSpecialCall accept presses again.
void PlayingGameScene::BuyOverContinuePlayGame(int count) {
    ContinuePlayGame();
    const int booster = GlobalData::instance()->getBuyType();
    if (booster >= ToolHammer && booster <= ToolRearrange && count > 0) SetToolNewNum(booster, count);
    m_iLevelOver = 0;
}

void PlayingGameScene::NoCoinContinuePlayGame() {
    if (m_pHudMenu) m_pHudMenu->setEnabled(false);
    setTouchEnabled(false);
    GlobalData::instance()->setWindowType(WindowTypeGameToolBuy);
    if (ShopLayerTable* shop = ShopLayerTable::create(this)) {
        shop->OpenOn(this, 4, ShopLayerTableTag);
        return;
    }
    // Without a coin shop the player is back at the booster shop, as after closing one.
    GetCoinContinuePlayGame();
}

// Play is resumed first and the booster shop opened second, so that the shop's switching off of
// touches has the last word.
void PlayingGameScene::GetCoinContinuePlayGame() {
    ContinuePlayGame();
    const int booster = GlobalData::instance()->getBuyType();
    if (booster < ToolHammer || booster > ToolRearrange) return;
    OpenToolBuy(booster);
    ToolFreshNumCall();
}

void PlayingGameScene::SetToolNewNum(int booster, int amount) {
    if (booster < ToolHammer || booster > ToolRearrange || amount <= 0) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    const Vec2 start(m_VisibleSize.width / 2, static_cast<float>(m_iFitY + 320));
    Node* picture = Sprite::create(formatName64("BoosterItem%d_Pic.png", booster));
    if (!picture) picture = Node::create();  // the boosters still land without the picture
    picture->setPosition(start);
    picture->setScale(0.3f);
    // Booster and amount travel in the tag: five of booster 2 give 52, which ToolFlyOverCall
    // splits into 52 % 10 = 2 and 52 / 10 = 5. This holds while booster numbers stay below 10.
    addChild(picture, 2, booster + 10 * amount);
    const Size size = picture->getContentSize();
    if (Sprite* light = Sprite::create("Light.png")) {
        light->setPosition(size.width / 2, size.height / 2);
        picture->addChild(light, -1);
        light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
    }
    // Amounts above 49 fly without a number and are still booked in full.
    if (amount >= 1 && amount <= 49) {
        if (Sprite* count = Sprite::create(formatName64("Reward_Booster_%d.png", amount))) {
            count->setPosition(size.width / 2 + 40, size.height / 2 - 50);
            picture->addChild(count, 1);
        }
    }
    MenuItemImage* item = m_pBoosterItem[booster - 1];
    // Without a button the picture goes back to where it started, and the landing callback still
    // runs.
    const Vec2 button = item ? item->getPosition() : start;
    picture->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f),
                      MoveTo::create(0.5f, Vec2(m_VisibleSize.width / 2, static_cast<float>(m_iFitY + 470)))),
        DelayTime::create(0.8f), Spawn::create(ScaleTo::create(0.5f, 0.5f), MoveTo::create(0.5f, button)),
        CallFuncN::create([this](Node* n) { ToolFlyOverCall(n); })));
}

void PlayingGameScene::ToolFlyOverCall(Node* node) {
    if (!node) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/TargetShow.mp3");
    // Both halves of the tag are read before the node is removed, as it may not outlive that call.
    const int b = node->getTag() % 10;
    const int n = node->getTag() / 10;
    node->removeFromParentAndCleanup(true);
    if (b < ToolHammer || b > ToolRearrange) return;
    GlobalData* data = GlobalData::instance();
    // An unlimited stock (a tutorial's) stays unlimited.
    if (m_iBoosterCount[b - 1] == -1) return;
    // The saved number is the base, with a negative one counted as zero: saved -1 and three bought
    // give 3. The level's own count is then set to the same value.
    const int stock = std::max(0, data->getToolNum(b)) + n;
    data->setToolNum(b, stock);
    m_iBoosterCount[b - 1] = stock;
    if (MenuItemImage* item = m_pBoosterItem[b - 1]) {
        item->removeChildByTag(board_tag::kBoosterBadge);
        item->removeChildByTag(board_tag::kBoosterLight);
        SetBoosterBadgeFor(b, stock);
    }
    if (m_pLevelHud) m_pLevelHud->UpdateToolUsedNum(b, 0);
}

// ---- The booster hint

void PlayingGameScene::ToolFigerShow(int mode, int situation) {
    if (getChildByTag(board_tag::kHintHand)) return;
    const int considered = mode == 0 ? 3 : 2;
    bool inStock[3] = {};
    int stocked = 0;
    for (int b = 0; b < considered; ++b) {
        if (m_iBoosterCount[b] == -1) return;
        inStock[b] = m_iBoosterCount[b] > 0;
        stocked += inStock[b] ? 1 : 0;
    }
    m_iBoosterTutorial = 1;
    int t = 0;
    if (stocked > 0) {
        if (mode == 1) {
            // With both in stock, booster 2 is picked two times in three; with one in stock, that
            // one.
            t = inStock[0] && inStock[1] ? (rand() % 3 == 0 ? 1 : 2) : (inStock[1] ? 2 : 1);
        } else if (inStock[0] && inStock[1]) {
            t = (rand() & 1) != 0 ? 2 : 1;
        } else if (inStock[0] || inStock[1]) {
            const int only = inStock[0] ? 1 : 2;
            // With one of the first two in stock, booster 3 takes its place one time in three,
            // provided it is in stock too.
            t = inStock[2] && rand() % 3 == 0 ? 3 : only;
        } else {
            t = 3;
        }
    } else if (mode == 0 && situation == 1) {
        // Nothing is in stock, so the button pointed at leads to the shop. Here the chances of
        // boosters 1, 2 and 3 are 1/5, 2/5 and 2/5; situation 2 has 1/4, 1/4 and 1/2, situation 3
        // has 1/4, 1/2 and 1/4, situation 4 has 2/5, 2/5 and 1/5.
        t = rand() % 5 < 2 ? 3 : (rand() % 3 == 0 ? 1 : 2);
    } else if (mode == 0 && situation == 2) {
        t = rand() % 4 < 2 ? 3 : ((rand() & 1) != 0 ? 2 : 1);
    } else if (mode == 0 && situation == 3) {
        t = rand() % 4 == 0 ? 3 : (rand() % 3 < 2 ? 2 : 1);
    } else if (mode == 0 && situation == 4) {
        t = rand() % 5 == 0 ? 3 : ((rand() & 1) == 0 ? 2 : 1);
    } else {
        t = rand() % 3 == 0 ? 1 : 2;
    }
    MenuItemImage* item = m_pBoosterItem[t - 1];
    // The pick is not repeated when its level has not been reached: booster 3 at newest level 11
    // shows nothing, even if booster 1 would have been allowed.
    if (!item || m_iNewestLevel < kHintFromLevel[t - 1]) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/Star_Achieved.mp3");
    if (Armature* hand = Armature::create("Hand")) {
        hand->setPosition(item->getPosition());
        addChild(hand, 2, board_tag::kHintHand);
        hand->getAnimation()->playWithIndex(1);
    }
    // The hand's shadow goes with it: it carries the tag that is cleared with the hand.
    if (Armature* hand = Armature::create("Hand")) {
        hand->setPosition(item->getPosition());
        addChild(hand, 0, board_tag::kBoosterDescription);
        hand->getAnimation()->playWithIndex(3);
    }
    Action* pulse = Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f),
                                     CallFuncN::create([this](Node* n) { ToolShinItself(n); }));
    // The opening pulse and the endless one of ToolShinItself share this tag, so ToolSpecialCall
    // can stop whichever is running.
    pulse->setTag(board_tag::kHintPulseAction);
    item->runAction(pulse);
}

// Takes over when the opening pulse ends. The endless action is started from a callback because a
// sequence waits for its steps to finish, and this one does not.
void PlayingGameScene::ToolShinItself(Node* node) {
    if (!node) return;
    Action* pulse =
        RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 1.1f), ScaleTo::create(0.8f, 1.0f)));
    pulse->setTag(board_tag::kHintPulseAction);
    node->runAction(pulse);
}
