#pragma once
// What the pre-level booster shop may ask of the board that opened it.
class SpecialToolBuyCalls {
public:
    // `delta` boosters were bought for the booster last tapped (3, 6 or 9); 0 after coins came
    // in through the coin shop, when every booster button is redrawn and nothing is added.
    virtual void SpecialToolShowNum(int delta) = 0;

protected:
    ~SpecialToolBuyCalls() = default;
};
