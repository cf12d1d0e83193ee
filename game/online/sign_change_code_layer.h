#pragma once
// The change-password panel, over the sign-in panel: account, current password and the new
// one typed twice. It reads and writes no saved value; a change does not sign the player in.
#include "game/online/account_panel.h"

class SignChangeCodeLayer : public AccountPanel {
public:
    static constexpr int kAccountTag = 195;
    static constexpr int kPasswordTag = 196;
    static constexpr int kNewPasswordTag = 197;
    static constexpr int kRepeatTag = 198;
    static constexpr int kSubmitTag = 2;

    static SignChangeCodeLayer* create();
    bool init() override;

    void ChangeCodeShow(engine::Ref* sender);
    void GetRewardResult(engine::HttpClient* client, const engine::HttpResponse* response);

protected:
    SignChangeCodeLayer() = default;
};
