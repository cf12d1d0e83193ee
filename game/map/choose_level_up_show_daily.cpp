// The map display's day check and the day's pop-up chain.
#include <cstdlib>

#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "game/daily/daily_bonus_rules.h"
#include "game/map/choose_level_up_show.h"
#include "game/map/daily_check.h"
#include "game/map/level_choose_layer.h"
#include "game/map/map_tags.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/net_notification_layer.h"

using namespace engine;

namespace {

constexpr int kDayCheckLevel = 4;
constexpr int kSafeFull = 5000;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

}  // namespace

void ChooseLevelUpShow::DailyRewardCheck(float) {
    GetTimeDay();
}

bool ChooseLevelUpShow::DayCheckBlocked() const {
    // A map on its way out (a level starting, the title) or a pop-up already up: the check waits
    // for the next visit rather than record a day whose bonus nobody would see.
    if (Director::getInstance()->hasPendingScene()) return true;
    if (Node* parent = getParent())
        if (auto* map = dynamic_cast<LevelChooseLayer*>(parent->getChildByTag(MainLayerTag));
            map && map->IsBusy())
            return true;
    for (Node* child : getChildren())
        if (dynamic_cast<ModalLayer*>(child)) return true;
    return false;
}

void ChooseLevelUpShow::GetTimeDay() {
    if (m_pMainMenu) m_pMainMenu->setEnabled(true);
    GlobalData* data = GlobalData::instance();
    if (data->GetLevelOfCurrent() < kDayCheckLevel) return;
    if (DayCheckBlocked()) return;
    const LocalDate today = Clock::instance().localDate();
    const unsigned now = static_cast<unsigned>(Clock::instance().now());
    const DayChange change = NewDayRule(data->GetTimeRecordMonth(), data->GetTimeRecordDay(),
                                        data->GetTheDayReward(), today.month, today.day);
    if (!change.newDay) {
        SameDayPopups(now);
        return;
    }
    // A new day waits for a rewarded video to be ready; without a network either, the notice
    // says why.
    if (PelmoraJava::GetVideoADStatus(1) == 0) {
        if (PelmoraJava::GetNetWorkStatus(0) == 0)
            if (NetNotificationLayer* notice = NetNotificationLayer::create()) notice->OpenOn(this, 3, -1);
        return;
    }
    data->setTimeRecord(today.month, today.day);
    if (!ValidStreakDay(change.streak)) return;
    data->setTheDayReward(change.streak);
    if (m_pMainMenu) m_pMainMenu->setEnabled(false);
    if (!OpenDayPopup(MapPopup::DailyBonus, WindowTypeDailyPopup) && m_pMainMenu)
        m_pMainMenu->setEnabled(true);
    RunDailyResets(now);
}

bool ChooseLevelUpShow::OpenDayPopup(MapPopup kind, int windowType) {
    GlobalData* data = GlobalData::instance();
    const int before = data->getWindowType();
    data->setWindowType(windowType);
    // The daily bonus leaves the columns where they are; every other pop-up has them out.
    if (OpenPopup(kind, kind != MapPopup::DailyBonus && !m_bColumnsOut)) return true;
    // A same-day pop-up that is not in the game consumes nothing; the chain keeps its own type.
    if (windowType != WindowTypeDailyPopup) data->setWindowType(before);
    return false;
}

void ChooseLevelUpShow::SameDayPopups(unsigned now) {
    GlobalData* data = GlobalData::instance();
    SameDayState state;
    state.firstPopup = m_FirstPopup;
    state.freeSpins = data->getLuckyWheelFree();
    state.buyType = data->getBuyType();
    state.livesShown = m_iLifeNum;
    state.videoStatus = QueryVideoAdStatus();
    state.hasOfferButton = static_cast<bool>(m_pSpecialOffer);
    state.offerButtonScale = m_pSpecialOffer ? m_pSpecialOffer->getScale() : 0;
    state.windowType = data->getWindowType();
    state.draw = std::rand();
    state.newest = data->GetLevelOfCurrent();
    state.sinceDealMark = SecondsSinceDealMark(now, data->getCinemaOverTime(3));
    auto oneTime = [&](int flag, int value) {
        m_FirstPopup[static_cast<std::size_t>(flag)] = value;
        data->setFirstGouMai(flag, value);
    };
    switch (ChooseSameDayPopup(state)) {
        case SameDayPopup::WelcomePack:
            Click();
            if (OpenDayPopup(MapPopup::WelcomePack, WindowTypeMap)) oneTime(0, 1);
            break;
        case SameDayPopup::CoinSafe:
            if (OpenDayPopup(MapPopup::CoinSafe, WindowTypeMap))
                oneTime(1, data->getSafeCoin() < kSafeFull ? 1 : 2);
            break;
        case SameDayPopup::WinStreak:
            if (OpenDayPopup(MapPopup::WinStreak, WindowTypeMap)) oneTime(2, 1);
            break;
        case SameDayPopup::SpecialOffer:
            Click();
            if (OpenDayPopup(MapPopup::SpecialOffer, WindowTypeMap)) oneTime(3, 1);
            break;
        case SameDayPopup::LevelEvent: {
            const bool cake = m_iEventCycle == 1 || m_iEventCycle == 4;
            if (OpenDayPopup(cake ? MapPopup::LevelEvent : MapPopup::StrawberryFeast, WindowTypeMap))
                oneTime(4, 1);
            break;
        }
        case SameDayPopup::LuckyWheel:
            Click();
            if (OpenDayPopup(MapPopup::LuckyWheel, WindowTypeMap)) data->setBuyType(0);
            break;
        case SameDayPopup::OfferDraw:
            OpenDayPopup(MapPopup::SpecialOffer, WindowTypeMap);
            break;
        case SameDayPopup::DailyDeal:
            OpenDayPopup(MapPopup::DailyDeal, WindowTypeMap);
            break;
        case SameDayPopup::None:
            break;
    }
}

void ChooseLevelUpShow::GoToDailyMission() {
    if (m_pMainMenu) m_pMainMenu->setEnabled(true);
    // Without the missions board the chain goes straight on.
    if (!OpenDayPopup(MapPopup::DailyMissions, WindowTypeDailyPopup)) GoToTinyValuePack(1);
}

void ChooseLevelUpShow::GoToTinyValuePack(int step) {
    GlobalData* data = GlobalData::instance();
    switch (NextChainStep(step, data->getSafeCoin(), data->GetLevelOfCurrent())) {
        case ChainStep::CoinSafe:
            // The chain's own window type, whatever a coin shop opened from the missions left.
            if (OpenDayPopup(MapPopup::CoinSafe, WindowTypeDailyPopup)) return;
            GoToTinyValuePack(2);
            return;
        case ChainStep::DailyDeal:
            if (OpenDayPopup(MapPopup::DailyDeal, WindowTypeDailyPopup)) return;
            break;
        case ChainStep::End:
            break;
    }
    // The chain ends with the columns home.
    if (m_bColumnsOut) ButtonShowMove();
}
