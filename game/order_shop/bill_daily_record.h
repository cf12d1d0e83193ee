#pragma once
// The order shop's report card: yesterday's results or the all-time ones (the best day's score
// and the running totals), eleven lines in a scrolling list, with a tab button between the two.
// The shop opens it after it has rolled a new day over and from its record button. It only reads
// the record.
#include <sys/types.h>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/table_view.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

class BillDailyRecord : public ModalLayer,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
public:
    // Tags: the board on the window; the menu on the board and its buttons (the tab button is
    // tagged with the tab it switches to); the list on the board; in the list's cell, the layer
    // of lines and each line's panel.
    static constexpr int kBoardTag = 10;
    static constexpr int kMenuTag = 1;
    static constexpr int kYesterdayTabTag = 1;
    static constexpr int kAllTimeTabTag = 2;
    static constexpr int kCloseTag = 3;
    static constexpr int kListTag = 4;
    static constexpr int kDayNumberTag = 5;
    static constexpr int kLinesTag = 21;
    static constexpr int kLineTag = 22;
    // The tabs: which row of the daily statistics is shown.
    static constexpr int kTabYesterday = 1;
    static constexpr int kTabAllTime = 2;

    static BillDailyRecord* create();
    bool init() override;

    int Tab() const { return m_iTab; }
    // Builds the list of the current tab again, with the button to the other tab.
    void WindowTabaleShow();
    // A tab button: shows the tab it is tagged with.
    void WindowTypeCall(engine::Ref* sender);
    // The close: the board shrinks back to where it came from while the window fades, then goes.
    void GuanbiCallback(engine::Ref* sender);
    engine::Node* PlainWayOut() override;

    // TableViewDataSource / TableViewDelegate: one tall cell holding the eleven lines.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

protected:
    BillDailyRecord() = default;

private:
    void RemoveitselfToCoin();
    engine::Node* Board() const { return m_pBoard.get(); }
    engine::Menu* ButtonMenu() const { return m_pMenu.get(); }

    engine::Size m_VisibleSize;
    engine::Size m_BoardSize;
    int m_iTab = kTabYesterday;
    int m_iListWidth = 0;
    int m_iListHeight = 345;
    int m_iCellHeight = 625;
    bool m_bClosing = false;
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::TableView> m_pTableView;
};
