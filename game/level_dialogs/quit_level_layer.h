#pragma once
// The quit confirmation over the board: Yes gives the level up into its retry form, No and close
// go back to play. On the newest level the first Yes warns instead what giving up costs (the
// level's strawberries on the target box, or the loss board with the win streak's reward or the
// order-shop materials), and the Yes after it gives up.
#include <string>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/board/board_dialog_calls.h"
#include "game/level_dialogs/loss_warning.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class QuitLevelLayer : public ModalDialog<BoardDialogCalls> {
public:
    // Tags of the boards (children of the dialog) and of the buttons in each board's menu.
    static constexpr int kQuitBoardTag = 88;
    static constexpr int kLossBoardTag = 89;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kYesTag = 2;
    static constexpr int kNoTag = 3;
    // On the quit board: the target box; in the box: its title (or the strawberry tip) and the
    // strawberry that says the strawberry warning was shown.
    static constexpr int kTargetBoxTag = ::kTargetBoxTag;
    static constexpr int kTitleTag = 66;
    static constexpr int kStrawberryTag = 77;

    static QuitLevelLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Yes, on the quit board and on the loss board.
    void NextSceneCallBack(engine::Ref* sender);
    // No and close of the quit board, and of the loss board.
    void ReturnToolCallBack(engine::Ref* sender);
    void CloseToolCallBack(engine::Ref* sender);

    void QuietGirlActionCall(float dt);
    void ShowGroup2Flower(float dt);
    void DailyQuestArmatureCall(engine::Armature* armature, engine::MovementEventType type,
                                const std::string& name);
    // The end of a board's shrink: back to play. The end of a board's slide up: the level is given up.
    void RemoveItself(engine::Node* node);
    void ContinueRemoveItself(engine::Node* node);

    // The target box and its strawberry warning, and the loss board's content.
    void StartShowTarget(float dt);
    void ShowDailyBg(float dt);
    void ShowDailyQuest(float dt);
    void AmartureCallback(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name);
    void SimpleRemoveItself(engine::Node* node);

    engine::Sprite* QuitBoard() const { return m_pQuitBoard.get(); }
    engine::Sprite* LossBoard() const { return m_pLossBoard.get(); }
    engine::Sprite* DimSprite() const { return m_pDimSprite.get(); }
    int LossForm() const { return m_iLossForm; }

protected:
    QuitLevelLayer() = default;

private:
    std::string BoardPicture(const char* plain, const char* byHardLevel) const;
    void BuildLossBoard();
    void ShowStrawberryWarning(engine::Node* box);
    // The board shrinks away, then play resumes.
    void ShrinkAndResume(engine::Node* board);

    engine::Size m_visibleSize;
    engine::WeakRef<engine::Sprite> m_pDimSprite;
    engine::WeakRef<engine::Sprite> m_pQuitBoard;
    engine::WeakRef<engine::Sprite> m_pLossBoard;
    int m_iMode = 0;
    int m_iLifeMax = 0;
    int m_iLifeNum = 0;
    int m_iHardLevel = 0;
    int m_iNewestLevel = 0;
    int m_iLossForm = LossFormNone;
    int m_iContinueWin = 0;
    int m_iEventCycle = 0;
    int m_iStrawberryNum = 0;
    // Set once the player has given up or gone back: later presses while a board moves away do
    // nothing, so the level is given up or resumed once.
    bool m_bLeaving = false;
};
