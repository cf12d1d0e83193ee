/*
 * Sells packs of one booster over the board that opened the shop. init picks the item from the
 * stored buy type, copies the coin total and builds the coin box, the pictures and the buttons. A
 * buy press either opens the coin shop, which reports back through SetCoinNewNum, or takes the
 * coins and sends the board picture upwards; the end of that motion hands the boosters to the
 * opener. m_bLeaving is shared by buying and closing, so whichever starts first shuts out the
 * other.
 */
#include "game/level_boards/special_tool_buy.h"

#include <vector>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level_dialogs/booster_pack_rows.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

// Coins by item (rows 4..6) and pack (columns 1..3); pack k holds 3 × k boosters.
constexpr int kPackPrices[3][3] = {
    {900, 1500, 2000},   // ToolArrow
    {800, 1300, 1800},   // ToolRainbowBall
    {1800, 3000, 4000},  // ToolDoubleBees
};
constexpr int kBoostersPerPack = 3;
// The item shown is the buy type (the booster index + 1) moved up to its ToolType.
constexpr int kItemOfBuyType = 3;
// The buy buttons sit a little below their strip's centre.
constexpr float kButtonDrop = 5;
// The board stands a little above the screen's centre; the coin box waits above the visible
// top, and the board leaves upwards out of sight.
constexpr float kBoardLift = 40;
constexpr float kCoinBoxAbove = 50;
constexpr float kBoardAbove = 400;

}  // namespace

SpecialToolBuy* SpecialToolBuy::create(OpenerLink<SpecialToolBuyCalls> board) {
    return CreateFor(new (std::nothrow) SpecialToolBuy(), std::move(board));
}

// Rows start at ToolArrow and columns at pack 1: item 6 with pack 2 reads row 2, column 1, which
// is 3000 coins. The item is checked first, so the table is not read outside its rows.
int SpecialToolBuy::PackPrice(int item, int pack) {
    if (item < ToolArrow || item > ToolDoubleBees) return 0;
    const int column = pack == 2 || pack == 3 ? pack - 1 : 0;
    return kPackPrices[item - ToolArrow][column];
}

bool SpecialToolBuy::init() {
    GlobalData* data = GlobalData::instance();
    m_iItem = data->getBuyType() + kItemOfBuyType;
    // Buy types 1 to 3 give items 4 to 6. Any other value stops here, before a picture name or a
    // price is formed from it.
    if (m_iItem < ToolArrow || m_iItem > ToolDoubleBees) {
        log("pre-level booster shop: no pre-level booster for buy type %d", data->getBuyType());
        return false;
    }
    // No backdrop: the pre-level board stays in sight around the shop.
    if (!InitModal(ModalStyle{})) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    // A copy for the label and the price check; ToolBuyCallBack lowers it and SetCoinNewNum reads
    // it afresh, so it has to follow each change of the stored total.
    m_iCoins = data->getTotalCoin();
    const float w = m_VisibleSize.width;
    const float h = m_VisibleSize.height;

    Sprite* board = Sprite::createWithFileOrFrame("Booster_StoreBoard.png");
    if (!board) return false;
    m_pBoard = board;
    board->setPosition(w / 2, h / 2 + kBoardLift);
    addChild(board, 0, SpecialToolBuyBoardTag);
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.11f, 1.0f)));
    const Size bs = board->getContentSize();

    if (Sprite* box = Sprite::createWithFileOrFrame("Select_TotalCoins.png")) {
        m_pCoinBox = box;
        // The landing height is 40 above the board's top edge plus a third of the fit value, cut
        // to whole numbers. With h 960, a board 600 high and m_iFitY 50 it is 480 + 40 + 300 + 40
        // + 16 = 876.
        const float landY =
            static_cast<float>(static_cast<int>(h / 2 + kBoardLift + bs.height / 2 + 40 + m_iFitY / 3));
        AddShopCoinBox(this, box, CoinBoxX(), h + kCoinBoxAbove, landY, m_iCoins, m_pCoinLabel);
    }

    if (Sprite* picture = Sprite::createWithFileOrFrame(formatName64("BoosterItem%d_Pic.png", m_iItem))) {
        picture->setPosition(bs.width / 2, bs.height / 2 + 125);
        board->addChild(picture, 1);
        if (Sprite* light = Sprite::createWithFileOrFrame("Booster_BgLight.png")) {
            const Size ps = picture->getContentSize();
            light->setPosition(ps.width / 2, ps.height / 2);
            picture->addChild(light, -2);
            light->runAction(RepeatForever::create(RotateBy::create(5.0f, 300)));
        }
    }
    if (Sprite* desc = Sprite::createWithFileOrFrame(formatName64("BoosterItem%d_Desc.png", m_iItem))) {
        desc->setPosition(bs.width / 2, bs.height / 2 + 15);
        board->addChild(desc, 1);
    }

    return AddBoosterShopMenu(board, m_iItem, 115, kButtonDrop, [this](Ref* sender) { ToolBuyCallBack(sender); },
                              [this](Ref* sender) { NextSceneCallBack(sender); });
}

// The halving is done in whole numbers before the cast: 45 gives 22 + 100 = 122. Both the drop and
// the exit use this x, so the box moves straight up and down.
float SpecialToolBuy::CoinBoxX() const {
    return static_cast<float>(m_iFitX / 2 + 100);
}

void SpecialToolBuy::ShowCoins() {
    if (Label* coins = m_pCoinLabel.get()) coins->setString(formatName64("%d", m_iCoins));
}

// Compares the price with the coin copy, then charges. The test is strict, so exact money is
// enough: 2000 coins buy pack 3 of item 4 and leave 0. The coins go at once, while the boosters
// follow in BuyOverRemoveItself when the board has moved out, 0.3 s later.
void SpecialToolBuy::ToolBuyCallBack(Ref* sender) {
    // One press pays for one pack: a press while the shop leaves charges and grants nothing.
    if (m_bLeaving) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    const int pack = sender ? static_cast<Node*>(sender)->getTag() : 0;
    m_iChosenPack = pack;
    const int price = PackPrice(m_iItem, pack);
    if (m_iCoins < price) {
        // The coin shop comes over this shop, which stays as the player left it.
        GlobalData::instance()->setWindowType(WindowTypeBeginToolBuy);
        if (ShopLayerTable* shop = ShopLayerTable::create(this)) shop->OpenOn(this, 2, ShopLayerTableTag);
        return;
    }
    // Set only once the price is covered: a refused press must leave the shop usable after the
    // coin shop closes.
    m_bLeaving = true;
    m_iCoins -= price;
    ShowCoins();
    // Takes the change, not the new total, hence the minus sign.
    GlobalData::instance()->setTotalCoin(-price);
    Sprite* board = m_pBoard.get();
    if (!board) {
        BuyOverRemoveItself(nullptr);
        return;
    }
    board->stopAllActions();
    board->runAction(Sequence::create(
        MoveTo::create(0.3f, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height + kBoardAbove)),
        CallFuncN::create([this](Node* node) { BuyOverRemoveItself(node); })));
}

void SpecialToolBuy::BuyOverRemoveItself(Node*) {
    // Keeps the shop alive to the end of this function, whatever the calls to the opener and
    // LeaveThen release.
    RefPtr<SpecialToolBuy> keep(this);
    GlobalData* data = GlobalData::instance();
    // The quest counts purchases, not boosters: a pack of 9 adds 1.
    data->setDailyLevelQuest(MissionQuestBuyBooster, data->getDailyLevelQuest(MissionQuestBuyBooster) + 1);
    if (m_iChosenPack >= 1 && m_iChosenPack <= 3) {
        if (SpecialToolBuyCalls* board = Opener())
            board->SpecialToolShowNum(kBoostersPerPack * m_iChosenPack);
    }
    LeaveThen();
}

void SpecialToolBuy::NextSceneCallBack(Ref*) {
    if (m_bLeaving) return;
    m_bLeaving = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (Node* box = m_pCoinBox.get()) {
        // The box may still be dropping in; two moves at once would fight over its position.
        box->stopAllActions();
        box->runAction(MoveTo::create(0.2f, Vec2(CoinBoxX(), m_VisibleSize.height + kCoinBoxAbove)));
    }
    Sprite* board = m_pBoard.get();
    if (!board) {
        RemoveItself(nullptr);
        return;
    }
    // Ends the opening pop if it still runs, as it would set the same scale as the closing motion.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.6f),
                                      CallFuncN::create([this](Node* node) { RemoveItself(node); })));
}

void SpecialToolBuy::RemoveItself(Node*) {
    LeaveThen();
}

// The label is brought up to date in any case, but the opener is told only while the shop is still
// on a parent.
void SpecialToolBuy::SetCoinNewNum() {
    m_iCoins = GlobalData::instance()->getTotalCoin();
    ShowCoins();
    if (!getParent()) return;
    if (SpecialToolBuyCalls* board = Opener()) board->SpecialToolShowNum(0);
}
