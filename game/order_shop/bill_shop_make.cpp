/*
 * Builds the recipe list as a table with one tall cell that holds all ten rows, and turns a press
 * on a row into a started machine or a notice. init reads the buy type, level and tutorial flag,
 * then WindowTabaleShow creates the table, and tableCellAtIndex draws the rows while noting each
 * recipe's materials in m_vNeeds. BillFoodMakeCall later takes exactly those amounts, so the notes
 * must always belong to the tab on show. Changing tab rebuilds the whole table, which refreshes
 * them. Both making a dish and the close button end in Close.
 */
#include "game/order_shop/bill_shop_make.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "engine/scene/ui_button.h"
#include "game/order_shop/bill_quit_level.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// The cell is 963 high in a window of 493, so 493 - 963 = -470 is the offset that shows its top,
// and 0 shows its bottom. kTopOffset has to change with either height.
constexpr float kListWidth = 430, kListHeight = 493, kCellHeight = 963;
constexpr float kTopOffset = -470;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

}  // namespace

BillShopMake* BillShopMake::create(BillShopLayer* shop) {
    return CreateModal(new (std::nothrow) BillShopMake(), [&](BillShopMake& made) { made.m_pShop = shop; });
}

bool BillShopMake::init() {
    ModalStyle style;
    style.backdropOpacity = 128;
    if (!InitModal(style)) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    m_iRequested = data->getBuyType();
    // Desserts are numbered from 21 and drinks from 1, so a request for 23 opens tab 2 and one for
    // 5 opens tab 1.
    m_iTab = m_iRequested > 19 ? 2 : 1;
    Sprite* board = Sprite::createWithFileOrFrame("OrderShop/Order2_Borad.png");
    if (!board) return false;
    board->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 30);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    // Level and tutorial flag must be read before WindowTabaleShow, because the cell uses them to
    // lock recipes and disable make buttons.
    m_iTopLevel = data->GetLevelOfCurrent();
    m_iTipFlag = data->getOrderTipShow();
    const Size bs = board->getContentSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    if (!close) return false;
    close->setTag(kCloseTag);
    close->setPosition(430, bs.height - 50);
    m_pCloseItem = close;
    Menu* menu = Menu::createWithItem(close);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 2, kMenuTag);
    // This has to be set before WindowTabaleShow: AddTabButton hangs the tab button on this menu
    // and gives up without it.
    m_pButtonMenu = menu;
    WindowTabaleShow(0);
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.1f), ScaleTo::create(0.11f, 1.0f)));
    // Disabling the menu holds both the close and the tab button. PlainWayOut also reads this
    // state to tell whether the tutorial is still in control.
    if (m_iTipFlag == 1) menu->setEnabled(false);
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order2_Switch.mp3");
    return true;
}

// Gives the node that leads on from here, or null while closing or while the notice with tag 800
// is open.
Node* BillShopMake::PlainWayOut() {
    if (m_bClosing || getChildByTag(800)) return nullptr;
    // The tutorial holds the buttons and leaves only the first recipe's make.
    auto* menu = dynamic_cast<Menu*>(m_pButtonMenu.get());
    // The menu's state is tested as well as the flag, because BillFoodQuitLevel enables the menu
    // but leaves m_iTipFlag at 1. From then on the close button is the way out.
    if (m_iTipFlag == 1 && menu && !menu->isEnabled()) {
        TableView* list = m_pList.get();
        Node* container = list ? list->getContainer() : nullptr;
        Node* cell = container ? container->getChildByTag(kCellTag) : nullptr;
        Node* layer = cell ? cell->getChildByTag(kCellLayerTag) : nullptr;
        Node* pane = layer ? layer->getChildByTag(kPaneTagBase + 1) : nullptr;
        // A locked first recipe has no make button, so the result is then null.
        return pane ? pane->getChildByTag(kMakeTag) : nullptr;
    }
    return m_pCloseItem.get();
}

// Adds one button, for the tab not on show. WindowTypeCall removes the pressed one before the next
// call, so the two never stand side by side.
void BillShopMake::AddTabButton() {
    auto* menu = dynamic_cast<Menu*>(m_pButtonMenu.get());
    Node* board = m_pBoard.get();
    if (!menu || !board) return;
    const Size bs = board->getContentSize();
    // The button shows the other tab and carries its number.
    const bool drinks = m_iTab == 1;
    const char* picture = drinks ? "OrderShop/Order2_Food_Title.png" : "OrderShop/Order2_Drink_Title.png";
    MenuItemImage* tab =
        MenuItemImage::create(picture, picture, [this](Ref* sender) { WindowTypeCall(sender); });
    if (!tab) return;
    tab->setTag(drinks ? 2 : 1);
    tab->setPosition(drinks ? 150 : 295, bs.height - 30);
    menu->addChild(tab);
}

void BillShopMake::WindowTabaleShow(int) {
    Node* board = m_pBoard.get();
    if (!board) return;
    // The old table goes first, since the new one takes the same place and tag on the board.
    if (TableView* old = m_pList.get()) old->removeFromParentAndCleanup(true);
    TableView* list = TableView::create(this, Size(kListWidth, kListHeight));
    if (!list) return;
    list->setDelegate(this);
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    list->setPosition(13, 18);
    if (Node* container = list->getContainer()) container->setTag(kContainerTag);
    board->addChild(list, 1, kListTag);
    m_pList = list;
    list->reloadData();
    AddTabButton();
    // Desserts are brought down to their row number, so 28 counts as 8. Rows 6 to 10 lie in the
    // lower half of the cell, and a request for one of them opens the list at its bottom.
    const int requested = m_iRequested > 20 ? m_iRequested - 20 : m_iRequested;
    list->setContentOffset(requested >= 6 && requested <= 10 ? Vec2(0, 0) : Vec2(0, kTopOffset), false);
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order2_Switch.mp3");
}

Size BillShopMake::cellSizeForTable(TableView*) {
    return Size(kListWidth, kCellHeight);
}

// Builds a fresh cell on every call and ignores the index, as the table has just one. Each row is
// a locked picture with its level, or a pane with dish, materials and make button.
TableViewCell* BillShopMake::tableCellAtIndex(TableView*, ssize_t) {
    TableViewCell* cell = TableViewCell::create();
    Node* layer = Layer::create();
    if (!cell || !layer) return cell;
    cell->setTag(kCellTag);
    layer->setPosition(0, 0);
    cell->addChild(layer, 1, kCellLayerTag);
    // The cell can be built again, on a tab change for instance. Without clearing, amounts would
    // pile up and BillFoodMakeCall would take them more than once.
    for (auto& needs : m_vNeeds) needs.clear();
    const GlobalData* data = GlobalData::instance();
    const auto recipes = data->getFoodDataVec(m_iTab);
    for (int n = 1; n <= 10 && n <= static_cast<int>(recipes.size()); ++n) {
        const std::vector<int>& r = recipes[static_cast<std::size_t>(n - 1)];
        // A recipe row holds four pairs of material and amount in r[0] to r[7] and the unlock
        // level in r[8], so a shorter row is skipped.
        if (r.size() < 9) continue;
        // The unlock level itself is enough: with r[8] at 9, level 8 sees the locked picture and
        // level 9 the recipe.
        if (m_iTopLevel < r[8]) {
            Sprite* locked = Sprite::createWithFileOrFrame(
                m_iTab == 1 ? formatName64("OrderShop/Order2_Drink_%dunlock.png", n)
                            : formatName64("OrderShop/Order2_Food_%dunlock.png", n));
            if (!locked) continue;
            const float ph = locked->getContentSize().height;
            // Heights count up from the bottom, so recipe 10 sits lowest and recipe 1 on top. The
            // minus one lets neighbouring rows overlap by a pixel. For a picture 97 high, recipe
            // 10 is centred at 48.5 and recipe 1 at 96 * 9 + 48.5 = 912.5.
            locked->setPosition(210, (ph - 1) * static_cast<float>(10 - n) + ph / 2);
            layer->addChild(locked, 1, kPaneTagBase + n);
            if (Label* level =
                    Label::createWithBMFont("OrderShop/Food_UnlockNum.fnt", formatName64("%d", r[8]))) {
                level->setPosition(310, ph / 2);
                locked->addChild(level);
            }
            continue;
        }
        Sprite* pane = Sprite::createWithFileOrFrame("OrderShop/Order2_Pane_General.png");
        if (!pane) continue;
        const Size ps = pane->getContentSize();
        pane->setPosition(210, (ps.height - 1) * static_cast<float>(10 - n) + ps.height / 2);
        layer->addChild(pane, 1, kPaneTagBase + n);
        if (Sprite* dish = Sprite::createWithFileOrFrame(
                m_iTab == 1 ? formatName64("OrderShop/Order2_Drink_%d.png", n)
                            : formatName64("OrderShop/Order2_Food_%d.png", n))) {
            dish->setScale(0.7f);
            dish->setPosition(50, ps.height / 2);
            pane->addChild(dish, 1);
        }
        bool shortOf = false, badMaterial = false;
        // A material of 0 ends the list early, so a recipe may use fewer than four.
        for (int k = 0; k < 4 && r[2 * k] != 0; ++k) {
            const int m = r[2 * k], a = r[2 * k + 1];
            // The pane and the plates drawn so far stay, but the check after the loop skips the
            // make button.
            if (m < 1 || m > 13) {
                badMaterial = true;
                break;
            }
            // Recipes number materials from 1 while the stock is indexed from 0. BillFoodMakeCall
            // shifts the same way when it takes them.
            const int o = data->getMaterialNum(m - 1);
            Sprite* plate = Sprite::createWithFileOrFrame("OrderShop/Order2_Material_Borad.png");
            if (plate) {
                const float mw = plate->getContentSize().width;
                plate->setPosition(130 + (mw + 2) * static_cast<float>(k), ps.height / 2);
                pane->addChild(plate, 1);
                if (Sprite* picture =
                        Sprite::createWithFileOrFrame(formatName64("OrderShop/Order2_Material_%d.png", m))) {
                    picture->setPosition(mw / 2, 38);
                    plate->addChild(picture);
                }
                const float scale = BillMaterialLabelScale(o);
                // The owned number and the needed number choose their fonts separately; the slash
                // goes with the needed one.
                const struct {
                    const char* font;
                    std::string text;
                    float x;
                } labels[] = {{BillOwnedFont(o, a), formatName64("%d", o), 15},
                              {BillNeededFont(o, a), "/", 29},
                              {BillNeededFont(o, a), formatName64("%d", a), 40}};
                for (const auto& l : labels) {
                    if (Label* label = Label::createWithBMFont(l.font, l.text)) {
                        label->setScale(scale);
                        label->setPosition(l.x, 12);
                        plate->addChild(label);
                    }
                }
            }
            m_vNeeds[static_cast<std::size_t>(n - 1)].push_back({m, o, a});
            // One short material is enough to send the whole recipe to the notice.
            shortOf = shortOf || BillMaterialShort(o, a);
        }
        if (badMaterial) {
            log("order shop: recipe %d of kind %d names a material outside 1..13; it cannot be made", n,
                m_iTab);
            continue;
        }
        // Rows run from 1 to 10 on both tabs, so a dessert request such as 27 becomes 7 before it
        // is compared with n.
        if (m_iRequested > 20) m_iRequested -= 20;
        if (m_iRequested == n) {
            if (Sprite* light = Sprite::createWithFileOrFrame("OrderShop/Order2_Panel_Special.png")) {
                light->setPosition(ps.width / 2, ps.height / 2);
                pane->addChild(light);
            }
        }
        ui::Button* make =
            ui::Button::create("OrderShop/Order2_MakeBtn_1.png", "OrderShop/Order2_MakeBtn_2.png",
                               "OrderShop/Order2_MakeBtn_1.png");
        if (!make) continue;
        // The button carries the shop-wide number, so row 3 of the desserts is dish 23.
        // BillFoodMakeCall turns it back into kind and row.
        const int dish = m_iTab == 1 ? n : 20 + n;
        make->setActionTag(dish);
        make->setPosition(Vec2(ps.width - 60, ps.height / 2));
        // shortOf is captured by value, so the press acts on the stock as it was when the cell was
        // built.
        make->addTouchEventListener([this, shortOf, dish](Ref*, ui::Widget::TouchEventType type) {
            if (type != ui::Widget::TouchEventType::ENDED) return;
            if (shortOf)
                BillFoodQuitLevel();
            else
                BillFoodMakeCall(dish);
        });
        // During the tutorial only the first recipe can be made, which is also the button
        // PlainWayOut hands out.
        if (m_iTipFlag == 1 && n > 1) make->setEnabled(false);
        pane->addChild(make, 1, kMakeTag);
    }
    return cell;
}

// Pins the list to its top during the tutorial, so the first recipe stays under the hole in the
// mask. The comparison is strict, so setting the offset to kTopOffset does not trigger another
// correction.
void BillShopMake::scrollViewDidScroll(ScrollView* view) {
    if (m_iTipFlag == 1 && view && view->getContentOffset().y > kTopOffset)
        view->setContentOffset(Vec2(0, kTopOffset), false);
}

void BillShopMake::WindowTypeCall(Ref* sender) {
    if (m_bClosing || !sender) return;
    Click();
    auto* item = static_cast<Node*>(sender);
    // The tag is read before the button is removed, and the button is removed before
    // WindowTabaleShow adds the one for the other tab.
    m_iTab = item->getTag() == 2 ? 2 : 1;
    item->removeFromParentAndCleanup(true);
    WindowTabaleShow(0);
}

// Starts the machine for a dish and closes the menu. It does not check the stock itself; the make
// button's handler has already sent short recipes to BillFoodQuitLevel.
void BillShopMake::BillFoodMakeCall(int dish) {
    BillShopLayer* shop = m_pShop.get();
    Node* board = m_pBoard.get();
    if (m_bClosing || !shop || !board || !BillDishValid(dish)) return;
    const int kind = dish < 21 ? 1 : 2;
    // Dish 23 gives kind 2 and slot 3, whose materials are in m_vNeeds[2]. BillDishValid has
    // limited the slot to 1 to 10, which keeps that index inside the array.
    const int slot = kind == 1 ? dish : dish - 20;
    // A busy machine takes no materials and leaves the menu open, with a short message instead.
    if (shop->MachineBusy(kind)) {
        const Size bs = board->getContentSize();
        Sprite* busy = Sprite::createWithFileOrFrame(kind == 1 ? "OrderShop/Order_DrinkBusyTxt.png"
                                                               : "OrderShop/Order_DessertBusyTxt.png");
        if (!busy) return;
        // An earlier message is dropped first, so repeated presses do not stack texts.
        board->removeChildByTag(kBusyTag);
        busy->setPosition(bs.width / 2, 240);
        busy->setOpacity(100);
        board->addChild(busy, 2, kBusyTag);
        // The fades last 0.3 + 1.4 + 0.3 = 2 seconds, the same as the move, and then the text
        // removes itself.
        busy->runAction(Sequence::create(
            Spawn::create(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(1.4f),
                                           FadeTo::create(0.3f, 150)),
                          MoveTo::create(2.0f, Vec2(bs.width / 2, 370))),
            RemoveSelf::create()));
        return;
    }
    GlobalData* data = GlobalData::instance();
    // The change is signed and the index starts at 0: three of material 4 means index 3 and -3.
    for (const Need& need : m_vNeeds[static_cast<std::size_t>(slot - 1)])
        data->setMaterialChange(need.material - 1, -need.needed);
    shop->MakeFoodStart(kind, slot);
    // The overlay goes but the shop's buttons stay disabled, because the tutorial continues with
    // serving.
    if (m_iTipFlag == 1) shop->TipOverlayTaken(true);
    Close();
}

void BillShopMake::BillFoodQuitLevel() {
    if (m_bClosing) return;
    if (m_iTipFlag == 1) {
        // Short of materials the tutorial cannot go on here; the shop's buttons come back.
        if (BillShopLayer* shop = m_pShop.get()) shop->TipOverlayTaken(false);
        if (Node* menu = m_pButtonMenu.get()) static_cast<Menu*>(menu)->setEnabled(true);
    }
    // One notice at a time: a second press while it is open adds nothing.
    if (getChildByTag(800)) return;
    if (BillQuitLevel* notice = BillQuitLevel::create()) notice->OpenOn(this, 3, 800);
}

void BillShopMake::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    Click();
    Close();
}

// Callers test m_bClosing first; setting it here turns away further presses while the closing
// animation runs. The layer itself leaves only after 0.3 seconds, giving the board and backdrop
// time to fade out.
void BillShopMake::Close() {
    m_bClosing = true;
    if (Node* menu = m_pButtonMenu.get()) static_cast<Menu*>(menu)->setEnabled(false);
    if (Node* board = m_pBoard.get())
        board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                          RemoveSelf::create()));
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 0));
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { LeaveThen(); })));
}
