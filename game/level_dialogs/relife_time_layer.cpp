/*
 * Builds the offer to continue a lost level and carries out the way the player leaves it. init
 * lays out the panel, BuildOptions settles the buttons and the moves on offer, and timed calls
 * then add the girl, the targets and the extras. Coins, a rewarded video and the pass pack lead
 * through LeaveBy to ContinueRemoveItself, which hands the moves to the board; closing or a failed
 * video leads to RemoveItself, which fails the level. m_bLeaving is set as soon as one way out is
 * taken, so that a later press or callback cannot start a second one.
 */
#include "game/level_dialogs/relife_time_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/net_notification_layer.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

constexpr int kPrices[5] = {400, 800, 1200, 1800, 2400};

// Prices and moves share this clamp: a count of 0 is treated as the first continue and a count of
// 7 as the fifth, so the index into kPrices stays within 0 to 4.
int Rung(int relifeNum) {
    return std::clamp(relifeNum, 1, 5);
}

// A button that breathes: to `a` in `t1`, to `b` in `t2`, for ever.
void Breathe(Node* node, Vec2 a, float t1, Vec2 b, float t2) {
    // The action never ends by itself; it lasts as long as the node does. It sets absolute scales,
    // so a scale given to the node beforehand is just the starting point of the first breath.
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(t1, a.x, a.y), ScaleTo::create(t2, b.x, b.y))));
}

}  // namespace

int RelifePrice(int relifeNum) {
    return kPrices[Rung(relifeNum) - 1];
}

// Only the first continue looks at the difficulty. With a step of 3, a difficulty of 3 gives 5
// moves, 4 gives 8 * 1 + 5 = 13 and 5 gives 21, each held down to kRelifeMovesCap. The second
// continue gives 5 whatever the difficulty, and from the third on it is 8.
int RelifeMoves(int relifeNum, int dynamicDifficult, int difficultyStep) {
    const int rung = Rung(relifeNum);
    if (rung >= 3) return 8;
    if (rung == 1 && dynamicDifficult > difficultyStep)
        return std::min(8 * (dynamicDifficult - difficultyStep) + 5, kRelifeMovesCap);
    return 5;
}

// The limits belong to the higher band: 59 gives 3, 60 gives 4, 100 gives 5. A higher step makes
// the bonus harder to reach, so a difficulty of 4 earns it at newest level 59 but not at 60.
int RelifeDifficultyStep(int newestLevel) {
    return newestLevel < 60 ? 3 : (newestLevel < 100 ? 4 : 5);
}

RelifeTimeLayer* RelifeTimeLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) RelifeTimeLayer(), std::move(board));
}

bool RelifeTimeLayer::init() {
    if (!InitModal(ModalStyle{})) return false;  // claims every touch: the board under it gets none
    GlobalData* data = GlobalData::instance();
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    const float W = m_VisibleSize.width, H = m_VisibleSize.height;
    m_iMode = data->GetModeOfCurrent();
    m_iHardLevel = data->getHardLevel();
    m_iNewestLevel = data->GetLevelOfCurrent();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);

    // The toggle that slides the panel away to show the board, and back.
    const Vec2 togglePos(W / 2, H - 50 - static_cast<float>(m_iFitY / 2));
    // The armature is just the picture of the toggle; the blank button laid over the same spot
    // takes the touch. Animation 1 stands for the panel being shown, 0 for it being hidden, as in
    // CheckButtonCallback.
    if (Armature* hide = Armature::create("hid_button")) {
        hide->setPosition(togglePos);
        addChild(hide, 1);
        hide->getAnimation()->playWithIndex(1);
        m_pHideArmature = hide;
    }
    if (ui::Button* toggle =
            ui::Button::create("Gift_blankArea.png", "Gift_blankArea.png", "Gift_blankArea.png")) {
        toggle->setPosition(togglePos);
        toggle->setScale(0.6f);
        toggle->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { CheckButtonCallback(sender, type); });
        addChild(toggle, 1, kHideToggleTag);
    }

    m_iMovesOffered = 5;
    m_iDifficultyStep = RelifeDifficultyStep(m_iNewestLevel);
    m_iZeltPassState = data->getZeltPassData(1);
    int offset = m_iFitY / 4;
    // The pack offer appears later in the lower part of the layer, so the board moves up by 40 to
    // make room. With m_iFitY at 100 the offset is 25 without the offer and 65 with it.
    if (m_iZeltPassState == 0) {
        scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowZeltPassPack), 0.6f);
        offset += 40;
    }

    // The pictures are numbered one above the hard level: level 1 uses Continue_Board_2.png and
    // level 2 uses Continue_Board_3.png. Other values fall back to the plain board; the titles
    // below follow the same rule.
    const std::string boardName = m_iHardLevel == 1 || m_iHardLevel == 2
                                      ? formatName64("Continue_Board_%d.png", m_iHardLevel + 1)
                                      : std::string("Continue_Board.png");
    Sprite* board = Sprite::create(boardName);
    // Nearly everything that follows hangs on the board, so a missing board picture fails the
    // whole dialog, while a missing decoration is simply left out.
    if (!board) return false;
    board->setPosition(W / 2, H / 2 + 30 + static_cast<float>(offset));
    addChild(board, 1, kBoardTag);
    SetPanel(board);
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    const Size bs = board->getContentSize();
    if (Sprite* back = Sprite::create("Continue_Board_Back.png")) {
        back->setPosition(bs.width / 2, bs.height / 2);
        board->addChild(back, -2);
    }

    m_iCurrentLevel = data->GetCurrentLevel();
    // The level is counted from 0 here and reported with 1 added. In challenge mode the reports
    // use a level number of their own, while the newest-level test still uses m_iCurrentLevel.
    m_iLevelId = m_iMode == ModeChallenge ? data->GetChallengeReportLevel(m_iCurrentLevel) : m_iCurrentLevel;
    m_iFailType = data->GetFailType();
    // The count stops at 5, the last rung of the price table, so a sixth continue costs 2400 like
    // the fifth and uses the same price picture.
    m_iRelifeNum = std::min(data->getRelifeTime(), 5);
    // A copy of the balance that the price check and the label work from. It has to be refreshed
    // through SetCoinNewNum when coins are added while the offer is open.
    m_iCoinNum = data->getTotalCoin();

    const Vec2 iconPos(static_cast<float>(m_iFitX + 85), bs.height + 20 + static_cast<float>(m_iFitY / 3));
    if (Sprite* coin = Sprite::create("Select_TotalCoins.png")) {
        coin->setPosition(iconPos);
        board->addChild(coin, 2);
    }
    if (Label* label = Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", m_iCoinNum))) {
        label->setPosition(iconPos.x + 15, iconPos.y);
        board->addChild(label, 2);
        m_pCoinLabel = label;
    }
    // A bomb's loss and a loss of moves have titles of their own.
    const bool bomb = m_iFailType == FailBomb;
    std::string title = bomb ? "Continue_Title2.png" : "Continue_Title1.png";
    if (m_iHardLevel == 1 || m_iHardLevel == 2)
        title = formatName64(bomb ? "Continue_Title2_%d.png" : "Continue_Title1_%d.png", m_iHardLevel + 1);
    if (Sprite* titleSprite = Sprite::create(title)) {
        titleSprite->setPosition(bs.width / 2, bs.height - 40);
        board->addChild(titleSprite, 0);
    }
    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 3, kMenuTag);
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { ReturnToolCallBack(sender); })) {
        close->setPosition(bs.width - 20, bs.height - 65);
        menu->addChild(close, 0, kCloseButtonTag);
    }

    // Must come after the menu is on the board and after m_iRelifeNum and m_iDifficultyStep are
    // set, because BuildOptions looks the menu up by its tag and chooses its layout from those
    // values.
    BuildOptions(bs.width);

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    if (Armature* girl = Armature::create("Game_Failed")) {
        girl->setPosition(85, bs.width / 2 + 95);
        board->addChild(girl, -1);
        m_pGirl = girl;
    }
    // By then the board's pop, 0.2 s plus 0.1 s, is over, so the girl's animation and the target
    // box start on a board at rest.
    scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::RelifeGirlActionCall), 0.5f);
    return true;
}

// Chooses between two layouts. With a video at hand on the first continue, coins take the left
// quarter of the board and the video the right; otherwise the coin option stands alone in the
// middle. The layout is settled once here and does not change if a video becomes available later.
void RelifeTimeLayer::BuildOptions(float bw) {
    Node* board = Board();
    auto* menu = static_cast<Menu*>(board->getChildByTag(kMenuTag));
    const int dd = GlobalData::instance()->getDynamicDifficult();
    m_bTwoOptions = m_iRelifeNum == 1 && QueryVideoAdStatus() == 1;

    Sprite* coins = Sprite::create("Continue_Board_Coins.png");
    if (coins) {
        coins->setPosition(m_bTwoOptions ? bw / 4 + 10 : bw / 2, 110);
        if (!m_bTwoOptions) coins->setScale(1.05f);
        board->addChild(coins, m_bTwoOptions ? 2 : 0);
        const Size cs = coins->getContentSize();
        if (Sprite* text = Sprite::create("RelifeVideo/Continue_Ads_Txt0.png")) {
            text->setPosition(cs.width / 2, m_bTwoOptions ? 87 : 88);
            coins->addChild(text, 0);
        }
        // The plate with the moves belongs to the first continue. From the second one on,
        // ShowRelifeNum plays a number animation instead, and m_pMovesBack and m_pMovesLabel stay
        // empty, which is why their users test them.
        if (m_bTwoOptions || m_iRelifeNum == 1) {
            if (Sprite* back = Sprite::create("RelifeVideo/Move_bg.png")) {
                back->setPosition(cs.width / 2, 140);
                coins->addChild(back, 0);
                m_pMovesBack = back;
                const Size ms = back->getContentSize();
                // The label starts at +5 even when more moves are granted; AddMoveFlyOverItself
                // raises it once the bonus picture lands.
                if (Label* moves =
                        Label::createWithBMFont("RelifeVideo/Move_Add.fnt", formatName64("%s%d", "+", 5))) {
                    moves->setPosition(ms.width / 2, ms.height / 2 + 10);
                    back->addChild(moves, 3);
                    m_pMovesLabel = moves;
                }
            }
        }
    }

    MenuItemImage* buy = MenuItemImage::create("Continue_BuyBtn_0.png", "Continue_BuyBtn_1.png",
                                               [this](Ref* sender) { NextSceneCallBack(sender); });
    if (m_bTwoOptions) {
        if (Sprite* ad = Sprite::create("Continue_Board_Ad.png")) {
            ad->setPosition(3 * bw / 4 - 10, 110);
            board->addChild(ad, 0);
            const float aw = ad->getContentSize().width;
            if (Sprite* text = Sprite::create("RelifeVideo/Continue_Ads_Txt1.png")) {
                text->setPosition(aw / 2, 87);
                ad->addChild(text, 0);
            }
            if (Sprite* three = Sprite::create("RelifeVideo/Continue_Ads_Get_3move_1.png")) {
                three->setPosition(aw / 2, 150);
                three->setScale(0.9f);
                ad->addChild(three, 0);
            }
        }
        if (buy) {
            buy->setPosition(bw / 4 + 12, 55);
            buy->setScale(0.98f);
            Breathe(buy, Vec2(1.0f, 0.96f), 0.65f, Vec2(0.96f, 1.0f), 0.6f);
        }
        if (MenuItemImage* video =
                MenuItemImage::create("Continue_Ads1.png", "Continue_Ads2.png",
                                      [this](Ref* sender) { WatchVideoCallBack(sender); })) {
            video->setPosition(3 * bw / 4 - 10, 55);
            Breathe(video, Vec2(1.02f, 0.98f), 0.65f, Vec2(0.98f, 1.02f), 0.6f);
            menu->addChild(video, 0, kVideoButtonTag);
        }
    } else {
        // Reached on a first continue without a video on offer, the case in which a missing
        // network may be the reason.
        if (m_iRelifeNum == 1) NetworkCheck();
        if (buy) {
            buy->setPosition(bw / 2, 55);
            Breathe(buy, Vec2(1.03f, 0.97f), 0.7f, Vec2(0.97f, 1.03f), 0.6f);
        }
    }
    if (buy) menu->addChild(buy, 0, kCoinButtonTag);

    // The grant holds from now, not only once the bonus picture has landed.
    m_iMovesOffered = RelifeMoves(m_iRelifeNum, dd, m_iDifficultyStep);
    // The same condition as in RelifeMoves, so the picture flies exactly when the first continue
    // was worked out with the bonus formula.
    if (m_iRelifeNum == 1 && dd > m_iDifficultyStep && coins) AddBonusMovesFlight(coins, bw);
    if (m_iRelifeNum >= 2) scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowRelifeNum), 0.9f);
    if (buy) {
        if (Sprite* price = Sprite::create(formatName64("Continue_BuyNum_%d.png", m_iRelifeNum - 1))) {
            price->setAnchorPoint(Vec2(0, 0.5f));
            price->setPosition(90, buy->getContentSize().height / 2);
            buy->addChild(price, 1);
        }
    }
}

// Shows the network notice on some of these visits, not on each. Up to a count of 6 every third
// one is due, after that every fifth: 3, 6, 10, 15, 20 are due, while 9 and 12 are not. Even then
// the notice needs a network status of 0. VideoRewarded passes -1 to the same counter.
void RelifeTimeLayer::NetworkCheck() {
    GlobalData* data = GlobalData::instance();
    data->SetNetNum(1);
    const int k = data->GetNetNum();
    const bool due = k >= 1 && (k <= 6 ? k % 3 == 0 : k % 5 == 0);
    if (!due || PelmoraJava::GetNetWorkStatus(0) != 0) return;
    if (NetNotificationLayer* notice = NetNotificationLayer::create()) {
        notice->setPosition(0, 0);
        addChild(notice, 3);
    }
}

// The picture waits 0.6 s, grows for 0.25 s, rests 1 s and flies 0.35 s, landing after 2.2 s. That
// is show only: a player who pays before the landing still gets the full m_iMovesOffered. Without
// a moves plate the picture stays where it is and ends there.
void RelifeTimeLayer::AddBonusMovesFlight(Node* coins, float bw) {
    Sprite* bonus = Sprite::create("RelifeVideo/Continue_Ads_Get_Btn.png");
    if (!bonus) return;
    const float x = QueryVideoAdStatus() == 1 ? coins->getContentSize().width : bw / 2;
    bonus->setPosition(x, 300);
    bonus->setScale(0);
    coins->addChild(bonus);
    const Vec2 landing = m_pMovesBack ? m_pMovesBack->getPosition() : bonus->getPosition();
    bonus->runAction(Sequence::create(DelayTime::create(0.6f), ScaleTo::create(0.25f, 1.0f),
                                      DelayTime::create(1.0f), MoveTo::create(0.35f, landing),
                                      CallFuncN::create([this](Node* n) { AddMoveFlyOverItself(n); })));
}

// Puts the granted total on the label; the amount itself was settled in BuildOptions. The node is
// removed last because the arrow takes its position from it.
void RelifeTimeLayer::AddMoveFlyOverItself(Node* node) {
    m_iMovesOffered = std::min(m_iMovesOffered, kRelifeMovesCap);
    if (m_pMovesLabel) {
        m_pMovesLabel->setString(formatName64("%s%d", "+", m_iMovesOffered));
        Breathe(m_pMovesLabel, Vec2(0.9f, 0.9f), 0.7f, Vec2(1.0f, 1.0f), 0.6f);
    }
    if (!node) return;
    if (Armature* arrow = Armature::create("Moves_Arrow")) {
        arrow->setPosition(node->getPosition());
        if (Node* board = Board()) board->addChild(arrow, 2);
        arrow->getAnimation()->playWithIndex(1);
    }
    node->removeFromParentAndCleanup(true);
}

// Animations 0 to 4 of the armature go with the continue count, so the second continue plays index
// 1. After a bomb's loss the number is made smaller and lowered from 160 to 150, which leaves room
// for the bomb, index 5, above it at 190.
void RelifeTimeLayer::ShowRelifeNum(float) {
    Node* board = Board();
    if (!board) return;
    const float bw = board->getContentSize().width;
    Armature* number = Armature::create("ContinueAni");
    if (!number) return;
    number->setPosition(bw / 2 + 10, 160);
    board->addChild(number, 2, kMoveNumberTag);
    if (m_iFailType == FailBomb) {
        if (Armature* bomb = Armature::create("ContinueAni")) {
            bomb->setPosition(bw / 2 + 10, 190);
            bomb->setScale(0.4f);
            board->addChild(bomb, 2);
            bomb->getAnimation()->playWithIndex(5);
        }
        number->getAnimation()->playWithIndex(m_iRelifeNum - 1);
        number->setScale(0.8f);
        number->setPositionY(150);
    } else {
        number->getAnimation()->playWithIndex(m_iRelifeNum - 1);
    }
}

void RelifeTimeLayer::RelifeGirlActionCall(float) {
    if (m_pGirl) m_pGirl->getAnimation()->playWithIndex(0);
    StartShowTarget(0);
    SetBillCountDataInit(0);
}

void RelifeTimeLayer::StartShowTarget(float) {
    AddTargetBox(Board(), ContinueTargetBoxStyle(), GlobalData::instance()->GetCurrentLevelData());
}

// Starts the record of this offer, in normal mode alone. Slots 0 to 10 take the state at this
// moment and 11 to 15 are cleared; the handlers then use 11 for giving up, 14 for a coin purchase
// and 15 for a video press. Keep the order of the values, since the slot number is the position in
// the array.
void RelifeTimeLayer::SetBillCountDataInit(float) {
    if (m_iMode != ModeNormal) return;
    GlobalData* data = GlobalData::instance();
    const int values[11] = {m_iCurrentLevel + 1,
                            data->getDynamicDifficult(),
                            data->getLifeNum(),
                            data->getTotalCoin(),
                            m_iRelifeNum,
                            data->getSpecialToolNum(0),
                            data->getSpecialToolNum(1),
                            data->getSpecialToolNum(2),
                            data->getToolNum(1),
                            data->getToolNum(2),
                            data->getToolNum(3)};
    for (int slot = 0; slot < 16; ++slot) data->SetBillCountResult(slot, slot < 11 ? values[slot] : 0);
}

void RelifeTimeLayer::CheckButtonCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    Node* board = Board();
    // A press during a slide is dropped. Halfway through, the board's height would not tell
    // reliably whether it is shown or hidden, and a second slide would leave it off its place.
    if (!board || board->getActionByTag(kSlideActionTag)) return;
    const float H = std::trunc(m_VisibleSize.height);
    Node* pass = getChildByTag(kZeltPassOfferTag);
    // Position serves as the state, with no flag beside it. On a height of 1000 the board rests a
    // little above 530; one slide up puts it above 1530, which is over 1000 and reads as hidden.
    // The next press moves it down by the same truncated height, so it returns to where it was.
    const bool hidden = board->getPositionY() > m_VisibleSize.height;
    if (m_pHideArmature) m_pHideArmature->getAnimation()->playWithIndex(hidden ? 1 : 0);
    Action* slide = board->runAction(MoveBy::create(0.3f, Vec2(0, hidden ? -H : H)));
    if (slide) slide->setTag(kSlideActionTag);
    // The pass offer is a child of the layer and does not travel with the board, so it is shrunk
    // to nothing and grown back in the same 0.3 s.
    if (pass) pass->runAction(ScaleTo::create(0.3f, hidden ? 1.0f : 0.0f));
    if (BoardDialogCalls* opener = Opener()) opener->RelifeLayerCallBack(hidden ? 2 : 1);
}

// On the newest level the first press does not leave: it replaces the target box with the loss
// warning, and m_iLossForm, no longer LossFormNone, lets the second press through. m_bLeaving
// stays false meanwhile, so the player can still pay. On other levels the first press gives up.
void RelifeTimeLayer::ReturnToolCallBack(Ref*) {
    if (m_bLeaving) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData* data = GlobalData::instance();
    m_iContinueWin = data->GetContinueWin();
    m_iStrawberryNum = data->GetRewardNum();
    // The current level counts from 0: with m_iNewestLevel at 41, the newest level is the one
    // where m_iCurrentLevel is 40.
    if (m_iCurrentLevel == m_iNewestLevel - 1 && m_iLossForm == LossFormNone) {
        Node* box = Board() ? Board()->getChildByTag(kTargetBoxTag) : nullptr;
        auto dropBox = [&](float scale) {
            if (box)
                box->runAction(
                    Sequence::create(ScaleTo::create(0.17f, scale),
                                     CallFuncN::create([this](Node* n) { SimpleRemoveItself(n); })));
        };
        // The streak is named as the loss when there are no strawberries to lose and at least one
        // win in a row; 3 strawberries with a streak of 5 still give the rewards form.
        if (m_iStrawberryNum <= 0 && m_iContinueWin >= 1) {
            m_iLossForm = LossFormStreak;
            m_iEventCycle = data->GetContinueLevelNum();
            dropBox(0.5f);
            // The box takes 0.17 s to shrink and go. The girl follows at 0.22 s because she takes
            // over the box's tag, and the warning's content comes at 0.42 s, or at 0.25 s in the
            // form without her.
            scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowDailyBg), 0.22f);
            scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowDailyQuest), 0.42f);
        } else {
            m_iLossForm = LossFormRewards;
            dropBox(0.7f);
            scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowDailyQuest), 0.25f);
        }
        return;
    }
    m_iLossForm = LossFormNone;
    data->SetBillCountResult(11, 1);
    LeaveBy(0, Vec2(0, m_VisibleSize.height), true, Paid::Nothing, true);
}

void RelifeTimeLayer::NextSceneCallBack(Ref*) {
    if (m_bLeaving) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    const int price = RelifePrice(m_iRelifeNum);
    GlobalData* data = GlobalData::instance();
    // Too few coins opens the shop and leaves the offer standing, with nothing charged. With 700
    // coins the first continue at 400 goes through, the second at 800 does not.
    if (m_iCoinNum < price) {
        data->setWindowType(WindowTypeRelife);
        if (ShopLayerTable* shop = ShopLayerTable::create(this)) shop->OpenOn(this, 4, ShopLayerTableTag);
        return;
    }
    m_iCoinNum -= price;
    data->SetLevelCountResult(LevelCountRelifeCoinCost,
                              data->GetLevelCountResult(LevelCountRelifeCoinCost) + price);
    if (m_pCoinLabel) m_pCoinLabel->setString(formatName64("%d", m_iCoinNum));
    // Continues 1 to 4 report events 6 to 9; the fifth and later ones send no event here.
    if (m_iRelifeNum <= 4) PelmoraJava::UmengLevelCount(m_iLevelId + 1, m_iRelifeNum + 5, m_iMode);
    // The argument is the change, not the new balance, hence the minus sign. LeaveBy sets
    // m_bLeaving within this same call, so a second press during the 0.3 s delay cannot charge
    // again.
    data->setTotalCoin(-price);
    LeaveBy(0.3f, Vec2(0, 700), false, Paid::Coins, false);
    data->SetBillCountResult(14, data->GetBillCountResult(14) + 1);
}

// A press is counted only when a video is ready. It does not set m_bLeaving: the offer stays open
// until VideoRewarded or VideoFailed answers, and both ignore the answer if the player has left
// another way by then.
void RelifeTimeLayer::WatchVideoCallBack(Ref*) {
    if (m_bLeaving) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!VideoReadyForPress(VideoButton::ContinueOffer)) return;
    PelmoraJava::UmengLevelCount(m_iLevelId + 1, 15, m_iMode);
    GlobalData* data = GlobalData::instance();
    data->SetBillCountResult(15, data->GetBillCountResult(15) + 1);
    data->SetLevelCountResult(LevelCountRelifeVideo, data->GetLevelCountResult(LevelCountRelifeVideo) + 1);
    StartRewardedVideo(this, this, VideoButton::ContinueOffer);
}

void RelifeTimeLayer::VideoRewarded(VideoButton) {
    if (m_bLeaving) return;
    GlobalData* data = GlobalData::instance();
    data->SetWatchVideoNum(1);
    data->SetNetNum(-1);
    LeaveBy(0.1f, Vec2(0, 700), false, Paid::Video, false);
}

// A video that fails ends like closing the offer, with the level given up, but without the loss
// warning and without marking slot 11.
void RelifeTimeLayer::VideoFailed(VideoButton) {
    if (m_bLeaving) return;
    LeaveBy(0, Vec2(0, 600), true, Paid::Nothing, true);
}

void RelifeTimeLayer::ShowZeltPassPack(float) {
    Armature* offer = Armature::create("ZeltPass_ActivateBoard_Light");
    if (!offer) return;
    offer->setPosition(m_VisibleSize.width / 2,
                       m_VisibleSize.height / 4 - 90 + static_cast<float>(m_iFitY / 2));
    addChild(offer, 2, kZeltPassOfferTag);
    offer->getAnimation()->playWithIndex(2);
    offer->setScale(0.6f);
    if (ui::Button* activate = ui::Button::create("ZeltPass/ZeltPass_Continue_Board_Btn0.png",
                                                  "ZeltPass/ZeltPass_Continue_Board_Btn1.png",
                                                  "ZeltPass/ZeltPass_Continue_Board_Btn0.png")) {
        activate->setTouchEnabled(true);
        activate->setPosition(offer->getContentSize().width / 2 - 120, 10);
        activate->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { ZeltPassButtonCall(sender, type); });
        offer->addChild(activate, 1, kZeltPassButtonTag);
        Breathe(activate, Vec2(0.92f, 0.88f), 0.7f, Vec2(0.88f, 0.92f), 0.6f);
    }
    offer->runAction(ScaleTo::create(0.1f, 1.0f));
}

void RelifeTimeLayer::ZeltPassButtonCall(Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED || m_bLeaving) return;
    GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
    OpenZeltPassPack(this, OpenerLink<ZeltPassPackCalls>(this));
}

// The pack pays for this continue: no coins are taken, and the board gets the same m_iMovesOffered
// as after a coin purchase.
void RelifeTimeLayer::ZeltPassBuySuccessBack() {
    if (m_bLeaving) return;
    LeaveBy(0.2f, Vec2(0, 700), false, Paid::ZeltPass, false);
}

// Runs 1 s after a loss warning's content has appeared, so a player who never presses close on the
// newest level does not see it. It needs a gap of at least 601 since the stored time (600 is still
// too short), an even difficulty, the pack's flag at 1 and a first continue.
void RelifeTimeLayer::ShowBigWelcomePack(float) {
    GlobalData* data = GlobalData::instance();
    const long long now = Clock::instance().now();
    const long long shown = data->getCinemaOverTime(1);
    if (now - shown < 601 || data->getDynamicDifficult() % 2 != 0 || data->getWelcomePackFlag() != 1 ||
        m_iRelifeNum != 1)
        return;
    data->setWindowType(WindowTypeEnterLevel);
    OpenWelcomePackOn(this, this);
}

void RelifeTimeLayer::ShowDailyBg(float) {
    Node* board = Board();
    if (!board) return;
    Armature* girl = Armature::create("Limit_Activities_Girl");
    if (!girl) return;
    girl->setPosition(board->getContentSize().width / 2 + 60, 325);
    board->addChild(girl, 1, kTargetBoxTag);
    girl->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType t, const std::string& n) { AmartureCallback(a, t, n); });
    girl->getAnimation()->playWithIndex(2);
}

// Passes on what ReturnToolCallBack stored when close was pressed, so the warning shows the values
// the form was chosen by.
void RelifeTimeLayer::ShowDailyQuest(float) {
    Node* board = Board();
    if (!board) return;
    LossWarningState state;
    state.form = m_iLossForm;
    state.streak = m_iContinueWin;
    state.cycle = m_iEventCycle;
    state.points = m_iStrawberryNum;
    GlobalData* data = GlobalData::instance();
    AddContinueWarning(
        board, state, data->GetCurrentLevelData(), data->GetContinueLevel(),
        [this](Armature* a, MovementEventType t, const std::string& n) { AmartureCallback(a, t, n); });
    scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowBigWelcomePack), 1.0f);
}

// The win animations start over when they complete and so loop until the armature goes; pao_1 is
// an intro that passes into pao_2 once.
void RelifeTimeLayer::AmartureCallback(Armature* armature, MovementEventType type, const std::string& name) {
    if (type != COMPLETE || !armature) return;
    if (name == "1win_0" || name == "2win_0" || name == "3win_0") {
        armature->getAnimation()->play(name);
    } else if (name == "pao_1") {
        armature->getAnimation()->play("pao_2");
    }
}

// Without this the price check would go on using the old balance and send a player who has just
// received coins back to the shop. The board is told as well, so that its own numbers follow.
void RelifeTimeLayer::SetCoinNewNum() {
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (m_pCoinLabel) m_pCoinLabel->setString(formatName64("%d", m_iCoinNum));
    if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
}

// The one way out for all endings. The move runs on the layer, so the panel, the toggle and the
// pass offer go together. With moveBy, `to` is a distance covered in 0.3 s, otherwise a position
// reached in 0.2 s; a coin purchase thus ends after 0.3 + 0.2 = 0.5 s. The closing call comes last
// in the sequence, so the board hears nothing until the layer has moved away.
void RelifeTimeLayer::LeaveBy(float delay, const Vec2& to, bool moveBy, Paid paid, bool giveUp) {
    m_bLeaving = true;
    m_Paid = paid;
    FiniteTimeAction* move = moveBy ? static_cast<FiniteTimeAction*>(MoveBy::create(0.3f, to))
                                    : static_cast<FiniteTimeAction*>(MoveTo::create(0.2f, to));
    FiniteTimeAction* end = giveUp ? CallFuncN::create([this](Node* n) { RemoveItself(n); })
                                   : CallFuncN::create([this](Node* n) { ContinueRemoveItself(n); });
    if (delay > 0)
        runAction(Sequence::create(DelayTime::create(delay), move, end));
    else
        runAction(Sequence::create(move, end));
}

// Sending waits until the offer leaves the scene, so the record holds the coins spent and the
// videos pressed. The flag keeps it to one record even if the layer exits more than once.
void RelifeTimeLayer::onExit() {
    if (!m_bRecordSent) {
        m_bRecordSent = true;
        GlobalData::instance()->SendLevelCountResult(LevelReportRelife);
    }
    ModalDialog<BoardDialogCalls>::onExit();
}

// A video earns its own fixed number of moves, not the offered one. The number is worked out
// before leaving and copied into the callback, which then does not depend on the layer's fields
// for it.
void RelifeTimeLayer::ContinueRemoveItself(Node*) {
    m_bLeaving = true;
    const int moves = m_Paid == Paid::Video ? kRelifeVideoMoves : m_iMovesOffered;
    LeaveThen([this, moves] {
        if (BoardDialogCalls* board = Opener()) board->ContinueGameStart(moves);
    });
}

// The window type and the pause-quit count are set before LevelFailShow, because that call
// replaces the board and takes this offer with it.
void RelifeTimeLayer::RemoveItself(Node*) {
    m_bLeaving = true;
    GlobalData::instance()->setWindowType(WindowTypeRelifeFail);
    GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 0);
    // The board puts a fresh board in its place, and this offer goes with the old one; both stay
    // alive until this call has returned.
    RefPtr<RelifeTimeLayer> keep(this);
    if (BoardDialogCalls* board = Opener()) board->LevelFailShow(0);
}

void RelifeTimeLayer::SimpleRemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
