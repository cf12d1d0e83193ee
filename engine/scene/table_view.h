#pragma once
// A scroll view that shows a list of cells provided by a data source. Only the cells that
// intersect the view exist as children of the container; a cell that scrolls out of view goes to
// a reuse queue (removed without clean-up, so its actions resume if it is shown again), where
// the data source may take it back with dequeueCell(). Lists of 100000 cells cost one size per
// cell and nothing else.
//
// Vertical lists fill top-down (cell 0 at the top of the content) or bottom-up (cell 0 at the
// bottom); horizontal lists fill from the left. The first reloadData() shows the top of the
// content (offset y = view h - content h, x = 0); later reloads keep the offset as it is.
#include <sys/types.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/scene/scroll_view.h"
#include "engine/scene/table_view_cell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of the cell at `idx`; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size(); }
    // A new cell, or one taken from table->dequeueCell(), set up for `idx`. May set the cell's
    // local z; the table keeps it.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch that began and ended on the cell without becoming a drag.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    // Before the cell leaves the view for the reuse queue.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };

    // A vertical, top-down table. Nothing is asked of the data source before reloadData().
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // Changing the order of a loaded table lays its cells out again.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source for the count and the sizes, and rebuilds the visible cells at once.
    void reloadData();
    // A cell from the reuse queue, unchanged, or null when the queue is empty.
    TableViewCell* dequeueCell();
    // The shown cell of `idx`, or null when it is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source again for a shown cell (nothing when `idx` is not in view).
    void updateCellAtIndex(ssize_t idx);
    // A cell inserted or removed at `idx`: the layout is computed again, the offset kept.
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);

    ssize_t getNumberOfCells() const { return count_; }
    // The indices of the shown cells, ascending.
    std::vector<ssize_t> getShownIndices() const;
    std::size_t getReuseQueueSize() const { return freeCells_.size(); }
    // The position of cell `idx` in the container (its bottom-left corner).
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The cell index under a point of the container's space, or INVALID_INDEX.
    ssize_t indexFromOffset(const Vec2& containerPoint) const;

    void onExit() override;
    const char* getDumpType() const override { return "TableView"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    TableView() = default;
    void onOffsetChanged() override;
    void onTouchDown(const Vec2& worldPoint) override;
    void onDragStarted() override;
    void onTap(const Vec2& worldPoint) override;
    void onTouchReleased() override;

private:
    void relayout();
    void updateVisibleCells();
    void recycle(TableViewCell* cell);
    void recycleAll();
    void placeCell(ssize_t idx);
    void clearTouchedCell();
    const TableViewCell* handOffCell() const;
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    // The visible range of fill coordinates (distance from where cell 0 starts).
    void visibleFillRange(double& lo, double& hi) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
    bool loaded_ = false;
    ssize_t count_ = 0;
    // starts_[i] is where cell i begins along the fill axis; starts_[count_] is the total length.
    std::vector<double> starts_{0.0};
    std::map<ssize_t, RefPtr<TableViewCell>> usedCells_;
    std::deque<RefPtr<TableViewCell>> freeCells_;
    RefPtr<TableViewCell> touchedCell_;
    bool updating_ = false;
    bool updateAgain_ = false;
};

}  // namespace engine
