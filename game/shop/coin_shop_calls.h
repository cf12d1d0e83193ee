#pragma once
// What the coin shop may ask of the screen that opened it. The shop keeps the window type it
// found when it was built and calls only what that window type leads to; an opener overrides
// the calls its window type reaches.
class CoinShopCalls {
public:
    // The coin total changed (every opener that shows coins redraws them).
    virtual void SetCoinNewNum() {}
    // The shop that the board opened (window type 1) has closed.
    virtual void GetCoinContinuePlayGame() {}
    // The shop that the map display opened (window type 0) has closed: the side columns come back.
    virtual void ButtonShowMove() {}
    // Unlimited lives were granted in the shop that the map display opened (window type 0).
    virtual void UpdateLifeNum(int lives) {}

protected:
    ~CoinShopCalls() = default;
};
