#include "game/shop/life_buy_layer.h"

#include <new>
#include <utility>

#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/stand_in_close.h"

using namespace engine;

namespace {

// Seconds since the welcome pack was last shown before the lives dialog offers it again.
constexpr long long kWelcomePackPause = 600;

}  // namespace

LifeBuyLayer* LifeBuyLayer::create(OpenerLink<LifeBuyCalls> opener) {
    return CreateFor(new (std::nothrow) LifeBuyLayer(), std::move(opener));
}

LifeBuyLayer* LifeBuyLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) LifeBuyLayer(),
                       [&](LifeBuyLayer& made) { made.m_Display = std::move(display); });
}

bool LifeBuyLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    log("lives dialog: no lives are on sale yet (opened with window type %d)", m_iWindowType);

    return AddStandInClose(this, kMenuTag, kCloseTag, [this](Ref* sender) { RemoveitselfCallBack(sender); });
}

bool LifeBuyLayer::WelcomePackDue(int windowType) {
    GlobalData* data = GlobalData::instance();
    const long long since = Clock::instance().now() - data->getCinemaOverTime(1);
    return windowType == WindowTypeLevelBoard && data->getWelcomePackFlag() == 1 && data->getLifeNum() == 0 &&
           since > kWelcomePackPause;
}

void LifeBuyLayer::RemoveitselfCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    const bool pack = WelcomePackDue(m_iWindowType);
    LeaveThen([this, pack] {
        LifeBuyCalls* opener = Opener();
        if (opener && pack) opener->ShowSuperBuyLayer();
        MapDisplayCalls* display = m_Display.get();
        if (display && m_iWindowType == WindowTypeMap) display->ButtonShowMove();
    });
}
