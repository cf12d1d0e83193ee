/*
 * Lays out a list of cells along one axis and keeps only those in view as children of the
 * container. relayout() turns the data source's sizes into running sums in starts_, and the
 * position, hit test and visibility code all work from these. When the offset moves,
 * updateVisibleCells() sends cells that left the view to the reuse queue and then asks for the
 * ones that came in. Data source and delegate calls can re-enter the table, so state is moved out
 * or settled before many of them. Touch handling tracks one highlighted cell, which is let go
 * before the layout is rebuilt.
 */
#include "engine/scene/table_view.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/scene_util.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return finishCreate(new (std::nothrow) TableView(), [&](TableView* t) {
        if (!t->initWithViewSize(viewSize, container)) return false;
        // Set without loading: the table stays empty until reloadData().
        t->setDataSource(dataSource);
        return true;
    });
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    // The base class keeps its own pointer for scroll events, so both must be set together.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // Cell positions depend on the order, so a loaded table is rebuilt; before the first load,
    // storing the order is enough.
    if (loaded_) reloadData();
}

void TableView::relayout() {
    ssize_t n = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (n < 0) {
        log("TableView: negative cell count %zd taken as 0", n);
        n = 0;
    }
    count_ = n;
    // One entry more than there are cells, so that starts_[i + 1] is also the end of cell i. Sizes
    // 40, 60 and 50 give 0, 40, 100, 150. The sums are doubles because floats would lose fractions
    // in long lists.
    starts_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    bool warned = false;
    for (ssize_t i = 0; i < n; ++i) {
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        double len = isVertical() ? s.height : s.width;
        // Written as a negation so that NaN is caught as well as negative lengths. The sums must
        // never decrease, as the binary searches rely on their order.
        if (!(len >= 0)) {
            if (!warned) log("TableView: cell %zd has a bad size, taken as 0", i);
            warned = true;
            len = 0;
        }
        starts_[static_cast<std::size_t>(i) + 1] = starts_[static_cast<std::size_t>(i)] + len;
    }
    float total = static_cast<float>(starts_.back());
    Size view = getViewSize();
    setContainerSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
}

void TableView::reloadData() {
    // Delegate and data source calls below may drop the last outside reference to the table.
    RefPtr<TableView> keep(this);
    clearTouchedCell();
    // Before relayout(), because the shown cells still carry indices and positions of the old
    // layout.
    recycleAll();
    relayout();
    if (!loaded_) {
        // Must be set before the offset, since onOffsetChanged() ignores changes until the table
        // is loaded.
        loaded_ = true;
        // The first load shows the start of the list: the top of a vertical one.
        Vec2 top = isVertical() ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
        setContentOffset(top, false);  // updates the cells, then reports
        return;
    }
    updateVisibleCells();
}

void TableView::visibleFillRange(double& lo, double& hi) const {
    Vec2 offset = getContentOffset();
    Size view = getViewSize();
    if (!isVertical()) {
        lo = -static_cast<double>(offset.x);
        hi = lo + view.width;
        return;
    }
    double bottom = -static_cast<double>(offset.y);  // container y at the view's bottom edge
    double top = bottom + view.height;
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        lo = bottom;
        hi = top;
    } else {
        // Top-down lists count from the top while container y grows upwards, so the range is
        // mirrored. With a total of 1000, a view of 200 and an offset y of -800, bottom is 800 and
        // top 1000, which gives 0 to 200: the start of the list.
        double total = starts_.back();
        lo = total - top;
        hi = total - bottom;
    }
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || idx >= count_) return Vec2(0, 0);
    auto i = static_cast<std::size_t>(idx);
    if (!isVertical()) return Vec2(static_cast<float>(starts_[i]), 0);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return Vec2(0, static_cast<float>(starts_[i]));
    // The end of the cell is used because a position is the bottom-left corner. With sizes 40, 60
    // and 50, cell 0 sits at y 110 and cell 2 at y 0.
    return Vec2(0, static_cast<float>(starts_.back() - starts_[i + 1]));
}

ssize_t TableView::indexFromOffset(const Vec2& p) const {
    if (count_ == 0) return TableViewCell::INVALID_INDEX;
    double s;
    if (!isVertical()) {
        s = p.x;
    } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        s = p.y;
    } else {
        s = starts_.back() - p.y;
    }
    // The start of the list counts as inside and its end as outside.
    if (s < 0 || s >= starts_.back()) return TableViewCell::INVALID_INDEX;
    // The last cell whose start is at or before s.
    auto it = std::upper_bound(starts_.begin(), starts_.begin() + count_, s);
    // A shared edge belongs to the later cell: with starts 0, 40, 100 and s = 40, upper_bound
    // stops at 100 and the result is 1. A cell of length 0 is never returned.
    return static_cast<ssize_t>(it - starts_.begin()) - 1;
}

void TableView::onOffsetChanged() {
    if (loaded_) updateVisibleCells();
}

void TableView::recycle(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    // The delegate is told while the cell is still as it was shown, before it is removed and
    // reset.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    if (cell->getParent() == getContainer()) cell->removeFromParentAndCleanup(false);
    cell->reset();
    freeCells_.push_back(keep);
}

void TableView::recycleAll() {
    // The map is emptied first, so a delegate that calls back into the table cannot disturb this
    // loop.
    auto used = std::move(usedCells_);
    usedCells_.clear();
    for (auto& [idx, cell] : used) recycle(cell.get());
}

void TableView::updateVisibleCells() {
    if (updating_) {
        // A data source call moved the offset; the outer pass runs again.
        updateAgain_ = true;
        return;
    }
    RefPtr<TableView> keep(this);
    updating_ = true;
    int passes = 0;
    do {
        updateAgain_ = false;
        ssize_t first = 0, last = -1;
        if (count_ > 0 && dataSource_) {
            double lo, hi;
            visibleFillRange(lo, hi);
            // Cell i covers [starts_[i], starts_[i + 1]) and is shown when it overlaps (lo, hi).
            first = std::upper_bound(starts_.begin() + 1, starts_.end(), lo) - (starts_.begin() + 1);
            last = (std::lower_bound(starts_.begin(), starts_.begin() + count_, hi) - starts_.begin()) - 1;
        }
        // Out of view first, so that the data source can reuse those cells at once. The cell of
        // a widget that is handing its touch to the table stays until the touch ends.
        const TableViewCell* pinned = handOffCell();
        std::vector<RefPtr<TableViewCell>> leaving;
        for (auto it = usedCells_.begin(); it != usedCells_.end();) {
            // A cell that someone else took out of the container is dropped from the map without
            // being queued or reported.
            bool gone = it->second->getParent() != getContainer();
            bool outside = it->first < first || it->first > last;
            if (gone || (outside && it->second.get() != pinned)) {
                if (!gone) leaving.push_back(it->second);
                it = usedCells_.erase(it);
            } else {
                ++it;
            }
        }
        // The recycle notification may call back into the table: no iterator is held across it.
        for (const RefPtr<TableViewCell>& cell : leaving) recycle(cell.get());
        // Stops as soon as the offset moves, because first and last are then out of date. Cells
        // already shown are left alone.
        for (ssize_t idx = first; idx <= last && !updateAgain_; ++idx) {
            if (!usedCells_.count(idx)) placeCell(idx);
        }
    } while (updateAgain_ && ++passes < 8);
    updating_ = false;
}

void TableView::placeCell(ssize_t idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // The index stays without an entry, so the next update asks for it again.
    if (!cell) {
        log("TableView: the data source gave no cell for index %zd", idx);
        return;
    }
    RefPtr<TableViewCell> keep(cell);
    // A cell handed back without dequeueCell() leaves the queue, and one shown elsewhere moves.
    auto q = std::find_if(freeCells_.begin(), freeCells_.end(),
                          [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    if (q != freeCells_.end()) freeCells_.erase(q);
    // A cell returned for a second index gives up its first one, so no cell is listed under two
    // indices.
    for (auto it = usedCells_.begin(); it != usedCells_.end(); ++it) {
        if (it->second.get() == cell) {
            usedCells_.erase(it);
            break;
        }
    }
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) {
            log("TableView: cell for index %zd belonged to another node; moved", idx);
            cell->removeFromParentAndCleanup(false);
        }
        // Added with the cell's own z, which the data source may have set.
        container->addChild(cell, cell->getLocalZOrder());
    }
    usedCells_[idx] = keep;
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty()) return nullptr;
    // Taken from the front while recycle() adds at the back, so the cell that has waited longest
    // is reused first.
    RefPtr<TableViewCell> cell = std::move(freeCells_.front());
    freeCells_.pop_front();
    // Handed to the data source without an owner: it lives at least until the frame ends.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = usedCells_.find(idx);
    return it == usedCells_.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!dataSource_ || idx < 0 || idx >= count_) return;
    auto it = usedCells_.find(idx);
    if (it == usedCells_.end()) return;
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> old = it->second;
    usedCells_.erase(it);
    if (touchedCell_.get() == old.get()) clearTouchedCell();
    // Queued before placeCell(), so the data source can dequeue this same cell if no other is
    // waiting. Sizes are not asked again here; a changed length needs reloadData().
    recycle(old.get());
    placeCell(idx);
}

void TableView::insertCellAtIndex(ssize_t idx) {
    if (!loaded_) return;
    RefPtr<TableView> keep(this);
    clearTouchedCell();
    // The index is not used: count and sizes are all read again and the visible cells rebuilt. The
    // data source must therefore already hold the changed list when this is called.
    recycleAll();
    relayout();
    updateVisibleCells();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    insertCellAtIndex(idx);
}

std::vector<ssize_t> TableView::getShownIndices() const {
    // Comes out ascending because the map is ordered by index. A cell pinned by a handed-off touch
    // is included even when out of view.
    std::vector<ssize_t> out;
    out.reserve(usedCells_.size());
    for (const auto& [idx, cell] : usedCells_) out.push_back(idx);
    return out;
}

void TableView::clearTouchedCell() {
    if (!touchedCell_) return;
    // Cleared before the delegate is called, so a nested call finds nothing and each highlight is
    // undone once.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

void TableView::onTouchDown(const Vec2& worldPoint) {
    clearTouchedCell();
    // The container moves with the scroll offset, so its own space gives list coordinates
    // directly. A touch beyond the cells finds no cell and starts nothing.
    ssize_t idx = indexFromOffset(getContainer()->convertToNodeSpace(worldPoint));
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    touchedCell_.reset(cell);
    if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
}

void TableView::onDragStarted() {
    // With no touched cell left, onTap() returns early, so a drag never counts as a tap.
    clearTouchedCell();
}

void TableView::onTap(const Vec2& worldPoint) {
    if (!touchedCell_) return;
    RefPtr<TableViewCell> cell = touchedCell_;
    clearTouchedCell();
    // The unhighlight call may have rebuilt the list, and the finger may have shifted to a
    // neighbour, so the cell must still be in the container and under the point.
    bool stillShown = cell->getParent() == getContainer() &&
                      indexFromOffset(getContainer()->convertToNodeSpace(worldPoint)) == cell->getIdx();
    if (stillShown && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::onTouchReleased() {
    clearTouchedCell();
    // A cell kept for a handed-off touch may be out of view now.
    if (loaded_) updateVisibleCells();
}

void TableView::onExit() {
    clearTouchedCell();
    ScrollView::onExit();
}

const TableViewCell* TableView::handOffCell() const {
    // Climbs from the widget to the direct child of the container; a widget outside the container
    // ends at null.
    const Node* n = getHandOffWidget();
    while (n && n->getParent() != getContainer()) n = n->getParent();
    // Gives null both for a null node and for a container child that is not a cell.
    return dynamic_cast<const TableViewCell*>(n);
}

void TableView::appendDumpFields(DumpFields& out) const {
    ScrollView::appendDumpFields(out);
    // This is the length of the whole list, not the number of cells shown.
    out.emplace_back("cells", std::to_string(static_cast<long long>(count_)));
}

}  // namespace engine
