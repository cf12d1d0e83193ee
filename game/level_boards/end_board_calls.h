#pragma once
// What the screens opened over the end board may ask of it: the ad-removal dialog, the order
// shop, the welcome pack, the VIP card and the season-pass board redraw its coin total after
// they grant coins or goods; the order shop has it recount the servable orders as it closes.
class EndBoardCalls {
public:
    virtual void SetCoinNewNum() = 0;
    virtual void BillShopCheckNum() {}

protected:
    ~EndBoardCalls() = default;
};
