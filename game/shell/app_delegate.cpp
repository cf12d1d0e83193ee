/*
 * Handles the launch and the moves to and from the background. The launch fits the 480 x 800
 * design to the frame, stores the margins and the window type in GlobalData and then runs the
 * entry scene, which reads both while it is built.
 */
#include "game/shell/app_delegate.h"

#include <cstdint>

#include "engine/director/director.h"
#include "engine/services/clock.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
}  // namespace

std::unique_ptr<engine::Application> CreateGameApplication() {
    return std::make_unique<AppDelegate>();
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The director's frame is the drawing view; the host sets it from the device frame.
    const Size frame = director->getFrameSize();
    const double w = frame.width, h = frame.height;
    GlobalData* data = GlobalData::instance();
    data->SetFrameSize(static_cast<int>(frame.width), static_cast<int>(frame.height));

    // A 1080 x 2400 frame is tall (1803.6 < 2400) and keeps the design width; 1536 x 2048 is not
    // (2565.1 > 2048) and keeps the design height.
    const bool tall = w * 1.67 < h;
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      tall ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT);
    director->setContentScaleFactor(480.0f / kDesignWidth);
    if (tall) {
        // Half the surplus height in design units: 1080 x 2400 gives 596.4 * 0.5 * 480 / 1080 =
        // 132.5, stored as 132.
        data->SetSizeFit(0, static_cast<int>(static_cast<float>(((h - 1.67 * w) * 0.5 * 480) / w)));
    } else {
        // Half the surplus width in the same way: 1536 x 2048 gives about 60.5, stored as 60.
        data->SetSizeFit(static_cast<int>(static_cast<float>(((w - h / 1.67) * 0.5 * 800) / h)), 0);
    }
    director->setAnimationInterval(1.0f / 60);
    // Set before the scene is created, because EntryGameLayer::init schedules the loading of the
    // saved data for this window type.
    data->setWindowType(WindowTypeLevelBoard);
    Scene* scene = EntryGameLayer::scene();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    MusicPlayManager::instance()->PauseCurrentBgMusic();
    MusicPlayManager::instance()->StopAllEffect();
    GlobalData* data = GlobalData::instance();
    const std::int32_t now = Clock::instance().now();
    const std::int32_t mark = static_cast<std::int32_t>(data->getSplashTimeRecord());
    // A signed difference: a mark in the future stays where it is.
    if (static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(mark)) >= 1) {
        // The unsigned subtraction above avoids signed overflow, and a mark equal to the present
        // time is not written again.
        data->setSplashTimeRecord(static_cast<unsigned int>(now));
    }
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    MusicPlayManager::instance()->ResumCurrentBgMusic();
}
