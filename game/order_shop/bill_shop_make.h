#pragma once
// The making menu: the ten recipes of drinks or desserts, each with its unlock level or its
// materials (owned against needed) and a make button. Make takes the materials and starts the
// machine of that kind on the shop; short of a material it opens the missing-material notice.
// The shop tells it, through the buy type, which tab to show and which dish to point at.
#include <array>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/table_view.h"
#include "game/shell/modal_layer.h"

class BillShopLayer;

class BillShopMake : public ModalLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kListTag = 2;
    static constexpr int kMenuTag = 3;
    static constexpr int kCloseTag = 10;
    static constexpr int kContainerTag = 1;
    static constexpr int kCellTag = 1;
    static constexpr int kCellLayerTag = 21;
    static constexpr int kPaneTagBase = 100;  // pane of slot n: 100 + n
    static constexpr int kMakeTag = 1;
    static constexpr int kBusyTag = 556;

    static BillShopMake* create(BillShopLayer* shop);
    bool init() override;

    int Tab() const { return m_iTab; }
    int RequestedDish() const { return m_iRequested; }
    engine::TableView* List() const { return m_pList.get(); }
    engine::Node* PlainWayOut() override;

    void WindowTabaleShow(int ignored);
    void WindowTypeCall(engine::Ref* sender);
    void BillFoodMakeCall(int dish);
    void BillFoodQuitLevel();
    void GuanbiCallback(engine::Ref* sender);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override { return 1; }
    void scrollViewDidScroll(engine::ScrollView* view) override;

protected:
    BillShopMake() = default;

private:
    struct Need {
        int material, owned, needed;
    };
    void Close();
    void AddTabButton();

    engine::WeakRef<BillShopLayer> m_pShop;
    engine::Size m_VisibleSize;
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::TableView> m_pList;
    engine::WeakRef<engine::Node> m_pButtonMenu;
    engine::WeakRef<engine::Node> m_pCloseItem;
    int m_iTab = 1;
    int m_iRequested = 0;
    int m_iTopLevel = 0;
    int m_iTipFlag = 0;
    bool m_bClosing = false;
    std::array<std::vector<Need>, 10> m_vNeeds;
};
