#pragma once
// What the lives dialog may ask of the screen that opened it.
class LifeBuyCalls {
public:
    // The dialog closed with no lives bought and the welcome pack due (window type 2).
    virtual void ShowSuperBuyLayer() {}

protected:
    ~LifeBuyCalls() = default;
};
