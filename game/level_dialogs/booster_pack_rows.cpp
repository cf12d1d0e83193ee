/*
 * Builds the parts that a booster shop puts on its board picture. AddBoosterShopMenu calls
 * AddBoosterPackRows for the strips, pictures and buy buttons, adds the close button and gathers
 * the buttons in one menu. The buy buttons share one callback and differ by their tag, which is
 * the pack number. AddShopCoinBox works apart from these and hands its label back for later
 * updates.
 */
#include "game/level_dialogs/booster_pack_rows.h"

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

// The strips of the three packs, below the board's centre.
constexpr float kRowDrop[3] = {40, 130, 220};
// The pack pictures sit a little above their strip's centre.
constexpr float kPackLift[3] = {7, 5, 5};

}  // namespace

std::vector<MenuItem*> AddBoosterPackRows(Sprite* board, int item, float pictureX, float buttonDrop,
                                          const std::function<void(Ref*)>& onBuy) {
    std::vector<MenuItem*> buttons;
    if (!board) return buttons;
    const Size bs = board->getContentSize();
    for (int pack = 1; pack <= 3; ++pack) {
        // On a board 600 high the three strips are centred at y 260, 170 and 80.
        const float stripY = bs.height / 2 - kRowDrop[pack - 1];
        if (Sprite* strip = Sprite::createWithFileOrFrame("Booster_StoreBoard_Color.png")) {
            strip->setPosition(bs.width / 2, stripY);
            board->addChild(strip, 1);
        }
        if (Sprite* picture =
                Sprite::createWithFileOrFrame(formatName64("BoosterItem%d_%d.png", item, pack))) {
            picture->setPosition(pictureX, stripY + kPackLift[pack - 1]);
            board->addChild(picture, 1);
        }
        MenuItemImage* buy =
            MenuItemImage::create(formatName64("BoosterButton%d_%d_1.png", item, pack),
                                  formatName64("BoosterButton%d_%d_2.png", item, pack), onBuy);
        // A missing strip or picture is skipped, but a missing button gives up all rows. Strips
        // and pictures added so far stay on the board, so the caller has to drop the board as a
        // whole.
        if (!buy) return {};
        buy->setTag(pack);
        buy->setPosition(bs.width / 2 + 100, stripY - buttonDrop);
        buttons.push_back(buy);
    }
    return buttons;
}

bool AddBoosterShopMenu(Sprite* board, int item, float pictureX, float buttonDrop,
                        const std::function<void(Ref*)>& onBuy, const std::function<void(Ref*)>& onClose) {
    std::vector<MenuItem*> items = AddBoosterPackRows(board, item, pictureX, buttonDrop, onBuy);
    // Also catches a null board, for which the rows come back empty; the board is used without a
    // check below.
    if (items.empty()) return false;
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png", onClose);
    if (!close) return false;
    const Size bs = board->getContentSize();
    close->setTag(kBoosterShopCloseTag);
    close->setPosition(bs.width - 10, bs.height - 50);
    items.push_back(close);
    Menu* menu = Menu::createWithArray(items);
    if (!menu) return false;
    // With the menu at the board's origin, the button positions count from the board's lower left
    // corner.
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kBoosterShopMenuTag);
    return true;
}

void AddShopCoinBox(Node* shop, Node* box, float x, float top, float landY, int coins,
                    WeakRef<Label>& label) {
    if (!shop || !box) return;
    box->setPosition(x, top);
    shop->addChild(box, 0);
    const Size size = box->getContentSize();
    if (Label* text = Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", coins))) {
        // Kept so that the shop can rewrite the number later; when the label cannot be made, the
        // caller's reference stays as it was.
        label = text;
        text->setPosition(size.width / 2 + 20, size.height / 2);
        text->setScale(0.9f);
        box->addChild(text, 0);
    }
    // The box overshoots to 20 below landY and springs back up, coming to rest 0.51 s after the
    // call.
    box->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.18f, Vec2(x, landY - 20)),
                                    MoveTo::create(0.08f, Vec2(x, landY))));
}
