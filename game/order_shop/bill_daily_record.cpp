/*
 * Draws a board with a scrolling list of saved statistics. init builds the board, the menu and the
 * first list; WindowTabaleShow replaces the list and adds the button to the other tab; the table
 * then calls back for its one cell, whose lines are read from GlobalData. WindowTypeCall changes
 * m_iTab and has the list rebuilt. Once GuanbiCallback has set m_bClosing, tab changes and further
 * closes are ignored.
 */
#include "game/order_shop/bill_daily_record.h"

#include <string>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "game/shell/bill_daily_stats.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Where the board comes from and goes back to.
const Vec2 kBoardHome(50, 130);
// The scale the board starts from in init and ends at in GuanbiCallback, so that closing mirrors
// opening.
constexpr float kBoardSmall = 0.2f;
constexpr float kOpenSeconds = 0.28f;
constexpr float kCloseSeconds = 0.3f;
constexpr const char* kSwitchSound = "OrderShop/Music/Order2_Switch.mp3";

// The picture of each line, by field; the all-time tab shows the best score in line 0.
constexpr const char* kLinePictures[kBillStatFields] = {
    "OrderShop/RecordLayer/Checklist_Score.png",         "OrderShop/RecordLayer/Checklist_Income.png",
    "OrderShop/RecordLayer/Checklist_Tips.png",          "OrderShop/RecordLayer/Checklist_Customer.png",
    "OrderShop/RecordLayer/Checklist_Dessert.png",       "OrderShop/RecordLayer/Checklist_Drink.png",
    "OrderShop/RecordLayer/Checklist_HappyCustomer.png", "OrderShop/RecordLayer/Checklist_SmileCustomer.png",
    "OrderShop/RecordLayer/Checklist_AngryCustomer.png", "OrderShop/RecordLayer/Checklist_Lucky customer.png",
    "OrderShop/RecordLayer/Checklist_Rate.png",
};
constexpr const char* kBestScorePicture = "OrderShop/RecordLayer/Checklist_HighestScore.png";

// Score, coins and tips have fonts of their own; the other lines, such as the customer counts,
// share the default.
const char* LineFont(int line) {
    switch (line) {
        case BillStatScore:
            return "DailyQuest_TargetFont.fnt";
        case BillStatCoins:
            return "OrderShop/Order1_CoinsNum.fnt";
        case BillStatTips:
            return "OrderShop/CreateTime/Order1_ExtraCoinsNum.fnt";
        default:
            return "DailyQuest_Time_Num.fnt";
    }
}

void PlayButtonSound() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

}  // namespace

BillDailyRecord* BillDailyRecord::create() {
    return CreateModal(new (std::nothrow) BillDailyRecord(), [](auto&) {});
}

// Fails without the modal base, the board or the menu. The close button and the day label are
// optional: if one cannot be made, the rest is still shown.
bool BillDailyRecord::init() {
    ModalStyle style;
    style.backdropOpacity = 128;
    if (!InitModal(style)) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();

    Sprite* board = Sprite::create("OrderShop/RecordLayer/Order1_Checklist_Board.png");
    if (!board) return false;
    board->setPosition(kBoardHome);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);
    m_BoardSize = board->getContentSize();

    m_iTab = kTabYesterday;
    // Whole units, with the fraction dropped: a board 420.5 wide would give 385.
    m_iListWidth = static_cast<int>(m_BoardSize.width - 35);

    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 2, kMenuTag);
    m_pMenu = menu;
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { GuanbiCallback(sender); })) {
        close->setPosition(410, m_BoardSize.height - 30);
        menu->addChild(close, 0, kCloseTag);
    }

    // Must follow the board, the menu, m_iTab and m_iListWidth, which it uses; without board or
    // menu it returns at once and no list appears.
    WindowTabaleShow();

    // The children are placed in the board's own coordinates, so scaling and moving the board
    // carries them along. It grows from 0.2 to 1.1 and comes to rest 30 above the centre of the
    // screen.
    board->setScale(kBoardSmall);
    board->runAction(Spawn::create(
        MoveTo::create(kOpenSeconds, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 30)),
        ScaleTo::create(kOpenSeconds, 1.1f)));

    // The number of order-shop days so far.
    const std::string days = std::to_string(GlobalData::instance()->GetBillDailyRecord(1));
    if (Label* day = Label::createWithBMFont("Select_Font_LevelNum.fnt", days)) {
        day->setPosition(m_BoardSize.width / 2 + 40, m_BoardSize.height - 40);
        board->addChild(day, 1, kDayNumberTag);
    }
    MusicPlayManager::instance()->PlaySoundEffect(kSwitchSound);
    return true;
}

void BillDailyRecord::WindowTabaleShow() {
    Node* board = Board();
    Menu* menu = ButtonMenu();
    if (!board || !menu) return;
    // The old list goes before the new one is added, so that one list at a time carries kListTag.
    // On the first call there is none to remove.
    if (TableView* old = m_pTableView.get()) old->removeFromParentAndCleanup(true);
    if (TableView* table = TableView::create(this, Size(m_iListWidth, m_iListHeight))) {
        table->setDirection(ScrollView::Direction::VERTICAL);
        table->setDelegate(this);
        table->setPosition(13, 120);
        board->addChild(table, 1, kListTag);
        m_pTableView = table;
        // The table fetches its cell from this object, and the cell depends on m_iTab, so the tab
        // has to be set before this point.
        table->reloadData();
    }
    // The button leads to the other tab and carries its number.
    const bool yesterday = m_iTab == kTabYesterday;
    const char* picture = yesterday ? "OrderShop/RecordLayer/Checklist_History_Btn.png"
                                    : "OrderShop/RecordLayer/Checklist_Yesterday_Btn.png";
    if (MenuItemImage* tab =
            MenuItemImage::create(picture, picture, [this](Ref* sender) { WindowTypeCall(sender); })) {
        tab->setPosition(yesterday ? 285 : 140, m_BoardSize.height - 85);
        // The tag doubles as the tab to switch to, so the tab tags must stay equal to
        // kTabYesterday and kTabAllTime. On yesterday's tab, for example, the button sits at x 285
        // with tag 2, and WindowTypeCall reads 2 as all-time.
        menu->addChild(tab, 0, yesterday ? kAllTimeTabTag : kYesterdayTabTag);
    }
    MusicPlayManager::instance()->PlaySoundEffect(kSwitchSound);
}

void BillDailyRecord::WindowTypeCall(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (m_bClosing || !button) return;
    PlayButtonSound();
    // Read before the button is removed, since this tag is both the child to remove and the tab to
    // show.
    const int tab = button->getTag();
    // WindowTabaleShow adds a new tab button on each call; without this removal they would pile up
    // in the menu.
    if (Menu* menu = ButtonMenu()) menu->removeChildByTag(tab, true);
    // A tag other than kTabAllTime falls back to yesterday, so m_iTab holds one of the two known
    // tabs.
    m_iTab = tab == kTabAllTime ? kTabAllTime : kTabYesterday;
    WindowTabaleShow();
}

void BillDailyRecord::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    PlayButtonSound();
    if (Node* board = Board()) {
        // The opening move may still be running; left alone, it would pull the board against the
        // closing one.
        board->stopAllActions();
        board->runAction(Sequence::create(Spawn::create(MoveTo::create(kCloseSeconds, kBoardHome),
                                                        ScaleTo::create(kCloseSeconds, kBoardSmall)),
                                          RemoveSelf::create()));
    }
    Node* dark = Backdrop();
    // With no backdrop there is no fade to wait for, so the window leaves at once.
    if (!dark) {
        RemoveitselfToCoin();
        return;
    }
    // The fade lasts as long as the board's shrinking, 0.3 s, and the window leaves at its end.
    dark->runAction(Sequence::create(FadeTo::create(kCloseSeconds, 0),
                                     CallFunc::create([this] { RemoveitselfToCoin(); })));
}

void BillDailyRecord::RemoveitselfToCoin() {
    LeaveThen();
}

// Gives the close button once the board is at rest. While the board has an action running, or
// after a close has begun, the answer is null.
Node* BillDailyRecord::PlainWayOut() {
    Node* board = Board();
    if (m_bClosing || !board || board->getNumberOfRunningActions() > 0) return nullptr;
    Menu* menu = ButtonMenu();
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

// The cell is 625 tall in a list 345 tall, so 280 of it lies outside the view and is reached by
// scrolling.
Size BillDailyRecord::cellSizeForTable(TableView*) {
    return Size(m_iListWidth, m_iCellHeight);
}

ssize_t BillDailyRecord::numberOfCellsInTableView(TableView*) {
    return 1;
}

TableViewCell* BillDailyRecord::tableCellAtIndex(TableView* table, ssize_t) {
    // A reused cell comes back with its old lines. That is right because each tab change builds a
    // new table, so a cell does not pass from one tab to the other.
    if (TableViewCell* reused = table->dequeueCell()) return reused;
    TableViewCell* cell = TableViewCell::create();
    Layer* lines = cell ? Layer::create() : nullptr;
    // Gives null if the cell could not be made, or an empty cell if just the layer failed.
    if (!lines) return cell;
    lines->setPosition(0, 0);
    cell->addChild(lines, 1, kLinesTag);
    // Tabs and statistics rows are numbered separately, so the tab is translated here and not used
    // as a row index.
    const int row = m_iTab == kTabYesterday ? BillStatYesterday : BillStatAllTime;
    for (int line = 0; line < kBillStatFields; ++line) {
        Sprite* panel = Sprite::create("OrderShop/RecordLayer/Checklist_Panel.png");
        if (!panel) continue;
        const Size size = panel->getContentSize();
        panel->setPosition(
            198, (size.height + 10) * static_cast<float>(kBillStatFields - 1 - line) + size.height / 2);
        panel->setScaleY(1.08f);
        lines->addChild(panel, 1, kLineTag);
        const char* picture =
            line == BillStatScore && row == BillStatAllTime ? kBestScorePicture : kLinePictures[line];
        if (Sprite* name = Sprite::create(picture)) {
            name->setPosition(115, size.height / 2);
            panel->addChild(name, 1);
        }
        const int value = GlobalData::instance()->GetBillDailyDataRecord(row, line);
        if (Label* label = Label::createWithBMFont(LineFont(line), std::to_string(value))) {
            label->setPosition(size.width - 60, size.height / 2);
            if (line == BillStatCoins) label->setScale(0.9f);
            panel->addChild(label);
        }
    }
    return cell;
}
