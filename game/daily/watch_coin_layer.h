#pragma once
// The prize board over the level map: nine balloons hide five boosters. Each rewarded video
// earns one pick, a pick opens one balloon, and a booster found in it is granted at once. A
// visit allows two to four picks; once they are used the board rests 30 s before it offers
// videos again. When all five prizes of a board are found, a fresh board is dealt.
//
// The board and which balloons are open are saved; picks and the rest live in memory.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The prize of a stored slot value: 0 empty, 1..5 a booster; anything else is empty.
int CinemaPrizeOf(int stored);
// Where balloon 0..8 sits on the board.
engine::Vec2 CinemaBalloonPosition(int slot);
// Grants prize 1..5 (1..3 the pre-level boosters of index 0..2, 4 and 5 the in-level boosters of
// type 1 and 2); nothing for any other value.
void GrantCinemaPrize(int prize);
// Whether every slot of the saved board that holds a prize is open.
bool CinemaAllPrizesFound();
// Whether the board rests: less than 30 s since the picks of a visit were used up.
bool CinemaResting(long long now, int restMark);

class WatchCoinLayer : public ModalLayer, public RewardedVideoAsker {
public:
    // Tags. On the dialog: 222 the board, 66 a cover, 67 the panel over it (67/1 its menu: 1
    // watch, 2 close, 3 OK of a result, 556 OK of the no-video panel, 999 refresh), 333 the
    // waiting animation. On the board: 0..8 the balloons, 20 the menu (1 close, 2 rules), 555 the
    // notice, 666 the hint, 667 the reveal, 668 the rules picture.
    static constexpr int kBoardTag = 222;
    static constexpr int kCoverTag = 66;
    static constexpr int kPanelTag = 67;
    static constexpr int kPanelMenuTag = 1;
    static constexpr int kWatchTag = 1;
    static constexpr int kPanelCloseTag = 2;
    static constexpr int kResultOkTag = 3;
    static constexpr int kNoVideoOkTag = 556;
    static constexpr int kRefreshTag = 999;
    static constexpr int kWaitingTag = 333;
    static constexpr int kBoardMenuTag = 20;
    static constexpr int kCloseTag = 1;
    static constexpr int kRulesTag = 2;
    static constexpr int kNoticeTag = 555;
    static constexpr int kHintTag = 666;
    static constexpr int kRevealTag = 667;
    static constexpr int kRulePictureTag = 668;
    static constexpr int kRestSeconds = 30;

    // The board the map display opens; it calls the display back as it closes.
    static WatchCoinLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    void ShowBoardContent(bool rebuild);
    void ShowBonusReward();
    void ShowVideoBoard(float);
    void ToolBuyCallBack(engine::Ref* sender);
    void StartShowVideoAds(float);
    void WatchBoardButtonCall(int slot);
    void ShowRewardResult(int slot);
    void GetRewardCallNext(engine::Ref* sender);
    void ShowFreshBoard(float);
    void TipButtonCall(engine::Ref* sender);
    void NextSceneCallBack(engine::Ref* sender);

    // RewardedVideoAsker
    void VideoRewarded(VideoButton button) override;
    void VideoFailed(VideoButton button) override;

    // The panel's way out while one is up (the no-video OK, the video offer's close, a result's
    // OK, the refresh), else the board's close; nothing while an offer is due, a video runs, a
    // pick waits or a balloon opens, a panel leaves, or the board closes.
    engine::Node* PlainWayOut() override;

    int PicksPerVisit() const { return m_iPicksPerVisit; }
    int PicksUsed() const { return m_iPicksUsed; }
    bool PickAvailable() const { return m_iPickAvailable != 0; }
    bool IsClosing() const { return m_bClosing; }
    engine::Node* Board() const;

protected:
    WatchCoinLayer() = default;

private:
    void AddCover();
    engine::Sprite* AddPanel(const char* picture, float startScale);
    // Takes the cover and its panel away; false when none was shown.
    bool CloseCover();
    void ShowNotice();
    void ScheduleOffer(float delay);
    void RemoveItself();

    OpenerLink<MapDisplayCalls> m_Display;
    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitY = 0;
    int m_iPicksPerVisit = 2;
    int m_iPicksUsed = 0;
    int m_iPickAvailable = 0;
    bool m_bOfferScheduled = false;
    bool m_bClosing = false;
    engine::WeakRef<engine::Sprite> m_pBackground, m_pBoard;
};
