// Table view: which cells exist for an offset in both fill orders, where they sit, the reuse
// queue, synchronous reloads and the offsets they leave, and cell taps.
#include "engine/scene/table_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/ui_button.h"

using namespace engine;

namespace {

using Order = TableView::VerticalFillOrder;

// Cells of 100 x 40, built through the reuse queue like every list of the game.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return Size(100, 40); }
    ssize_t numberOfCellsInTableView(TableView*) override {
        // Counted so that the tests can show how often the table asks: not before the first
        // reload, and once in it.
        ++countCalls;
        return count;
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        // The queue is tried first, and `created` counts only the cells it could not supply. The
        // source gives the cell neither index nor position; the table sets both after it is
        // returned.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // Set on every request and not just at creation, because a reused cell still has the order
        // of the index it showed before. Lower indices get higher values, so they are drawn on
        // top.
        if (zFromIndex) cell->setLocalZOrder(1000 - static_cast<int>(idx));
        // Runs while the table is still waiting for this cell, so a hook that scrolls re-enters
        // the table in the middle of its filling.
        if (onCell) onCell(table, idx);
        return cell;
    }
    void scrollViewDidScroll(ScrollView* view) override {
        // Stored before the hook, which may set another offset and come back here; the list then
        // shows the offsets in the order they were set.
        scrolls.push_back(view->getContentOffset().y);
        if (onScroll) onScroll(view);
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        highlighted.push_back(cell->getIdx());
    }

    // May be changed at any time, but the table learns of it at the next reload.
    ssize_t count = 10;
    int countCalls = 0;
    int created = 0;
    bool zFromIndex = false;
    std::vector<ssize_t> asked, touched, highlighted;
    std::vector<float> scrolls;
    std::function<void(ScrollView*)> onScroll;
    std::function<void(TableView*, ssize_t)> onCell;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // A 100 x 100 view at the origin over 10 cells of 40: content 400 high.
    TableView* makeTable(Order order) {
        // The table is returned without a reload, so it has no cells yet and each test chooses
        // when the first request is made.
        TableView* t = TableView::create(&source_, Size(100, 100));
        t->setDirection(ScrollView::Direction::VERTICAL);
        t->setVerticalFillOrder(order);
        t->setDelegate(&source_);
        scene_->addChild(t);
        return t;
    }
    static EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }

    Scene* scene_ = nullptr;
    Source source_;
};

TEST_F(TableViewTest, ShownCellsAndTheirPositionsFollowTheOffset) {
    struct Case {
        Order order;
        float offset;
        std::vector<ssize_t> shown;
    } cases[] = {
        // Bottom-up: cell 0 at the bottom of the content; offset 0 shows the bottom.
        {Order::BOTTOM_UP, 0, {0, 1, 2}},
        {Order::BOTTOM_UP, -100, {2, 3, 4}},
        {Order::BOTTOM_UP, -120, {3, 4, 5}},  // edges that only touch the view do not count
        {Order::BOTTOM_UP, -300, {7, 8, 9}},
        {Order::BOTTOM_UP, 90, {0}},  // unclamped offsets show what overlaps
        {Order::BOTTOM_UP, 150, {}},
        // Top-down: cell 0 at the top of the content, shown at offset -300.
        {Order::TOP_DOWN, -300, {0, 1, 2}},
        {Order::TOP_DOWN, -200, {2, 3, 4}},
        {Order::TOP_DOWN, 0, {7, 8, 9}},
        {Order::TOP_DOWN, -1580, {}},
    };
    for (const Case& c : cases) {
        TableView* table = makeTable(c.order);
        table->reloadData();
        // The view shows the container from -offset to -offset + 100. At -120 that is 120 to 220,
        // so cell 3 (120 to 160) is in, and cell 2, which ends at 120, is out. At 90 it is -90 to
        // 10, which still overlaps cell 0.
        table->setContentOffset(Vec2(0, c.offset));
        EXPECT_EQ(table->getShownIndices(), c.shown) << static_cast<int>(c.order) << " at " << c.offset;
        // The container may hold nothing but the shown cells; a cell left over from the offset
        // before would show up in this count.
        EXPECT_EQ(table->getContainer()->getChildrenCount(), c.shown.size());
        for (ssize_t idx : c.shown) {
            TableViewCell* cell = table->cellAtIndex(idx);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getIdx(), idx);
            EXPECT_EQ(cell->getParent(), table->getContainer());
            // Positions count from the bottom of the content in both orders. Top-down puts cell 0
            // at 400 - 40 = 360 and cell 9 at 0; bottom-up puts them at 0 and 360.
            float y = c.order == Order::BOTTOM_UP ? 40.0f * idx : 400.0f - 40.0f * (idx + 1);
            EXPECT_EQ(cell->getPosition(), Vec2(0, y)) << idx;
        }
        // Each case makes its own table, so the last one is taken out before the next is added.
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ReloadIsSynchronousAndTheFirstOneShowsTheTop) {
    for (Order order : {Order::TOP_DOWN, Order::BOTTOM_UP}) {
        // The counters start again for each order. The object is assigned over, not replaced, so
        // its address, which the tables are given, stays the same.
        source_ = Source();
        TableView* table = makeTable(order);
        EXPECT_EQ(source_.countCalls, 0) << "nothing is asked before the reload";
        table->reloadData();
        EXPECT_EQ(source_.countCalls, 1);
        EXPECT_EQ(table->getContainerSize(), Size(100, 400));
        // The top is the lower limit, 100 - 400 = -300, whichever way the cells are filled. The
        // order only decides which cells are there: 0 to 2 for top-down, 7 to 9 for bottom-up.
        EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));
        // The jump to the top is reported, and only once.
        EXPECT_EQ(source_.scrolls, std::vector<float>{-300});
        std::vector<ssize_t> top =
            order == Order::TOP_DOWN ? std::vector<ssize_t>{0, 1, 2} : std::vector<ssize_t>{7, 8, 9};
        EXPECT_EQ(table->getShownIndices(), top);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, LaterReloadsKeepTheOffsetEvenWhenTheContentShrinks) {
    TableView* table = makeTable(Order::TOP_DOWN);
    table->reloadData();
    table->setContentOffset(Vec2(0, -120));
    source_.scrolls.clear();
    source_.count = 4;  // content 160: -120 is now past its limit, and stays
    table->reloadData();
    // The lower limit is now 100 - 160 = -60, but a reload after the first does not clamp the
    // offset. A screen that shortens its list has to correct the offset itself if it wants it
    // within the limits.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -120));
    // The offset did not change, so the reload sends no report either.
    EXPECT_TRUE(source_.scrolls.empty());
    // The view shows container y 120..220 of a 160 content: only cell 0, at the top.
    EXPECT_EQ(table->getShownIndices(), std::vector<ssize_t>{0});
}

TEST_F(TableViewTest, ReloadRebuildsEveryShownCellThroughTheReuseQueue) {
    TableView* table = makeTable(Order::BOTTOM_UP);
    table->reloadData();
    TableViewCell* before = table->cellAtIndex(8);
    source_.asked.clear();
    table->reloadData();
    EXPECT_EQ(source_.asked, (std::vector<ssize_t>{7, 8, 9}));
    EXPECT_EQ(source_.created, 3) << "the three cells came back from the queue";
    EXPECT_NE(table->cellAtIndex(8), nullptr);
    // Which of the three cells comes back for which index is not fixed, so the test looks for the
    // old cell among all of them. Pointers to cells kept across a reload may thus stand for
    // another index.
    std::set<TableViewCell*> now{table->cellAtIndex(7), table->cellAtIndex(8), table->cellAtIndex(9)};
    EXPECT_TRUE(now.count(before));
}

TEST_F(TableViewTest, CellsLeavingTheViewWaitUnchangedInTheReuseQueue) {
    TableView* table = makeTable(Order::BOTTOM_UP);
    source_.count = 3;    // content 120 in a 100 view
    table->reloadData();  // offset -20: cells 0..2
    // The pointer is kept on purpose, to follow the cell after it has left the table.
    TableViewCell* first = table->cellAtIndex(0);
    Node* decoration = Node::create();
    first->addChild(decoration, 0, 22);
    table->setContentOffset(Vec2(0, -60));  // 60..160: cells 1, 2
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(table->getReuseQueueSize(), 1u);
    // A waiting cell has lost its index as well as its parent, so code that keeps a pointer to it
    // cannot take the index for a shown one.
    EXPECT_EQ(first->getIdx(), TableViewCell::INVALID_INDEX);

    TableViewCell* reused = table->dequeueCell();
    EXPECT_EQ(reused, first);
    // The table does not strip a cell before it is used again: the child added above is still
    // there. A data source has to refresh whatever a reused cell shows.
    EXPECT_EQ(reused->getChildByTag(22), decoration);
    // An empty queue gives null, which is the data source's sign to create a cell.
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ScrollingThroughAHugeListBuildsOnlyWhatIsShown) {
    TableView* table = makeTable(Order::BOTTOM_UP);
    source_.count = 99999;
    table->reloadData();
    // 99999 x 40 = 3,999,960 is below 2^24, so a float holds it exactly and the comparison can be
    // exact.
    EXPECT_EQ(table->getContainerSize().height, 99999.0f * 40);
    std::size_t most = 0;
    for (int step = 0; step < 400; ++step) {
        // Steps of 25 do not line up with cells of 40, so the view also stops where it cuts two
        // cells. From 25 to 125 it overlaps cells 0 to 3, which is the most a view of 100 can
        // show.
        table->setContentOffset(Vec2(0, -25.0f * step));
        most = std::max(most, table->getContainer()->getChildrenCount());
    }
    EXPECT_LE(most, 4u);
    // Four cells can be shown at once, so a bound of five leaves room for one more. The other
    // requests in the 400 steps have to be met from the queue.
    EXPECT_LE(source_.created, 5);
    // A far jump goes straight to its cells: 2,000,000 / 40 = 50000 is the first one shown.
    table->setContentOffset(Vec2(0, -40.0f * 50000));
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{50000, 50001, 50002}));
}

TEST_F(TableViewTest, TheDataSourcesZOrderIsKept) {
    source_.zFromIndex = true;
    TableView* table = makeTable(Order::BOTTOM_UP);
    table->reloadData();
    table->setContentOffset(Vec2(0, 0));
    for (ssize_t idx : {0, 1, 2}) EXPECT_EQ(table->cellAtIndex(idx)->getLocalZOrder(), 1000 - idx);
    // Drawn lowest index last: the lower page is above the pages over it.
    EXPECT_EQ(table->getContainer()->getChildren().back(), table->cellAtIndex(0));
}

TEST_F(TableViewTest, UpdateCellAtIndexAsksAgainOnlyForShownCells) {
    TableView* table = makeTable(Order::TOP_DOWN);
    table->reloadData();
    source_.asked.clear();
    table->updateCellAtIndex(1);
    table->updateCellAtIndex(7);   // not shown
    table->updateCellAtIndex(99);  // no such cell
    table->updateCellAtIndex(-1);
    // Indices that are not shown, past the end or negative are ignored without a request to the
    // source. A cell that scrolls in later is asked for then anyway.
    EXPECT_EQ(source_.asked, std::vector<ssize_t>{1});
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{0, 1, 2}));
    // The renewed cell takes the place of the old one: 400 - 40 x 2 = 320.
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 320));
}

TEST_F(TableViewTest, ScrollRuleInTheDelegateRunsForEveryOffsetChange) {
    // The level map's rule: never above 0, never below -200.
    source_.onScroll = [](ScrollView* v) {
        float y = v->getContentOffset().y;
        if (y > 0) v->setContentOffset(Vec2(0, 0));
        if (y < -200) v->setContentOffset(Vec2(0, -200));
    };
    TableView* table = makeTable(Order::BOTTOM_UP);
    table->reloadData();  // the top (-300) is past the rule's limit
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -200));
    table->setContentOffset(Vec2(0, 250));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    // The cells have to fit the offset the rule left, 0, and not the 250 that was set first, which
    // would show nothing.
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{0, 1, 2}));
    // Two entries per change: the offset that was set and the rule's correction of it. The jump to
    // the top made by the reload goes through the rule like any other change.
    EXPECT_EQ(source_.scrolls, (std::vector<float>{-300, -200, 250, 0}));
}

TEST_F(TableViewTest, DataSourceThatScrollsWhileBuildingACellEndsOnTheNewOffset) {
    TableView* table = makeTable(Order::BOTTOM_UP);
    table->reloadData();
    bool once = true;
    source_.onCell = [&](TableView* t, ssize_t) {
        if (once) {
            // The flag is cleared before the scroll, because the scroll asks the source for cells
            // and so comes back into this hook. Clearing it afterwards would make the hook call
            // itself again and again.
            once = false;
            t->setContentOffset(Vec2(0, 0));
        }
    };
    // Offset -160 needs cells 4 to 6, and the first of these requests scrolls to 0. When the outer
    // call goes on, it must not put back its own offset or add cells for it.
    table->setContentOffset(Vec2(0, -160));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{0, 1, 2}));
}

TEST_F(TableViewTest, ReloadFromTheRecycleNotificationIsSurvived) {
    struct Reloading : Source {
        // A reload takes the shown cells down as well, so this notification can arrive again
        // inside the reload it has started. The table has to stop that nesting by itself.
        void tableCellWillRecycle(TableView* table, TableViewCell*) override { table->reloadData(); }
    } source;
    TableView* table = TableView::create(&source, Size(100, 100));
    table->setDelegate(&source);
    scene_->addChild(table);
    table->reloadData();
    for (float y : {-250.0f, -100.0f, 0.0f, -300.0f}) table->setContentOffset(Vec2(0, y));
    // No fill order is set here, and cell 0 is shown at -300, so top-down is the default.
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{0, 1, 2}));
    // Exactly three children: the nested reloads must not leave a cell behind or add one twice.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
}

TEST_F(TableViewTest, TapTouchesTheCellButADragDoesNot) {
    TableView* table = makeTable(Order::TOP_DOWN);
    table->setPosition(100, 100);
    table->reloadData();  // the top: cell 1 spans world y 120..160
    input()->dispatchTouchBegan(Vec2(150, 140));
    // A wobble of 2 across and 5 up still counts as a tap, and the cell touched is the one under
    // the finger.
    input()->dispatchTouchMoved(Vec2(152, 145));
    input()->dispatchTouchEnded(Vec2(152, 145));
    EXPECT_EQ(source_.touched, std::vector<ssize_t>{1});
    EXPECT_EQ(source_.highlighted, std::vector<ssize_t>{1});

    source_.touched.clear();
    input()->dispatchTouchBegan(Vec2(150, 140));
    input()->dispatchTouchMoved(Vec2(150, 170));
    input()->dispatchTouchEnded(Vec2(150, 170));
    EXPECT_TRUE(source_.touched.empty());
    // The drag of 30 moves the table from -300 to -270, which is within the limits, so the release
    // changes nothing. A touch that scrolls must not select a cell as well.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -270));
}

TEST_F(TableViewTest, MissingCellsAndBadCountsAreSurvived) {
    struct Empty : TableViewDataSource {
        ssize_t numberOfCellsInTableView(TableView*) override { return n; }
        TableViewCell* tableCellAtIndex(TableView*, ssize_t) override { return nullptr; }
        Size cellSizeForTable(TableView*) override { return Size(100, 40); }
        ssize_t n = 5;
    } empty;
    TableView* table = TableView::create(&empty, Size(100, 100));
    scene_->addChild(table);
    table->reloadData();
    // Five cells are announced but none is delivered. The table leaves those places empty and
    // carries on.
    EXPECT_TRUE(table->getShownIndices().empty());
    empty.n = -3;
    table->reloadData();
    // A negative count is taken as no cells.
    EXPECT_EQ(table->getNumberOfCells(), 0);
    table->setDataSource(nullptr);
    table->reloadData();
    // Scrolling needs cells just as reloading does, so both paths have to cope without a data
    // source.
    table->setContentOffset(Vec2(0, -50));
    EXPECT_TRUE(table->getShownIndices().empty());
}

TEST_F(TableViewTest, CellSizesMayDifferPerIndex) {
    struct Varied : Source {
        // The size per index is what the table lays out by; the 100 x 40 this source inherits for
        // the whole table is not used here.
        Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
            return Size(100, idx == 0 ? 150 : 30);
        }
    } varied;
    TableView* table = TableView::create(&varied, Size(100, 100));
    table->setVerticalFillOrder(Order::TOP_DOWN);
    scene_->addChild(table);
    varied.count = 4;  // 150 + 3 x 30 = 240
    table->reloadData();
    // The top is at 100 - 240 = -140. The view then shows 140 to 240, and cell 0 alone, from 90 to
    // 240, covers it.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -140));
    EXPECT_EQ(table->getShownIndices(), std::vector<ssize_t>{0});
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 90));
    table->setContentOffset(Vec2(0, 0));  // fill 140..240: cells 0 (0..150), 1, 2, 3
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(0, 0));
    // The lookup takes a point in the container, not in the view. With 240 of content, cell 0
    // starts at 90, so 95 is in it and 89 falls in cell 1 (60 to 90). 241 is above the content and
    // belongs to no cell.
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 95)), 0);
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 89)), 1);
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 241)), TableViewCell::INVALID_INDEX);
}

// A page of buttons, as on the level map: every cell holds one 60 x 30 button at its centre.
class ButtonPages : public Source {
public:
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            // The button is built only with a new cell. A reused one still has its button and
            // listener, so doing this on every request would stack buttons and record each touch
            // more than once.
            auto* button = ui::Button::create();
            button->setContentSize(Size(60, 30));
            button->setPosition(50, 20);  // centred in the 100 x 40 cell
            button->addTouchEventListener([this, cell](Ref*, ui::Widget::TouchEventType type) {
                // The index is read when the event happens, not when the button is made, because
                // the cell may show another index by then.
                events.push_back({cell->getIdx(), static_cast<int>(type)});
            });
            cell->addChild(button, 1, 7);
        }
        return cell;
    }
    // Pairs of cell index and event type. In the cases below, 0 is the press, 1 a move, 2 the
    // release on the button and 3 the cancel.
    std::vector<std::pair<ssize_t, int>> events;
    bool reuse = true;
};

TEST_F(TableViewTest, ButtonsInsideHandTheirTouchToTheTableOnceItMoves) {
    ButtonPages pages;
    TableView* table = TableView::create(&pages, Size(100, 100));
    table->setVerticalFillOrder(Order::BOTTOM_UP);
    table->setDelegate(&pages);
    scene_->addChild(table);
    table->reloadData();
    table->setContentOffset(Vec2(0, 0));  // cell 1's button covers world (20..80, 45..75)

    using Events = std::vector<std::pair<ssize_t, int>>;
    struct Case {
        const char* what;
        std::vector<float> path;  // finger y, from 60
        Events events;
        float offset;
    } cases[] = {
        {"a tap presses the button", {}, {{1, 0}, {1, 2}}, 0},
        {"a small slide still presses it", {63, 68}, {{1, 0}, {1, 1}, {1, 1}, {1, 2}}, 0},
        {"a drag scrolls and cancels it", {65, 75, 90}, {{1, 0}, {1, 1}, {1, 3}}, 0},
        {"a drag downwards scrolls", {40, 20}, {{1, 0}, {1, 3}}, -40},
    };
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(0, 0));
        pages.events.clear();
        input()->dispatchTouchBegan(Vec2(50, 60));
        // The button keeps the touch up to ten units from 60, so 68 is still a press. 75 is 15
        // away and cancels it, after which 90 adds no event. That drag would move the table to 30,
        // past its upper limit, so it ends at 0; the one downwards to 20 stays at -40.
        for (float y : c.path) input()->dispatchTouchMoved(Vec2(50, y));
        input()->dispatchTouchEnded(Vec2(50, c.path.empty() ? 60 : c.path.back()));
        EXPECT_EQ(pages.events, c.events) << c.what;
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.offset) << c.what;
    }
}

TEST_F(TableViewTest, DragFromAButtonGoesOnAfterItsCellLeavesTheView) {
    ButtonPages pages;
    pages.reuse = false;  // the pressed button's cell would otherwise come back as another one
    TableView* table = TableView::create(&pages, Size(100, 100));
    table->setVerticalFillOrder(Order::BOTTOM_UP);
    scene_->addChild(table);
    table->reloadData();
    table->setContentOffset(Vec2(0, 0));
    input()->dispatchTouchBegan(Vec2(50, 60));  // cell 1's button
    // The first move, 20 units, already hands the touch over, while cell 1 still has its index. It
    // ends at 80, so it leaves the view once the offset passes -80, and the drag has to go on
    // without it to -120.
    for (float y : {40, 20, 0, -20, -40, -60}) input()->dispatchTouchMoved(Vec2(50, y));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -120);
    input()->dispatchTouchEnded(Vec2(50, -60));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -120);
    EXPECT_EQ(table->getShownIndices(), (std::vector<ssize_t>{3, 4, 5}));
    // The cancel is recorded once and under index 1. Nothing may come from the button after its
    // cell has left the view.
    EXPECT_EQ(pages.events, (std::vector<std::pair<ssize_t, int>>{{1, 0}, {1, 3}}));
}

TEST_F(TableViewTest, ButtonsScrolledOutOfTheViewAreNotHit) {
    ButtonPages pages;
    TableView* table = TableView::create(&pages, Size(100, 100));
    table->setVerticalFillOrder(Order::BOTTOM_UP);
    table->setPosition(0, 100);  // the view spans world y 100..200
    scene_->addChild(table);
    table->reloadData();
    table->setContentOffset(Vec2(0, 0));  // cell 2's button spans world y 185..215
    // 210 is on the button but above the view's top edge at 200, so nothing is pressed. 190 is on
    // the same button and inside the view.
    input()->dispatchTouchBegan(Vec2(50, 210));
    input()->dispatchTouchEnded(Vec2(50, 210));
    EXPECT_TRUE(pages.events.empty());
    input()->dispatchTouchBegan(Vec2(50, 190));
    input()->dispatchTouchEnded(Vec2(50, 190));
    EXPECT_EQ(pages.events, (std::vector<std::pair<ssize_t, int>>{{2, 0}, {2, 2}}));
}

}  // namespace
