/*
 * Spreads a column of buttons out from the close button, and turns presses into changes of the
 * saved switches, a return to play or a way out of the level. init reads the level, the moves left
 * and the screen offsets once, and Home and the animations depend on those stored values. Closing
 * runs through NextSceneCallBack, whose timed action ends in RemoveItself, where the board is told
 * to play on before the panel leaves. Quit compares the level's moves with the moves left to pick
 * the confirmation or the direct way to the map. The switches keep no state here: they read the
 * flag from GlobalData, redraw the marker and write the flag back.
 */
#include "game/level_dialogs/pause_play_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {

// The pre-level board gives 3 of a booster on the level that unlocks it; quitting that level
// before its first move takes them back.
struct UnlockGift {
    // Both levels have to match a row. While 10 is played with 11 as the newest, the first row
    // applies; replaying 10 later, with the newest at 12, matches nothing and takes nothing back.
    int newest;
    int current;
    int booster;
};
constexpr UnlockGift kUnlockGifts[] = {{11, 10, 0}, {15, 14, 1}, {22, 21, 2}};
// Bounds the loop in ReturnToolCallBack, so it must equal the number of rows: too small skips a
// row, too large reads past the table.
constexpr int kUnlockGiftCount = 3;

}  // namespace

PausePlayLayer* PausePlayLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) PausePlayLayer(), std::move(board));
}

// The point the moving buttons start from and sink back to. It needs the column and the fit set by
// init; the halving is an integer one, so a fit of 101 gives 50 + 95 = 145.
Vec2 PausePlayLayer::Home() const {
    return Vec2(static_cast<float>(m_iColumnX), static_cast<float>(m_iFitY / 2 + 95));
}

// Null for an unknown tag, and also for a button that could not be made.
MenuItemImage* PausePlayLayer::Item(int tag) const {
    switch (tag) {
        case kQuitTag:
            return m_pQuitItem.get();
        case kCloseTag:
            return m_pCloseItem.get();
        case kMusicTag:
            return m_pMusicItem.get();
        case kSoundTag:
            return m_pSoundItem.get();
        case kShakeTag:
            return m_pShakeItem.get();
        default:
            return nullptr;
    }
}

bool PausePlayLayer::init() {
    // The panel's own listener swallows every touch: one outside the buttons closes it.
    ModalStyle style;
    style.swallowTouches = false;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    m_iNewestLevel = data->GetLevelOfCurrent();
    m_iCurrentLevel = data->GetCurrentLevel();
    m_LevelData = data->GetCurrentLevelData();
    // Read once, when the panel opens; ReturnToolCallBack later measures it against the level's
    // full number of moves.
    m_iLimitMoves = data->GetLimitMoves();
    m_iQuitPressed = 0;
    m_iColumnX = 40 + data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    const float x = static_cast<float>(m_iColumnX);
    const int b = m_iFitY / 2;

    if (Sprite* column = Sprite::createWithFileOrFrame("QV_Stop_Board.png")) {
        column->setPosition(x, static_cast<float>(b + 205));
        addChild(column, 0);
    }

    // The handlers are crossed against the tags on purpose of effect: SoundCallback flips the
    // background music and MusicCallback the sound effects. Pairing them by name would make each
    // button change the other's flag and marker.
    struct Button {
        const char* normal;
        const char* selected;
        int tag;
        std::function<void(Ref*)> call;
    } buttons[] = {
        {"PauseMenu1.png", "PauseMenu2.png", kQuitTag, [this](Ref* s) { ReturnToolCallBack(s); }},
        {"QV_CloseBtn_1.png", "QV_CloseBtn_2.png", kCloseTag, [this](Ref* s) { NextSceneCallBack(s); }},
        {"PauseMusic_1.png", "PauseMusic_1.png", kMusicTag, [this](Ref* s) { SoundCallback(s); }},
        {"PauseSound.png", "PauseSound.png", kSoundTag, [this](Ref* s) { MusicCallback(s); }},
        {"PauseVibrationOn_0.png", "PauseVibrationOn_0.png", kShakeTag, [this](Ref* s) { ShakeCallback(s); }},
    };
    std::vector<MenuItem*> items;
    for (const Button& button : buttons) {
        MenuItemImage* item = MenuItemImage::create(button.normal, button.selected, button.call);
        // A button that cannot be made leaves its member null, which is why the moves, the markers
        // and the close scale below test for null.
        if (!item) continue;
        item->setTag(button.tag);
        item->setPosition(Home());
        items.push_back(item);
        // The default case takes the vibration switch, so a further button needs a case of its own
        // or it would replace m_pShakeItem.
        switch (button.tag) {
            case kQuitTag:
                m_pQuitItem = item;
                break;
            case kCloseTag:
                m_pCloseItem = item;
                break;
            case kMusicTag:
                m_pMusicItem = item;
                break;
            case kSoundTag:
                m_pSoundItem = item;
                break;
            default:
                m_pShakeItem = item;
                break;
        }
    }
    if (Menu* menu = Menu::createWithArray(items)) {
        // With the menu at the origin, the buttons' coordinates are the panel's own, which Home
        // and the moves below rely on.
        menu->setPosition(0, 0);
        addChild(menu, 1, kMenuTag);
    }
    if (MenuItemImage* close = m_pCloseItem.get()) close->setScale(0.8f);

    // The four that move rise out of the close button.
    auto rise = [&](MenuItemImage* item, float delay, float seconds, int y) {
        if (!item) return;
        // The delays stagger the column from the top: music arrives after 0.15 s, sound after 0.23
        // s, and vibration and quit both after 0.31 s.
        item->runAction(Sequence::create(DelayTime::create(delay),
                                         MoveTo::create(seconds, Vec2(x, static_cast<float>(b + y)))));
    };
    if (MenuItemImage* music = m_pMusicItem.get())
        music->runAction(MoveTo::create(0.15f, Vec2(x, static_cast<float>(b + 310))));
    rise(m_pSoundItem.get(), 0.08f, 0.15f, 250);
    rise(m_pShakeItem.get(), 0.16f, 0.15f, 198);
    rise(m_pQuitItem.get(), 0.18f, 0.13f, 147);

    // The markers start from the stored settings. The first two flags mean "on" and are negated;
    // the vibration setting is a number where 0 is off.
    SetOffMarker(m_pMusicItem.get(), "PauseMusicSilent.png", kMusicOffTag, !data->GetBacakMusicFlagOfGame());
    SetOffMarker(m_pSoundItem.get(), "PauseSilent.png", kSoundOffTag, !data->GetSoundFlagOfGame());
    SetOffMarker(m_pShakeItem.get(), "PauseVibrationOff_0.png", kShakeOffTag, data->GetGameShake() == 0);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        NextSceneCallBack(nullptr);
        return true;
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    // Scene graph priority offers a touch to the nodes drawn on top first, so the menu gets it
    // before this listener and a press on a button does not count as one outside.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Works towards the wanted state instead of toggling, so a repeated call with the same `off`
// changes nothing.
void PausePlayLayer::SetOffMarker(MenuItemImage* item, const char* picture, int tag, bool off) {
    if (!item) return;
    if (!off) {
        item->removeChildByTag(tag);
        return;
    }
    // A second marker under the same tag would survive the single removal when the switch goes on
    // again.
    if (item->getChildByTag(tag)) return;
    if (Sprite* marker = Sprite::createWithFileOrFrame(picture)) {
        const Size& size = item->getContentSize();
        marker->setPosition(size.width / 2, size.height / 2);
        item->addChild(marker, 2, tag);
    }
}

// The sender is not used, so the touch listener and the quit button call this with null.
void PausePlayLayer::NextSceneCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    const Vec2 home = Home();
    auto sink = [&](MenuItemImage* item, float delay, float seconds) {
        if (!item) return;
        if (delay > 0) {
            item->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(seconds, home)));
        } else {
            item->runAction(MoveTo::create(seconds, home));
        }
    };
    // The column folds in the reverse order of its rise: quit is home after 0.13 s, vibration
    // after 0.23 s, sound after 0.31 s and music would be after 0.4 s.
    sink(m_pMusicItem.get(), 0.2f, 0.2f);
    sink(m_pSoundItem.get(), 0.16f, 0.15f);
    sink(m_pShakeItem.get(), 0.08f, 0.15f);
    sink(m_pQuitItem.get(), 0, 0.13f);
    // The removal cuts the music switch's return short; a second close is stopped by it.
    runAction(
        Sequence::create(DelayTime::create(0.3f), CallFuncN::create([this](Node* n) { RemoveItself(n); })));
}

void PausePlayLayer::RemoveItself(Node*) {
    // Holds the panel until the method returns, since the calls below can drop the last other
    // reference to it.
    RefPtr<PausePlayLayer> keep(this);
    if (BoardDialogCalls* board = Opener()) board->ContinuePlayGame();
    LeaveThen();
}

void PausePlayLayer::ReturnToolCallBack(Ref*) {
    // Set on the first press and not cleared here, so a second press cannot take the gift back
    // twice or ask for the confirmation again.
    if (m_iQuitPressed == 1) return;
    m_iQuitPressed = 1;
    // With 20 moves in the level and 20 left, nothing has been played and the way below is taken;
    // with 19 left the confirmation comes.
    if (m_LevelData.m_iMoves > m_iLimitMoves) {
        // A move has been played: the quit confirmation asks, and this panel closes behind it.
        NextSceneCallBack(nullptr);
        if (BoardDialogCalls* board = Opener()) board->PlayPauseShowQuit();
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData* data = GlobalData::instance();
    for (int k = 0; k < kUnlockGiftCount; ++k) {
        const UnlockGift& gift = kUnlockGifts[k];
        if (gift.newest != m_iNewestLevel || gift.current != m_iCurrentLevel) continue;
        const int stock = data->getSpecialToolNum(gift.booster);
        // A stock under 3 stays as it is, so the count cannot go negative: 5 becomes 2, 3 becomes
        // 0, 2 stays 2.
        if (stock >= 3) data->setSpecialToolNum(gift.booster, stock - 3);
    }
    // Nothing is charged or recorded: the scene change takes the panel away with the board.
    Routes::LeaveLevelToMap();
}

void PausePlayLayer::SoundCallback(Ref*) {
    GlobalData* data = GlobalData::instance();
    const bool on = data->GetBacakMusicFlagOfGame();
    // `on` is the state before the press, which makes it the right value for the off marker
    // afterwards.
    SetOffMarker(m_pMusicItem.get(), "PauseMusicSilent.png", kMusicOffTag, on);
    data->SetBackMusicFlag(!on);
    if (on) {
        MusicPlayManager::instance()->StopCurrentBgMusic(true);
    } else {
        MusicPlayManager::instance()->PlayBackMusic("Music/GameBGM.mp3", true);
    }
}

// Changes just the marker and the stored flag; unlike the music switch it stops or starts no
// playback.
void PausePlayLayer::MusicCallback(Ref*) {
    GlobalData* data = GlobalData::instance();
    const bool on = data->GetSoundFlagOfGame();
    SetOffMarker(m_pSoundItem.get(), "PauseSilent.png", kSoundOffTag, on);
    data->SetSoundFlagOfGame(!on);
}

void PausePlayLayer::ShakeCallback(Ref*) {
    GlobalData* data = GlobalData::instance();
    const int shake = data->GetGameShake();
    // The setting flips between 1 (on) and 0 (off); with another value the press leaves both
    // marker and setting alone.
    if (shake != 0 && shake != 1) return;
    SetOffMarker(m_pShakeItem.get(), "PauseVibrationOff_0.png", kShakeOffTag, shake == 1);
    data->SetGameShake(shake == 1 ? 0 : 1);
}
