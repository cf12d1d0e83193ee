#pragma once
// The register panel, over the sign-in panel: a new account from an account name and a
// password typed twice. A registration is taken only with a player id of 1 or more; the local
// progress then becomes the account's first cloud copy. The sign-in panel beneath is not told.
#include "game/online/account_panel.h"

class SignRegisterLayer : public AccountPanel {
public:
    static constexpr int kAccountTag = 195;
    static constexpr int kPasswordTag = 196;
    static constexpr int kRepeatTag = 197;
    static constexpr int kRegisterTag = 2;

    static SignRegisterLayer* create();
    bool init() override;

    void RegisterCodeShow(engine::Ref* sender);
    void GetRewardResult(engine::HttpClient* client, const engine::HttpResponse* response);

protected:
    SignRegisterLayer() = default;
};
