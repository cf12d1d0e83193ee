#pragma once
// The scrolling level map: a strip of 480 x 800 pages, level 1 at the bottom, in cycles of 15
// pages. Each page carries the level buttons of the layout file, its decorative armatures, the
// guide over the newest level, locks above it and clouds far above it. A button of an unlocked
// level starts that level through the loading scene.
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/table_view.h"
#include "engine/scene/ui_widget.h"
#include "game/shell/screen_create.h"

namespace engine {
class Scene;
}
class ChooseLevelUpShow;

// The display of the map scene built last; null while none is on screen.
extern ChooseLevelUpShow* m_pGroupNumShow;

class LevelChooseLayer : public engine::Layer,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    // A scene with the map at z -1, tag 88 and its display at z 0, tag 89.
    static engine::Scene* createScene();
    GAME_CREATE_FUNC(LevelChooseLayer)
    ~LevelChooseLayer() override;

    bool init() override;
    void onExit() override;

    // The touch handler of every unlocked level button; the sender's action tag is the level index.
    void chooseCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Back to the title scene.
    void ExitToMainScreen(engine::Ref* sender);
    // Fill page `page` (its level buttons, locks, clouds, guide) and its armatures.
    void ShowButtonEachScreen(int page, engine::Node* pageLayer);
    void ShowAniEachScreen(int pageInCycle, engine::Node* pageLayer, int firstArmature);

    static void TransferStringToIntArr(const std::string& text, std::vector<int>& out);
    static void SeperateStringArr(const std::string& text, std::vector<std::string>& out, char separator);

    // Table view.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    // Read by tests and the host.
    engine::TableView* GetTable() const { return m_pTable; }
    int LevelsShown() const { return m_iShown; }
    int PageCount() const { return m_iPages; }
    int LowestOffset() const { return m_iLowest; }
    int CycleSize() const { return m_iCycle; }
    bool IsBusy() const { return m_iBusy != 0; }
    // The page that holds level index `index`.
    int PageOfLevel(int index) const;

protected:
    LevelChooseLayer() = default;

private:
    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitX = 0;
    float m_fScale = 1;
    int m_iLevelCount = 0;
    std::vector<std::string> m_MapList;
    std::vector<int> m_PageButtons, m_Positions, m_PageArmatures;
    int m_iCycle = 0;
    int m_iNewest = 1;
    int m_iCurrent = 0;
    int m_iShown = 0;
    int m_iPages = 0;
    int m_iLowest = 0;
    int m_iLastOffset = 0;
    int m_iBusy = 0;
    engine::TableView* m_pTable = nullptr;
};
