#pragma once
// The strawberry feast's board: the strawberries within the current step against its size, the
// next reward, the time left of the event period, and on its second page the list of all twenty
// rewards with those reached marked. Before the first step it opens on the rules page; the rules
// button switches between the pages. It closes by itself when the event period is over.
// Opened at (0, 0) over its opener at z 3, tag 800.
#include "engine/scene/table_view.h"
#include "game/events/event_board_layer.h"
#include "game/events/event_board_rules.h"

namespace engine {
class Label;
class TableViewCell;
}  // namespace engine

class CollectWinLayer : public EventBoardLayer,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
public:
    // In the menu beside close and Play: the rules button (3). On the board: the page (666). On
    // the page: the empty bar (101), the bar (104) with its labels (1 progress, 2 size), the
    // strawberry (102), the next-reward icon (its step), the clock (67), the days and hours
    // labels (55, 56), the list (103, its container 1, the cell 1, the background 66 with the
    // rewards tagged by step). A tip is tagged 3334.
    static constexpr int kRulesTag = 3;
    static constexpr int kPageTag = 666;
    static constexpr int kEmptyBarTag = 101;
    static constexpr int kBarTag = 104;
    static constexpr int kProgressTag = 1;
    static constexpr int kSizeTag = 2;
    static constexpr int kFruitTag = 102;
    static constexpr int kTableTag = 103;
    static constexpr int kClockTag = 67;
    static constexpr int kDaysTag = 55;
    static constexpr int kHoursTag = 56;
    static constexpr int kBackgroundTag = 66;
    static constexpr int kLightTag = 100;
    static constexpr int kTipTag = 3334;
    static constexpr int kCellHeight = 2050;

    // Opened by a level board, or by the map display with its call-backs.
    static CollectWinLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    ~CollectWinLayer() override;

    // Builds page 1 (the rules) or 2 (the list).
    void ShowWindowType(int page);
    // The rules button: the other page.
    void TipChangeWindow(engine::Ref* sender);
    // The next-reward icon and a reward of the list, touched (acting on the touch's end).
    void ShowRewardBoxTip(engine::Ref* sender, int touchType);
    void RewardButtonTipShow(engine::Ref* sender, int touchType);
    // The clock on the page at height y, and its check every second.
    void BoardfTimeShow(engine::Node* page, int y);
    void CheckOfferTime(float dt);
    void CheckTimeGo(int hours, int minutes, int seconds);

    // TableViewDataSource / TableViewDelegate
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override {}
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}

    // What the board shows, for the host and the tests.
    int Page() const { return m_iPage; }
    int Count() const { return m_iCount; }
    const event_board::FeastBoard& Shown() const { return m_Shown; }
    engine::Node* PageNode() const;
    engine::Node* OpenTip() const { return m_pTip.get(); }
    engine::TableView* Table() const { return m_pTable.get(); }
    // The texts of the time display: hours, minutes, seconds; days and hours.
    std::string ClockText() const;
    std::string DaysText() const;
    bool ColonsShown() const;

protected:
    CollectWinLayer() = default;
    void OnBoardTouch() override;
    void OnLeaving() override;

private:
    void CloseTip();
    void OpenTip(engine::Node* parent, const std::string& picture, engine::Vec2 anchor, engine::Vec2 at);

    int m_iCount = 0;
    int m_iPage = 1;
    event_board::FeastBoard m_Shown;
    unsigned m_iPeriodStart = 0;
    int m_iCellWidth = 0;
    engine::WeakRef<engine::Node> m_pTip;
    engine::WeakRef<engine::TableView> m_pTable;
    engine::WeakRef<engine::Label> m_pClock[5];
};
