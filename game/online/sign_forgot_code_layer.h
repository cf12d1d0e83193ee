#pragma once
// The forgotten-password panel, over the sign-in panel: asks the account server to retrieve
// the password of an account. It reads and writes no saved value.
#include "game/online/account_panel.h"

class SignForgotCodeLayer : public AccountPanel {
public:
    static constexpr int kAccountTag = 195;
    static constexpr int kSubmitTag = 2;

    static SignForgotCodeLayer* create();
    bool init() override;

    void ForgotCodeShow(engine::Ref* sender);
    void GetRewardResult(engine::HttpClient* client, const engine::HttpResponse* response);

protected:
    SignForgotCodeLayer() = default;
};
