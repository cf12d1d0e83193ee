#pragma once
// The delete-account panel over the entry scene, shown also with nobody signed in. The second
// press of its delete button acts (the first only shows a tip). With an account it asks the
// server to delete it and wipes the device's saved progress only once the server confirmed:
// without an answer, with a malformed one or another code nothing is lost, the id is kept and
// a later press tries again. Without an account the wipe is made at once.
#include "engine/services/http_client.h"
#include "game/online/account_board_panel.h"

class DeleteAccountLayer : public AccountBoardPanel {
public:
    static constexpr int kBoardTag = 222;
    static constexpr int kDeleteTag = 2;
    static constexpr int kCancelTag = 3;

    static DeleteAccountLayer* create();
    bool init() override;

    void SignOutShow(engine::Ref* sender);
    void GetRewardResult(engine::HttpClient* client, const engine::HttpResponse* response);
    int ConfirmFlag() const { return m_iConfirmFlag; }

protected:
    DeleteAccountLayer() = default;

private:
    // The local wipe, then the board shrinks away.
    void WipeAndLeave();

    int m_iConfirmFlag = 0;
    int m_iPlayerId = 0;
};
