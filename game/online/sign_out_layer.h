#pragma once
// The sign-out panel over the entry scene: shows the stored player id and forgets it on the
// second press of its button (the first only shows a tip). Nothing is sent to the server and
// no other saved value changes.
#include "game/online/account_board_panel.h"

class SignOutLayer : public AccountBoardPanel {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kSignOutTag = 2;
    static constexpr int kPlayerIdTag = 5;  // the label on the board

    static SignOutLayer* create();
    bool init() override;

    void SignOutShow(engine::Ref* sender);
    int ConfirmFlag() const { return m_iConfirmFlag; }

protected:
    SignOutLayer() = default;

private:
    int m_iConfirmFlag = 0;
};
