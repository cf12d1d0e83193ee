#pragma once
// The season-pass board: how long the 30-day season still runs, the season points against the
// pass levels, and a list of the 31 levels with a free reward and an activated reward each (the
// activated track opens once the pass is bought through the activation pack), plus the bonus
// bank at the end of the activated track. The board moves on to a level newly reached with a
// short animation, claims rewards and gift boxes, and closes by itself at the season's end.
//
// It keeps the window type it finds when it is built: opened from the end board (2) it hands the
// end board its coin refresh when it closes; opened from the map display (0) it keeps the
// display's lives in step and slides the display's columns back when it closes.
#include "engine/base/ref.h"
#include "engine/scene/table_view.h"
#include "game/events/zelt_pass_pack.h"
#include "game/events/zelt_pass_rules.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
class TableViewCell;
namespace ui {
class Button;
}
}  // namespace engine

// What the season-pass board calls on the end board that opened it.
class ZeltPassCalls {
public:
    virtual void SetCoinNewNum() = 0;

protected:
    ~ZeltPassCalls() = default;
};

class ZeltPassLayer : public ModalLayer,
                      public engine::TableViewDataSource,
                      public engine::TableViewDelegate,
                      public ZeltPassPackCalls {
public:
    // On the layer: 1 the board, 3 the rules popup or a box scene's dim (222), 8 the activation
    // pack. On the board: 77 the strip, 1 the menu (1 the rules, 2 the close), 2 the table.
    // On the strip: 77 the progress button, 78 the activate button; 67 the clock.
    // In the list's content: rows 0..32 (0 the bonus bank, 31 - L level L, 32 the header).
    static constexpr int kTag = 800;
    static constexpr int kZ = 3;
    static constexpr int kBoardTag = 1;
    static constexpr int kStripTag = 77;
    static constexpr int kMenuTag = 1;
    static constexpr int kRulesTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kTableTag = 2;
    static constexpr int kProgressTag = 77;
    static constexpr int kActivateTag = 78;
    static constexpr int kClockTag = 67;
    static constexpr int kDaysTag = 55;
    static constexpr int kHoursTag = 56;
    static constexpr int kBarTag = 211;
    static constexpr int kCurTag = 212;
    static constexpr int kNeedTag = 213;
    static constexpr int kLockTag = 214;
    static constexpr int kLightTag = 77;
    static constexpr int kTipTag = 3334;
    static constexpr int kDimTag = 222;
    static constexpr int kBoxTag = 222;
    static constexpr int kHeaderRow = 32;
    static constexpr int kStartRow = 31;
    static constexpr int kBankRow = 0;
    // Inside a row: 21 the free slot, 23 the activated slot, 22 the row bar, 24 the level number,
    // 25 the start row's activation element. Inside a slot: 21 the claim button, 22 the claimed
    // mark, 33 the lock icon.
    static constexpr int kFreeSlotTag = 21;
    static constexpr int kActivatedSlotTag = 23;
    static constexpr int kRowBarTag = 22;
    static constexpr int kNumberTag = 24;
    static constexpr int kActivationTag = 25;
    static constexpr int kClaimTag = 21;
    static constexpr int kClaimedTag = 22;
    static constexpr int kLockIconTag = 33;
    static constexpr int kBankButtonTag = 1;
    static constexpr int kBankBoardTag = 1;
    // The list is one cell this tall.
    static constexpr int kCellHeight = 5000;

    // Opened by the end board (window type 2) or by the map display (window type 0).
    static ZeltPassLayer* create(OpenerLink<ZeltPassCalls> opener = {});
    static ZeltPassLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    // The season countdown, every second; it closes the board once the season is over.
    void CheckOfferTime(float dt);
    void CheckTimeGo(int hours, int minutes, int seconds);
    // The move to a level newly reached, 0.7 s after opening, and its end a second later.
    void ScrolltoNextTag(float dt);
    void ScrolltoNextTag2(float dt);
    // The rules popup (the rules button and the progress button).
    void TipButtonCall(engine::Ref* sender);
    void ZeltPassProgressCall(engine::Ref* sender, int touchType);
    // Every activate button: the activation pack over the board.
    void ZeltPassButtonCall(engine::Ref* sender, int touchType);
    // The pack sold the pass (it was opened with window type 2): the list is built again with
    // the activated track open.
    void ZeltPassBuyScuccessBack() override;
    // The close button (and the countdown at the season's end). It is also the pack's call for a
    // coin shop that opened it; the board opens the pack with its own window type, so the pack
    // never makes that call here.
    void GuanbiCallback(engine::Ref* sender) override;

    // A touch on a reward slot, a claim button or the bonus bank.
    void LockButtonCall(engine::Ref* sender, int touchType);
    // The claim of a level's reward on a track: a plain reward at once, a box through its scene.
    void ShowButtonReward(int rowTag, int track, int kind, int count);
    // The claim button of an opened box.
    void ClaimRewardButtonCall(engine::Ref* sender, int touchType);
    // Fills one row of the list.
    void ShowBoardContent(engine::Sprite* row, int rowTag);
    void NumberLaBelButtonCall(engine::Ref* sender, int touchType);

    engine::Node* PlainWayOut() override;

    // TableViewDataSource / TableViewDelegate
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // What the board shows, for the host and the tests.
    int ShownLevel() const { return m_iShown; }
    int Points() const { return m_iPoints; }
    bool IsActivated() const { return m_iActivated == 1; }
    int BuiltWindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    bool IsClosing() const { return m_bClosing; }
    engine::Node* Content() const { return m_pContent.get(); }
    engine::Node* Row(int rowTag) const;
    engine::TableView* Table() const { return m_pTable.get(); }
    engine::Node* OpenTip() const { return m_pTip.get(); }
    engine::Node* ProgressButton() const;
    // The label texts on the progress button: current points, the step, the next level.
    std::string CurText() const;
    std::string NeedText() const;
    std::string LockText() const;

    ~ZeltPassLayer() override;

protected:
    ZeltPassLayer() = default;

private:
    void BuildStrip(engine::Sprite* board);
    void BuildCountdown(engine::Node* strip);
    void BuildTable();
    void ShowBar(const zelt_pass::Bar& bar);
    void ScrollToShown(bool animated, float seconds);
    void RemoveTip();
    void OpenTipAt(const std::string& board, const char* text, engine::Vec2 anchor, engine::Vec2 at);
    // A claim button on a slot; `pop` grows it in, as for a level the board has just reached.
    void AddClaimButton(engine::Node* slot, int level, int track, bool pop);
    void AddLevelRow(engine::Sprite* row, int rowTag);
    void AddStartRow(engine::Sprite* row);
    void AddHeaderRow(engine::Sprite* row);
    void AddBankRow(engine::Sprite* row);
    void OpenBoxScene(int rowTag, int track, int kind, int count);
    void GrantBundle(int bundle);
    // Over the map the display shows what a claim granted: unlimited lives when a new window was
    // set, the coins.
    void UpdateDisplay(bool lives, bool coins);
    zelt_pass::SlotState StateNow() const;

    // Visible size, the season's start, the vertical fit and the table's geometry.
    float m_fWidth = 0, m_fHeight = 0;
    int m_iSeasonStart = 0;
    int m_iFitY = 0;
    int m_iTableWidth = 0, m_iTableHeight = 0, m_iTableY = 0;
    int m_iWindowType = 0;
    int m_iActivated = 0, m_iPoints = 0, m_iShown = 0;
    bool m_bColonsShown = false;
    bool m_bClosing = false;
    bool m_bReachDone = false;
    // A box scene is up: its claim is the only button that answers.
    bool m_bBoxOpen = false;

    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::TableView> m_pTable;
    engine::WeakRef<engine::Node> m_pContent;
    engine::WeakRef<engine::Node> m_pTip;
    engine::WeakRef<engine::Node> m_pRules;
    engine::WeakRef<engine::Label> m_pCountdown[5];

    OpenerLink<ZeltPassCalls> m_Opener;
    OpenerLink<MapDisplayCalls> m_Display;
};

// Opens the board on `parent` (z 3, tag 800). The caller has set the window type.
bool OpenZeltPassBoard(engine::Node* parent, ZeltPassLayer* board);
