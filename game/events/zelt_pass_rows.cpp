// The season-pass board's rows: each level's bar, number and two reward slots, the start row
// with the activation element, the header and the bonus bank; and the claims a touch on them
// makes, with the gift boxes' scene.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/events/zelt_pass_layer.h"
#include "game/level_boards/event_badges.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

namespace {

constexpr const char* kCountFont = "ZeltPass/ZeltPass_Board_Level_Lock_Num.fnt";
// The handlers take the touch type as a plain int, so the enum value is converted once here for
// them to compare with.
constexpr int kEnded = static_cast<int>(ui::Widget::TouchEventType::ENDED);

// Builds a button whose action tag says which reward it stands for, leaving the ordinary tag free
// for finding it among its parent's children. The listener keeps its own copy of the handler and
// passes the touch type on as an int. Null means the pictures gave no button, and the callers then
// leave that element out.
ui::Button* SlotButton(const std::string& normal, const std::string& pressed, int actionTag,
                       const std::function<void(Ref*, int)>& handler) {
    ui::Button* button = ui::Button::create(normal, pressed);
    if (!button) return nullptr;
    button->setActionTag(actionTag);
    button->addTouchEventListener(
        [handler](Ref* sender, ui::Widget::TouchEventType t) { handler(sender, static_cast<int>(t)); });
    return button;
}

// The mark carries kClaimedTag so that ShowButtonReward can see it and not lay a second one over
// it.
Sprite* AddClaimedMark(Node* slot, Vec2 at) {
    Sprite* mark = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_OK.png");
    if (!mark) return nullptr;
    mark->setPosition(at);
    slot->addChild(mark, 1, ZeltPassLayer::kClaimedTag);
    return mark;
}

// The count label of a reward picture (boxes have none).
void AddCountLabel(Sprite* picture, int kind, int count) {
    if (!picture || zelt_pass::IsBox(kind)) return;
    const Size s = picture->getContentSize();
    Label* label = nullptr;
    // Three forms of label: a timed reward reads like "30m" and gets a clock, kind 7 (the coins)
    // shows the bare number, and the rest read like "x3". The timed form also shifts the picture
    // up by 4 from where it stands, so the caller has to position the picture before calling this.
    if (zelt_pass::ShowsMinutes(kind, count)) {
        label = Label::createWithBMFont(kCountFont, formatName64("%d%s", count, "m"));
        if (label) label->setPosition(s.width / 2 + 7, s.height / 2 - 28);
        picture->setScale(0.9f);
        picture->setPositionY(picture->getPositionY() + 4);
        if (Armature* clock = Armature::create("ClockAnimation")) {
            clock->setPosition(9, 19);
            picture->addChild(clock, 1);
            clock->getAnimation()->playWithIndex(1);
        }
        if (kind >= 1 && kind <= 3) {
            if (Sprite* badge = Sprite::createWithFileOrFrame("ZeltPass/Board_Reward_Limit.png")) {
                badge->setPosition(80, 40);
                badge->setScale(0.9f);
                picture->addChild(badge, 1);
            }
        }
    } else if (kind == 7) {
        label = Label::createWithBMFont(kCountFont, formatName64("%d", count));
        if (label) label->setPosition(s.width / 2, s.height / 2 - 25);
    } else {
        label = Label::createWithBMFont(kCountFont, formatName64("%s%d", "x", count));
        if (label) label->setPosition(s.width / 2 + 20, s.height / 2 - 15);
    }
    if (label) picture->addChild(label, 1);
}

}  // namespace

// Chooses the builder by row tag; a tag outside 0 to 32 leaves the row empty. The builders only
// add children and remove none, so a row should be filled once, while it is still empty.
void ZeltPassLayer::ShowBoardContent(Sprite* row, int rowTag) {
    if (!row) return;
    if (rowTag >= 1 && rowTag <= 30) {
        AddLevelRow(row, rowTag);
    } else if (rowTag == kStartRow) {
        AddStartRow(row);
    } else if (rowTag == kHeaderRow) {
        AddHeaderRow(row);
    } else if (rowTag == kBankRow) {
        AddBankRow(row);
    }
}

void ZeltPassLayer::AddLevelRow(Sprite* row, int rowTag) {
    // Row tags run against the levels: row 30 is level 1 and row 1 is level 30. The claim code
    // turns a row tag back into a level with the same subtraction, so the two must change
    // together.
    const int level = 31 - rowTag;
    const Size rs = row->getContentSize();
    const Vec2 centre(rs.width / 2, rs.height / 2);
    // Measured against the level the board currently shows, not against the points. Bar, number
    // and claim buttons all follow this one value, which keeps the row consistent in itself.
    const bool reached = m_iShown >= level;
    GlobalData* data = GlobalData::instance();
    const auto lockCall = [this](Ref* s, int t) { LockButtonCall(s, t); };

    if (Sprite* empty = Sprite::createWithFileOrFrame("ZeltPass/RewardUnlock_Progress_Empty.png")) {
        empty->setPosition(centre);
        row->addChild(empty, 1);
    }
    if (ProgressTimer* bar =
            ProgressTimer::create(Sprite::createWithFileOrFrame("ZeltPass/RewardUnlock_Progress_Full.png"))) {
        bar->setType(ProgressTimer::Type::BAR);
        // A middle midpoint with a change rate of (0, 1) makes the bar fill vertically from its
        // centre in both directions while its width stays whole.
        bar->setMidpoint(Vec2(0.5f, 0.5f));
        bar->setBarChangeRate(Vec2(0, 1));
        bar->setPosition(centre);
        bar->setPercentage(reached ? 100.0f : 0.0f);
        row->addChild(bar, 1, kRowBarTag);
    }
    if (ui::Button* number = SlotButton("ZeltPass/ZeltPass_Board_Level_Lock2.png",
                                        "ZeltPass/ZeltPass_Board_Level_Lock2.png", rowTag,
                                        [this](Ref* s, int t) { NumberLaBelButtonCall(s, t); })) {
        number->setPosition(centre);
        number->setScale(0.8f);
        // The number answers touches only while its level is still ahead, as its tip tells how to
        // unlock it. NumberLaBelButtonCall checks the level again, because the board may reach it
        // after the row was built.
        number->setTouchEnabled(!reached);
        row->addChild(number, 1, kNumberTag);
        if (Label* label = Label::createWithBMFont(kCountFont, formatName64("%d", level))) {
            label->setPosition(number->getContentSize().width / 2, number->getContentSize().height / 2);
            number->addChild(label);
        }
    }

    // Free slot.
    const GlobalData::ZeltReward free = zelt_pass::RewardOf(0, level);
    if (ui::Button* slot =
            SlotButton("ZeltPass/ZeltPass_Board_Click.png", "", zelt_pass::FreeSlotTag(level), lockCall)) {
        slot->setPosition(Vec2(rs.width / 2 - 125, rs.height / 2));
        row->addChild(slot, 1, kFreeSlotTag);
        const Size s = slot->getContentSize();
        if (Sprite* back = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_Free.png")) {
            back->setPosition(s.width / 2, s.height / 2);
            slot->addChild(back, 0);
        }
        if (Sprite* picture = Sprite::createWithFileOrFrame(zelt_pass::RewardPicture(free.kind))) {
            picture->setPosition(s.width / 2 - 10, s.height / 2 + (zelt_pass::IsBox(free.kind) ? 5 : -3));
            slot->addChild(picture, 1);
            AddCountLabel(picture, free.kind, free.amount);
        }
        if (reached) {
            // The stored flag is at least 1 while the reward waits and below 1 once it is taken. A
            // level not yet reached gets neither mark nor button, whatever its flag says.
            if (data->getZeltPassReward(0, level) < 1)
                AddClaimedMark(slot, Vec2(90, 5));
            else
                AddClaimButton(slot, level, 0, false);
        }
    }

    // Activated slot.
    const GlobalData::ZeltReward paid = zelt_pass::RewardOf(1, level);
    if (ui::Button* slot =
            SlotButton("ZeltPass/ZeltPass_Board_Click.png", "", zelt_pass::ActivatedSlotTag(level), lockCall)) {
        slot->setPosition(Vec2(rs.width / 2 + 125, rs.height / 2));
        row->addChild(slot, 1, kActivatedSlotTag);
        const Size s = slot->getContentSize();
        if (Sprite* back = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_Activate.png")) {
            back->setPosition(s.width / 2, s.height / 2);
            slot->addChild(back, 0);
        }
        if (Armature* light = Armature::create("ZeltPass_ActivateReward_Light")) {
            light->setPosition(s.width / 2, s.height / 2);
            slot->addChild(light, 2, kLightTag);
            // The lights of the rows start apart from one another.
            WeakRef<Armature> held(light);
            // The delay is one of six steps of 1.5 s, from 0 to 7.5 s. The closure holds the light
            // weakly because the light owns the action that holds the closure.
            light->runAction(Sequence::create(DelayTime::create(static_cast<float>(std::rand() % 6) * 1.5f),
                                              CallFunc::create([held] {
                                                  if (Armature* a = held.get()) a->getAnimation()->play("Animation1");
                                              })));
        }
        // The lock is found again by its tag when LockButtonCall shakes it; on an activated board
        // it is not there and the shake is skipped.
        if (m_iActivated != 1) {
            if (Sprite* lock = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_RewardLock.png")) {
                lock->setPosition(100, 5);
                slot->addChild(lock, 2, kLockIconTag);
            }
        }
        if (Sprite* picture = Sprite::createWithFileOrFrame(zelt_pass::RewardPicture(paid.kind))) {
            picture->setPosition(s.width / 2 + 5, s.height / 2 + (zelt_pass::IsBox(paid.kind) ? 5 : -2));
            slot->addChild(picture, 1);
            AddCountLabel(picture, paid.kind, paid.amount);
        }
        // Two conditions here against one on the free side: a level reached before the pass is
        // bought shows its lock and no claim button. Since this is decided while the row is built,
        // buying the pass calls for the rows to be built again.
        if (reached && m_iActivated == 1) {
            if (data->getZeltPassReward(1, level) < 1)
                AddClaimedMark(slot, Vec2(100, 5));
            else
                AddClaimButton(slot, level, 1, false);
        }
    }
}

// This row is level 0, and it differs from the level rows: its bar is full from the start, it has
// no number, and the activated side holds the button that opens the activation pack instead of a
// reward.
void ZeltPassLayer::AddStartRow(Sprite* row) {
    const Size rs = row->getContentSize();
    const Vec2 centre(rs.width / 2, rs.height / 2);
    if (Sprite* empty = Sprite::createWithFileOrFrame("ZeltPass/RewardUnlock_Progress_Empty.png")) {
        empty->setPosition(centre);
        row->addChild(empty, 1);
    }
    if (ProgressTimer* bar = ProgressTimer::create(Sprite::createWithFileOrFrame("ZeltPass/Board_Level_Initial.png"))) {
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0.5f, 0.5f));
        bar->setBarChangeRate(Vec2(0, 1));
        bar->setPosition(centre);
        bar->setPercentage(100);
        row->addChild(bar, 1);
    }
    if (ui::Button* slot = SlotButton("ZeltPass/ZeltPass_Board_Free.png", "ZeltPass/ZeltPass_Board_Free1.png",
                                      zelt_pass::FreeSlotTag(0), [this](Ref* s, int t) { LockButtonCall(s, t); })) {
        slot->setPosition(Vec2(rs.width / 2 - 125, rs.height / 2));
        row->addChild(slot, 1, kFreeSlotTag);
        const Size s = slot->getContentSize();
        // The shown level is not asked here, because level 0 needs no points; the flag alone
        // decides between the mark and the claim button.
        if (GlobalData::instance()->getZeltPassReward(0, 0) < 1) {
            AddClaimedMark(slot, Vec2(s.width - 25, 25));
        } else if (ui::Button* claim = SlotButton("ZeltPass/Board_ClaimBtn1.png", "ZeltPass/Board_ClaimBtn2.png",
                                                  zelt_pass::FreeSlotTag(0),
                                                  [this](Ref* sender, int t) { LockButtonCall(sender, t); })) {
            claim->setPosition(Vec2(s.width / 2 - 5, 0));
            slot->addChild(claim, 1, kClaimTag);
        }
        // Picture and count are fixed here and not taken from RewardOf as in the level rows, while
        // a claim pays what the touch rules return. A change of the level 0 reward has to be made
        // in both places.
        if (Sprite* picture = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_Reward_RainbowBall.png")) {
            picture->setPosition(s.width / 2 - 8, s.height / 2);
            slot->addChild(picture, 1);
        }
        if (Label* label = Label::createWithBMFont(kCountFont, formatName64("%s%d", "x", 1))) {
            label->setPosition(s.width / 2 + 25, s.height / 2 - 10);
            slot->addChild(label, 1);
        }
    }
    if (ui::Button* activation = SlotButton("ZeltPass/ZeltPass_Board_Reward_0.png", "ZeltPass/ZeltPass_Board_Reward_0.png",
                                            0, [this](Ref* s, int t) { ZeltPassButtonCall(s, t); })) {
        activation->setPosition(Vec2(rs.width / 2 + 125, rs.height / 2));
        activation->setScale(0.85f);
        row->addChild(activation, 1, kActivationTag);
        const Size s = activation->getContentSize();
        if (Armature* light = Armature::create("ZeltPass_ActivateReward_Light")) {
            light->setPosition(s.width / 2, s.height / 2);
            activation->addChild(light, 2, kLightTag);
            light->getAnimation()->play("Animation2");
        }
        if (m_iActivated == 1) {
            if (Sprite* mark = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_OK.png")) {
                mark->setPosition(s.width - 25, 25);
                activation->addChild(mark, 1, kClaimTag);
            }
        } else if (Sprite* lock = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_RewardLock.png")) {
            lock->setPosition(s.width - 15, 20);
            activation->addChild(lock, 2, kLockIconTag);
        }
    }
}

void ZeltPassLayer::AddHeaderRow(Sprite* row) {
    const Size rs = row->getContentSize();
    // The free heading is a button without a listener, so touching it does nothing; the activated
    // heading beside it opens the activation pack.
    if (ui::Button* free = ui::Button::create("ZeltPass/ZeltPass_Board_Tag_Free.png", "ZeltPass/ZeltPass_Board_Tag_Free.png")) {
        free->setPosition(Vec2(rs.width / 2 - 125, 35));
        free->setScale(0.85f);
        row->addChild(free, 1, kFreeSlotTag);
    }
    if (ui::Button* paid = SlotButton("ZeltPass/ZeltPass_Board_Tag_Activate.png", "ZeltPass/ZeltPass_Board_Tag_Activate1.png",
                                      0, [this](Ref* s, int t) { ZeltPassButtonCall(s, t); })) {
        paid->setPosition(Vec2(rs.width / 2 + 125, 35));
        paid->setScale(0.85f);
        row->addChild(paid, 1, kActivatedSlotTag);
    }
}

void ZeltPassLayer::AddBankRow(Sprite* row) {
    const Size rs = row->getContentSize();
    Sprite* board = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Box7_Board1.png");
    if (!board) return;
    board->setPosition(rs.width / 2, rs.height / 2 + 60);
    row->addChild(board, 1, kBankBoardTag);
    // The bank shares LockButtonCall with the level slots and is told apart by its action tag,
    // kBankTag, because it has no level row of its own.
    if (ui::Button* bank = SlotButton("ZeltPass/ZeltPass_Board_Box7.png", "ZeltPass/ZeltPass_Board_Box7.png",
                                      zelt_pass::kBankTag, [this](Ref* s, int t) { LockButtonCall(s, t); })) {
        bank->setPosition(Vec2(330, board->getContentSize().height / 2));
        board->addChild(bank, 1, kBankButtonTag);
        if (Armature* light = Armature::create("ZeltPass_ActivateReward_Light")) {
            light->setPosition(-40, bank->getContentSize().height / 2 + 10);
            bank->addChild(light, -2, kLightTag);
            light->getAnimation()->play("Animation8");
        }
    }
}

void ZeltPassLayer::NumberLaBelButtonCall(Ref* sender, int touchType) {
    if (touchType != kEnded) return;
    // An open tip goes away before the level is checked, so touching a number closes the old tip
    // even when no new one follows. For example row 20 stands for level 11 and gets a tip while
    // the shown level is 10 or less.
    RemoveTip();
    auto* number = dynamic_cast<ui::Widget*>(sender);
    if (!number) return;
    const int rowTag = number->getActionTag();
    if (31 - rowTag <= m_iShown) return;
    if (Node* row = Row(rowTag))
        OpenTipAt("ZeltPass/Board_Tip_CollectToUnlock1.png", nullptr, Vec2(0.5f, 0),
                  Vec2(row->getPositionX(), row->getPositionY() + 15));
}

// ---------------------------------------------------------------- claims

zelt_pass::SlotState ZeltPassLayer::StateNow() const {
    // A fresh copy of everything the touch rules need: the shown level, the activation and the
    // flags of both tracks. It is taken anew for a touch, so a claim made a moment ago already
    // counts.
    zelt_pass::SlotState state;
    state.shown = m_iShown;
    state.activated = m_iActivated == 1;
    GlobalData* data = GlobalData::instance();
    for (int track = 0; track < 2; ++track)
        for (int level = 0; level < zelt_pass::kLevels; ++level) state.flag[track][level] = data->getZeltPassReward(track, level);
    return state;
}

// The tip is added to the list's content and so scrolls along with the row it points at. A null
// text means that the board picture says everything by itself. The callers remove the previous tip
// first, since m_pTip remembers just one.
void ZeltPassLayer::OpenTipAt(const std::string& board, const char* text, Vec2 anchor, Vec2 at) {
    Node* content = m_pContent.get();
    Sprite* tip = content ? Sprite::createWithFileOrFrame(board) : nullptr;
    if (!tip) return;
    tip->setAnchorPoint(anchor);
    tip->setPosition(at);
    tip->setScale(0);
    content->addChild(tip, 2, kTipTag);
    tip->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    if (text) {
        if (Sprite* words = Sprite::createWithFileOrFrame(text)) {
            words->setPosition(tip->getContentSize().width / 2, tip->getContentSize().height / 2 + 13);
            tip->addChild(words, 2);
        }
    }
    m_pTip = tip;
}

void ZeltPassLayer::LockButtonCall(Ref* sender, int touchType) {
    // Acts on the release of a touch. While a box scene is up or the board is closing, the slots
    // stay silent, so no second claim can start over the first.
    if (touchType != kEnded || m_bClosing || m_bBoxOpen) return;
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (!widget) return;
    RemoveTip();
    const int tag = widget->getActionTag();
    // TouchOf makes the decision from the tag and the state; the rest of this method only carries
    // it out, as a claim, a tip or nothing.
    const zelt_pass::Touch touch = zelt_pass::TouchOf(tag, StateNow());
    if (touch.track == 1) {
        // The lock of an activated slot shakes while the pass is not bought.
        Node* slot = widget->getTag() == kClaimTag && widget->getParent() ? widget->getParent() : widget;
        if (Node* lock = slot->getChildByTag(kLockIconTag)) lock->runAction(ShakeAction::create(0.25f, 6));
    }
    // The bank's row is named outright, since 31 minus a level would lead to one of the level rows
    // or the start row. A level 5 touch gives row 26.
    Node* row = tag == zelt_pass::kBankTag ? Row(kBankRow) : Row(zelt_pass::RowTagOf(touch.level));
    switch (touch.outcome) {
        case zelt_pass::TouchOutcome::Nothing:
            return;
        case zelt_pass::TouchOutcome::Claim:
        case zelt_pass::TouchOutcome::OpenBox:
            ShowButtonReward(tag == zelt_pass::kBankTag ? kBankRow : zelt_pass::RowTagOf(touch.level), touch.track,
                             touch.reward.kind, touch.reward.amount);
            return;
        case zelt_pass::TouchOutcome::BankTip:
            if (row)
                OpenTipAt("ZeltPass/ZeltPass_Board_Tip_BonusBank.png", nullptr, Vec2(0.5f, 0),
                          Vec2(row->getPositionX() + 100, row->getPositionY() + 110));
            return;
        default:
            break;
    }
    if (!row) return;
    const bool left = touch.track == 0;
    const float shift = left ? -125.0f : 125.0f;
    std::string board = left ? "ZeltPass/Board_TipBoard_Left.png" : "ZeltPass/Board_TipBoard_Right.png";
    // The free side can ask only for more points. The activated side asks for the purchase first
    // and for points once the pass is active.
    const char* text = left || m_iActivated == 1 ? "ZeltPass/Board_Tip_CollectToUnlock.png"
                                                 : "ZeltPass/Board_Tip_BuyToUnlock.png";
    const bool box = zelt_pass::IsBox(touch.reward.kind);
    // A flag of 1 marks a box not yet taken. Its tip uses a picture that already shows the
    // contents, so the text is dropped below and the anchor is moved to suit that picture; a box
    // already claimed keeps the ordinary tip with its text.
    const bool unclaimedBox = box && StateNow().flag[touch.track][touch.level] == 1;
    if (touch.outcome == zelt_pass::TouchOutcome::AlreadyClaimed) {
        text = "ZeltPass/Board_Tip_AlreadyCollect.png";
    } else if (touch.outcome == zelt_pass::TouchOutcome::LockedBoxTip) {
        // The box pictures are numbered by the reward's amount on the free side but by its kind
        // less 9 on the activated side, so kind 12 would load RightBox3. New box rewards need a
        // picture that fits this numbering.
        board = left ? formatName64("ZeltPass/ZeltPass_Board_LeftBox%d_Tip.png", touch.reward.amount)
                     : formatName64("ZeltPass/ZeltPass_Board_RightBox%d_Tip.png", touch.reward.kind - 9);
    }
    if (unclaimedBox) text = nullptr;
    // The anchors lie near the outer edge, 0.2 on the left and 0.8 on the right, so the tip
    // spreads towards the middle of the list and not off its side.
    const Vec2 anchor = unclaimedBox ? (left ? Vec2(0.27f, 0) : Vec2(0.75f, 0)) : (left ? Vec2(0.2f, 0) : Vec2(0.8f, 0));
    OpenTipAt(board, text, anchor, Vec2(row->getPositionX() + shift, row->getPositionY() + 40));
}

// Changes the slot first and grants afterwards. If the row can't be found nothing happens at all,
// and the stored flag still allows a later claim. A box leaves halfway through for its own scene,
// with its flag still untouched; ClaimRewardButtonCall clears that one.
void ZeltPassLayer::ShowButtonReward(int rowTag, int track, int kind, int count) {
    Node* row = Row(rowTag);
    if (!row) return;
    const int level = 31 - rowTag;
    // The bank row has neither slot tag among its direct children, so this whole block is passed
    // over for it.
    if (Node* slot = row->getChildByTag(track == 1 ? kActivatedSlotTag : kFreeSlotTag)) {
        if (Node* claim = slot->getChildByTag(kClaimTag)) {
            // Gone at once for the next touch's sake; its shrink is only a picture.
            claim->setTag(-1);
            if (auto* widget = dynamic_cast<ui::Widget*>(claim)) widget->setTouchEnabled(false);
            claim->runAction(Sequence::create(ScaleTo::create(0.4f, 0), RemoveSelf::create()));
        }
        if (!slot->getChildByTag(kClaimedTag) && rowTag != kBankRow) {
            if (Sprite* mark = AddClaimedMark(slot, Vec2(75.0f + 15.0f * track, 5))) {
                mark->setScale(1.2f);
                mark->setOpacity(0);
                // The mark waits out the 0.4 s in which the claim button shrinks and then appears
                // in its place.
                mark->runAction(Sequence::create(DelayTime::create(0.4f), FadeIn::create(0.1f),
                                                 ScaleTo::create(0.3f, 1.0f)));
            }
        }
    }
    if (zelt_pass::IsBox(kind)) {
        OpenBoxScene(rowTag, track, kind, count);
        return;
    }
    Node* content = m_pContent.get();
    if (content) {
        // The rising icon is decoration: it removes itself after 0.8 s, and the grant below is
        // made even if the picture can't be loaded.
        if (Sprite* icon = Sprite::createWithFileOrFrame(zelt_pass::RewardPicture(kind))) {
            icon->setPosition(row->getPositionX() + (track == 0 ? -130.0f : 130.0f), row->getPositionY() + 50);
            icon->setScale(0.75f);
            content->addChild(icon, 2);
            if (Label* label = Label::createWithBMFont(kCountFont, zelt_pass::FlyLabel(count))) {
                label->setPosition(icon->getContentSize().width / 2 + 30, 40);
                label->setScale(1.2f);
                icon->addChild(label, 2);
            }
            icon->runAction(Sequence::create(MoveBy::create(0.8f, Vec2(0, 60)), RemoveSelf::create()));
        }
    }
    GlobalData* data = GlobalData::instance();
    // The flag first: a grant that fails half-way never leaves the reward claimable again.
    data->setZeltPassReward(track, level, 0);
    // The return value tells whether a new window of unlimited lives was set, and UpdateDisplay
    // passes that on. Coins are refreshed for kind 7 alone, the one plain reward that changes
    // them.
    const bool lives = data->GrantZeltReward(kind, count);
    UpdateDisplay(lives, kind == 7);
}

void ZeltPassLayer::OpenBoxScene(int rowTag, int track, int kind, int count) {
    // Over the whole board, taking every touch but its claim's.
    Node* dim = AddRewardCover(this, kDimTag, [](Touch*, Event*) { return true; }, 3);
    if (!dim) return;
    // Set only once the cover exists. The flag is cleared by the claim button's closing sequence,
    // so setting it without a cover would leave the slots dead with no button to free them.
    m_bBoxOpen = true;
    RemoveTip();
    const Size ds = dim->getContentSize();
    // One number stands for the box's contents from here on. It rides on the claim button as its
    // action tag and later selects both the closing movement and the grant.
    const int bundle = zelt_pass::BundleOf(kind, count);
    if (Armature* box = Armature::create("ZeltPass_Box_Open")) {
        box->setPosition(ds.width / 2, ds.height / 2);
        dim->addChild(box, 3, kBoxTag);
        box->getAnimation()->play(zelt_pass::BoxOpenMovement(kind, bundle));
        if (kind == 16) {
            if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
                box->addChild(light, -3);
                light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
            }
        }
    }
    if (ui::Button* claim = ui::Button::create("QV_Gift_ClaimBtn_0.png", "QV_Gift_ClaimBtn_1.png", "QV_Gift_ClaimBtn_0.png")) {
        claim->setPosition(Vec2(ds.width / 2, ds.height / 2 - 180 - static_cast<float>(m_iFitY / 2)));
        claim->setActionTag(bundle);
        claim->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType t) { ClaimRewardButtonCall(sender, static_cast<int>(t)); });
        claim->setScale(0);
        // The tag packs track and row together: row 12 is 12 on the free track and 112 on the
        // activated one. Row tags stay below 100, so the two ranges can't meet.
        dim->addChild(claim, 3, track * 100 + rowTag);
        // The button has no size until the box has had 0.8 s to open, then grows in within 0.3 s.
        claim->runAction(Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.3f, 1.0f)));
    }
}

void ZeltPassLayer::ClaimRewardButtonCall(Ref* sender, int touchType) {
    if (touchType != kEnded) return;
    auto* claim = dynamic_cast<ui::Widget*>(sender);
    if (!claim || !claim->isTouchEnabled()) return;
    // One press opens the box once: the button takes no second touch while it shrinks.
    claim->setTouchEnabled(false);
    RemoveTip();
    const int bundle = claim->getActionTag();
    const int tag = claim->getTag();
    // Undoes the packing done in OpenBoxScene: 112 gives track 1 and row 12, which is level 19.
    const int track = tag > 99 ? 1 : 0;
    const int rowTag = tag > 99 ? tag - 100 : tag;
    Node* dim = claim->getParent();
    if (dim) {
        if (auto* box = dynamic_cast<Armature*>(dim->getChildByTag(kBoxTag)))
            box->getAnimation()->play(zelt_pass::BoxCloseMovement(bundle));
        // The cover stays for 0.6 s while the box closes, and the slots answer again only after it
        // has been taken down. The weak reference keeps the cover from being held by its own
        // action.
        WeakRef<Node> held(dim);
        dim->runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([this, held] {
                                            if (Node* d = held.get()) d->removeFromParent();
                                            m_bBoxOpen = false;
                                        })));
    }
    claim->runAction(ScaleTo::create(0.3f, 0));
    // Flag and goods are settled within this call and don't wait for the animations, so closing
    // the board early loses nothing. The bank sits in row 0, for which the formula would give
    // level 31, past the last level 30; its flag is therefore kept at level 0 of its track.
    GlobalData::instance()->setZeltPassReward(track, bundle == 16 ? 0 : 31 - rowTag, 0);
    GrantBundle(bundle);
}

// Bundle 16 is the bonus bank, which pays coins and no lives. The other bundles go through
// GrantZeltBundle, and the coins on the display are refreshed for them whether or not the bundle
// held any.
void ZeltPassLayer::GrantBundle(int bundle) {
    GlobalData* data = GlobalData::instance();
    if (bundle == 16) {
        data->setTotalCoin(GlobalData::kZeltPassBonusBankCoins);
        UpdateDisplay(false, true);
        return;
    }
    const bool lives = data->GrantZeltBundle(bundle);
    UpdateDisplay(lives, true);
}

void ZeltPassLayer::UpdateDisplay(bool lives, bool coins) {
    // Only a board opened from the map has a display to keep in step. The link is still checked,
    // because the display may have gone while the board was open; the goods are already stored by
    // then, so returning here skips just the picture.
    if (m_iWindowType != WindowTypeMap) return;
    MapDisplayCalls* display = m_Display.get();
    if (!display) return;
    // Unlimited lives are shown once a claim has set a new window of them; a longer window
    // already stored leaves the display as it is.
    if (lives) display->UpdateLifeNum(-1);
    if (coins) display->SetCoinNewNum();
}
