#pragma once
// Rewarded videos, shared by every video button of the game.
//
// The Java side shows the videos; the game only asks whether one is ready, starts one under a
// placement name, and polls its play status (1 watched, 2 failed or closed, anything else still
// playing) until it ends. Each video button has one row in the table below: the placement it
// sends, how often its screen polls, and when it asks whether a video is ready. The outcome goes
// back to the screen that asked, through RewardedVideoAsker, on the main thread:
// VideoRewarded once per watched video, VideoFailed when it failed or was closed. A screen that
// leaves the scene ends its poll (the poll is scheduled on it), so a video that ends later grants
// nothing.
//
// A button call-back, in order:
//     MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");  // the screen's own
//     if (!VideoReadyForPress(VideoButton::ContinueOffer)) return;  // no video: the press ends
//     ...statistics of the attempt...
//     StartRewardedVideo(this, this, VideoButton::ContinueOffer);
// The click stays with the screen because it belongs to the tap: it comes before the ready
// check, and the prize board starts its video a while after the tap.
#include <string>

#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}

// The video buttons, by screen.
enum class VideoButton {
    ContinueOffer,        // the continue offer's video continue
    EndBoardFreeCoins,    // the end board's free coins, normal mode
    EndBoardDoubleCoins,  // the end board's double coins (tag 2), normal mode
    EndBoardChallenge,    // either end-board video in challenge mode
    PreLevelBooster,      // the pre-level board's free booster
    InLevelBoosterShop,   // the in-level booster shop's free booster
    BoardFreeCoins,       // the match board's free coins
    MapFreeCoins,         // the map display's free coins (tag 44)
    LivesDialog,          // the lives dialog's free life
    CoinShop,             // the coin shop's free coins
    DailyBonus,           // the daily bonus's triple reward
    LuckyWheel,           // the lucky wheel's free spin
    DailyMissions,        // the daily missions' refresh
    PrizeBoard,           // a pick on the prize board
    OrderShopNewOrder,    // the order shop's new-order dialog
    OrderShopRefresh,     // the order shop's order-refresh dialog
};
inline constexpr int kVideoButtonCount = 16;

struct VideoButtonRule {
    VideoButton button;
    // The placement code handed to PlayVideoPlacement; 0 for a screen that sends its name itself.
    int code;
    // The name the Java side receives.
    const char* placement;
    // Seconds between two status polls; the first poll comes one interval after the request.
    float pollInterval;
    // The press itself asks whether a video is ready and ends when none is (the level dialogs
    // and level boards). The other screens ask when they offer the button and grey or hide it,
    // so their press starts at once.
    bool asksReadyOnPress;
};

// The row of a button.
const VideoButtonRule& VideoButtonRuleOf(VideoButton button);

// What a screen with a video button is told of its video. Both calls come from the screen's poll
// on the main thread, after the poll has stopped, so a call may start a new video or remove the
// screen.
class RewardedVideoAsker {
public:
    // The video was watched to the end: grant the prize (the daily video count is already raised).
    virtual void VideoRewarded(VideoButton button) = 0;
    // The video failed or the player closed it; nothing is granted. Most screens do nothing.
    virtual void VideoFailed(VideoButton button) {}

protected:
    ~RewardedVideoAsker() = default;
};

// The Java side's answer whether a rewarded video is ready: 1 when ready, and 1 when the method
// cannot be found (a missing method never hides a video button).
int QueryVideoAdStatus();
// Sets the ad cool-down mark to now + 35 s and starts the video of a placement code (2..15).
// A code without a name (8, or outside the table) sends nothing; the mark is still set.
void PlayVideoPlacement(int code);
// The same two steps for a screen that sends its placement name itself.
void PlayVideoPlacementNamed(const std::string& placement);
// The lives dialog's start, and its status read: the play status (0 when the method cannot be
// found); an answer of 1 also raises the daily video count by 1.
void PlayLifeVideo();
int GetLifeVideoPlayStatus();

// Whether a press of the button may start its video: false only for a button that asks at its
// press while the Java side reports no video ready. Nothing is sent either way.
bool VideoReadyForPress(VideoButton button);
// Sends the button's request and schedules its status poll on `screen`, which ends with the
// screen. The outcome goes to `asker` while it lives (the poll stops once it is gone). One poll
// per screen: a new request replaces a poll still running, so only the latest video is granted.
void StartRewardedVideo(engine::Node* screen, OpenerLink<RewardedVideoAsker> asker, VideoButton button);
// The whole press: VideoReadyForPress, then StartRewardedVideo; false when the press ended.
bool PressVideoButton(engine::Node* screen, OpenerLink<RewardedVideoAsker> asker, VideoButton button);
// Whether a video of the screen is being polled.
bool IsPollingVideo(const engine::Node* screen);
