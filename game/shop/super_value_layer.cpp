#include "game/shop/super_value_layer.h"

#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/stand_in_close.h"

using namespace engine;

SuperValueLayer* SuperValueLayer::create(OpenerLink<CoinShopCalls> opener) {
    return CreateFor(new (std::nothrow) SuperValueLayer(), std::move(opener));
}

bool SuperValueLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    // The lives dialog waits a while after this mark before it offers the pack again.
    data->setCinemaOverTime(1, static_cast<int>(Clock::instance().now()));
    log("welcome pack: not on sale yet (opened with window type %d)", m_iWindowType);

    return AddStandInClose(this, kMenuTag, kCloseTag, [this](Ref* sender) { RemoveitselfCallBack(sender); });
}

void SuperValueLayer::RemoveitselfCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    LeaveThen([this] {
        CoinShopCalls* opener = Opener();
        if (opener && m_iWindowType == WindowTypeLevelBoard) opener->SetCoinNewNum();
    });
}
