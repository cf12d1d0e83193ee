#include "game/shell/rewarded_video.h"

#include <cstdio>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"

namespace {

// The Java side's answers of a play status.
constexpr int kVideoWatched = 1;
constexpr int kVideoFailed = 2;
// The ads provider counts as busy this long after a video starts.
constexpr int kVideoSplashSeconds = 35;
// The key of a screen's poll: one per screen.
constexpr const char* kPollKey = "RewardedVideoPoll";

// The level dialogs and boards poll every 0.5 s (the pre-level board and the in-level booster
// shop every 0.3 s) and ask at the press; the map, the shops and the daily screens offer the
// button only while a video is ready and poll every 0.3 s (the lives dialog 0.5 s, the prize
// board 0.4 s). The in-level booster shop has no placement of its own; it sends the board's.
constexpr VideoButtonRule kRules[kVideoButtonCount] = {
    {VideoButton::ContinueOffer, VideoPlacementRelife1, "Relife1", 0.5f, true},
    {VideoButton::EndBoardFreeCoins, VideoPlacementLevelCompleteFree, "LevelCompleteFree", 0.5f, true},
    {VideoButton::EndBoardDoubleCoins, VideoPlacementCompleteDoubleCoin, "CompleteDoubleCoin", 0.5f, true},
    {VideoButton::EndBoardChallenge, VideoPlacementLevelChooseFree, "LevelChooseFree", 0.5f, true},
    {VideoButton::PreLevelBooster, 0, "BeginBoardTool", 0.3f, true},
    {VideoButton::InLevelBoosterShop, 0, "PlayingGameVideo", 0.3f, true},
    {VideoButton::BoardFreeCoins, 0, "PlayingGameVideo", 0.3f, false},
    {VideoButton::MapFreeCoins, 0, "LevelChooseFree", 0.3f, false},
    {VideoButton::LivesDialog, 0, "LifeVideoGet", 0.5f, false},
    {VideoButton::CoinShop, 0, VideoPlacementShopFree, 0.3f, false},
    {VideoButton::DailyBonus, 0, "DailyDoubleReward", 0.3f, false},
    {VideoButton::LuckyWheel, 0, "LuckyWheelFree", 0.3f, false},
    {VideoButton::DailyMissions, 0, "SweetCinema", 0.3f, false},
    {VideoButton::PrizeBoard, 0, "SweetCinema", 0.4f, false},
    {VideoButton::OrderShopNewOrder, 0, "SweetCinema", 0.3f, false},
    {VideoButton::OrderShopRefresh, 0, "SweetCinema", 0.3f, false},
};

constexpr bool RulesInButtonOrder() {
    for (int i = 0; i < kVideoButtonCount; ++i)
        if (static_cast<int>(kRules[i].button) != i) return false;
    return true;
}
static_assert(RulesInButtonOrder(), "one rule per video button, in the order of VideoButton");

// A button that sends a code sends the name the placement table gives that code.
constexpr bool CodedRulesNameTheirCode() {
    for (const VideoButtonRule& rule : kRules) {
        if (rule.code == 0) continue;
        const char* name = VideoPlacementName(rule.code);
        if (!name || std::string_view(name) != rule.placement) return false;
    }
    return true;
}
static_assert(CodedRulesNameTheirCode(), "a coded rule's placement is the name of its code");

void MarkVideoSplash() {
    const int now = engine::Clock::instance().now();
    GlobalData::instance()->setSplashTimeRecord(static_cast<unsigned int>(now + kVideoSplashSeconds));
}

void SendPlacement(const char* name) {
    // The name goes to the Java side from a buffer of the game's usual 64 bytes.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    PelmoraJava::PlayVideoAD(buffer);
}

// One read of the play status; a watched video raises the daily video count here, before any
// grant, so that each watched video counts once whichever screen polls it.
int ReadPlayStatus() {
    const int status = PelmoraJava::GetVideoADPlayStatus(0);
    if (status == kVideoWatched) {
        GlobalData* data = GlobalData::instance();
        data->setDailyLevelQuest(MissionQuestVideo, data->getDailyLevelQuest(MissionQuestVideo) + 1);
    }
    return status;
}

}  // namespace

const VideoButtonRule& VideoButtonRuleOf(VideoButton button) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= kVideoButtonCount) {
        engine::log("rewarded video: no rule for button %d", index);
        return kRules[0];
    }
    return kRules[index];
}

int QueryVideoAdStatus() { return PelmoraJava::GetVideoADStatus(1); }

void PlayVideoPlacement(int code) {
    MarkVideoSplash();
    if (const char* name = VideoPlacementName(code)) SendPlacement(name);
}

void PlayVideoPlacementNamed(const std::string& placement) {
    MarkVideoSplash();
    SendPlacement(placement.c_str());
}

void PlayLifeVideo() { PlayVideoPlacementNamed(VideoButtonRuleOf(VideoButton::LivesDialog).placement); }

int GetLifeVideoPlayStatus() { return ReadPlayStatus(); }

bool VideoReadyForPress(VideoButton button) {
    return !VideoButtonRuleOf(button).asksReadyOnPress || QueryVideoAdStatus() == 1;
}

void StartRewardedVideo(engine::Node* screen, OpenerLink<RewardedVideoAsker> asker, VideoButton button) {
    if (!screen) {
        engine::log("rewarded video: a request without a screen to poll on");
        return;
    }
    const VideoButtonRule& rule = VideoButtonRuleOf(button);
    if (rule.code != 0)
        PlayVideoPlacement(rule.code);
    else
        PlayVideoPlacementNamed(rule.placement);

    // The poll belongs to the screen: removing the screen stops it, and nothing of a video that
    // ends after that is granted.
    screen->schedule(
        [screen, asker, button](float) {
            if (!asker) {
                screen->unschedule(kPollKey);
                return;
            }
            const int status = ReadPlayStatus();
            if (status != kVideoWatched && status != kVideoFailed) return;
            // Stopped before the asker hears of it, so that the video is granted once even when
            // the asker starts another one or removes the screen from its call-back.
            engine::RefPtr<engine::Node> keep(screen);
            screen->unschedule(kPollKey);
            if (RewardedVideoAsker* to = asker.get()) {
                if (status == kVideoWatched)
                    to->VideoRewarded(button);
                else
                    to->VideoFailed(button);
            }
        },
        kPollKey, rule.pollInterval);
}

bool PressVideoButton(engine::Node* screen, OpenerLink<RewardedVideoAsker> asker, VideoButton button) {
    if (!VideoReadyForPress(button)) return false;
    StartRewardedVideo(screen, std::move(asker), button);
    return true;
}

bool IsPollingVideo(const engine::Node* screen) { return screen && screen->isScheduled(kPollKey); }
