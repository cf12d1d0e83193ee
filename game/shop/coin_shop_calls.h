#pragma once
// What the coin shop may ask of the screen that opened it. The shop keeps the window type it
// found when it was built and calls only what that window type leads to; an opener overrides
// the calls its window type reaches.
class CoinShopCalls {
public:
    // The coin total changed after a purchase (the continue offer, the pre-level board and the
    // pre-level booster shop redraw their coins).
    virtual void SetCoinNewNum() {}
    // The shop that the board opened (window type 1) has closed.
    virtual void GetCoinContinuePlayGame() {}

protected:
    ~CoinShopCalls() = default;
};
