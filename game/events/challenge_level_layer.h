#pragma once
// The challenge's entry pop-up over the map display: whether the period is open or closed, the
// free runs left today and the time the period still lasts (or until the next one opens), fed
// every second by the display. Play leads to the challenge map; the close (or the countdown
// reaching 0:00:00) closes it once and slides the display's columns back.
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ChallengeLevelLayer : public ModalDialog<MapDisplayCalls> {
public:
    // Tags: the board 1, its menu 2 with the close 1 and Play 2 (89/803/1/2/1, 89/803/1/2/2);
    // the runs badge 33 on Play; the egg 22; the countdown labels 11 to 15 on the board.
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kCloseTag = 1;
    static constexpr int kPlayTag = 2;
    static constexpr int kRunsBadgeTag = 33;
    static constexpr int kEggTag = 22;
    static constexpr int kHoursTag = 11, kMinutesTag = 13, kSecondsTag = 15;

    static ChallengeLevelLayer* createOnMap(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;

    // The time left, as the display counts it; closes the pop-up at 0:00:00.
    void CheckTimeGo(int hours, int minutes, int seconds);
    void GuanbiCallback(engine::Ref* sender);
    void PlayButtonCall(engine::Ref* sender);

    bool PeriodOpen() const { return m_iPeriod >= 0; }
    int RunsShown() const { return m_iRunsShown; }
    // The countdown as it shows ("71:59:59"; "::" before the first second).
    std::string TimeShown() const;
    // The close (null once it closes or leaves).
    engine::Node* PlainWayOut() override;

protected:
    ChallengeLevelLayer() = default;

private:
    void TimeShowBoard();
    void RemoveitselfCallBack();

    int m_iWindowType = 0;
    int m_iPeriod = -1;
    int m_iRunsShown = 0;
    bool m_bClosing = false;  // one close, one Play
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Label> m_pHours, m_pMinutes, m_pSeconds;
};
