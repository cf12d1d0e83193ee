#include "game/shell/interstitial.h"

#include "engine/services/clock.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"

namespace {

// Seconds the splash stays away after an interstitial was asked for.
constexpr int kSplashPause = 20;

}  // namespace

void ShowGoogleInterstitial() {
    GlobalData* data = GlobalData::instance();
    if (data->getAdShow() <= 0) return;
    data->setSplashTimeRecord(static_cast<unsigned int>(engine::Clock::instance().now() + kSplashPause));
    PelmoraJava::GoogleShowInterstitial(0, 0);
}
