#pragma once
// The sign-in panel over the entry scene: account and password, and the way to the register,
// forgotten-password and change-password panels, which open over it. A sign-in is taken only
// with a player id of 1 or more; the panel then fetches the account's progress, closes and has
// the entry scene open the sign-out panel in its place.
#include "game/online/account_calls.h"
#include "game/online/account_panel.h"

class SignInLayer : public AccountPanel {
public:
    // Tags of the fields, and of the buttons in the board's menu.
    static constexpr int kAccountTag = 198;
    static constexpr int kPasswordTag = 199;
    static constexpr int kInfoTag = 2;
    static constexpr int kRegisterTag = 3;
    static constexpr int kSignInTag = 4;
    static constexpr int kForgotTag = 5;
    static constexpr int kChangeTag = 6;
    // The tag and z of the panels opened over this one.
    static constexpr int kSubPanelTag = 800;
    static constexpr int kSubPanelZ = 3;

    static SignInLayer* create(OpenerLink<EntryAccountCalls> entry = {});
    bool init() override;

    void TipItemShow(engine::Ref* sender);
    void RegisterCodeShow(engine::Ref* sender);
    void SignInCodeShow(engine::Ref* sender);
    void ForgotCodeShow(engine::Ref* sender);
    void ChangeCodeShow(engine::Ref* sender);
    void GetRewardResult(engine::HttpClient* client, const engine::HttpResponse* response);

    int SignResult() const { return m_iSignResult; }

protected:
    SignInLayer() = default;
    void OnBoardRemoved() override;

private:
    void OpenSubPanel(AccountPanel* panel);

    OpenerLink<EntryAccountCalls> m_Entry;
    int m_iSignResult = 0;
};
