#pragma once
// What the dialogs of a level may ask of the board that opened them. A dialog is handed this
// interface when it is opened and calls nothing else of the board, so the dialogs never need
// the board's own header.
class BoardDialogCalls {
public:
    // The pre-level board's Play: the target panel comes up.
    virtual void ShowTargetLayer(float dt) = 0;
    // The target panel: build the pieces, the panel is leaving, play starts.
    virtual void InitFruitPostion() = 0;
    virtual void TargetShowOut() = 0;
    virtual void StartPlayGame() = 0;
    // Pause and quit: go on playing, or open the quit confirmation.
    virtual void ContinuePlayGame() = 0;
    virtual void PlayPauseShowQuit() = 0;
    // Out of moves: continue with extra moves, or give the level up.
    virtual void ContinueGameStart(int moves) = 0;
    virtual void LevelFailShow(float dt) = 0;
    // The continue offer slid away (1: the pieces show through the dark overlay) or back (2).
    virtual void RelifeLayerCallBack(int type) = 0;
    // The booster counts changed (bought or granted): redraw them.
    virtual void ToolFreshNumCall() = 0;
    // The booster shop: a pack of `count` boosters of the buy type was paid for, or the coins
    // fell short and the coin shop is wanted. Closing the shop hands back ContinuePlayGame.
    virtual void BuyOverContinuePlayGame(int count) = 0;
    virtual void NoCoinContinuePlayGame() = 0;

protected:
    ~BoardDialogCalls() = default;
};
