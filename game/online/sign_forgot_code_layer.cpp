/*
 * Sends one account name to the server and reports the outcome as a tip. init lays out a single
 * field and a button; a press runs ForgotCodeShow, which sends the request, and the answer comes
 * back to GetRewardResult, which on code 0 also asks for the close.
 */
#include "game/online/sign_forgot_code_layer.h"

#include "game/shell/music_play_manager.h"

using namespace engine;

SignForgotCodeLayer* SignForgotCodeLayer::create() {
    return CreateModal(new (std::nothrow) SignForgotCodeLayer(), [](SignForgotCodeLayer&) {});
}

bool SignForgotCodeLayer::init() {
    AccountPanelFrame frame;
    frame.board = "SignLayer/Signin_Forget.png";
    frame.tipHoldTime = 2.5f;
    frame.closeDelay = 1.0f;
    if (!InitFrame(frame, {{208, kAccountTag, false}})) return false;
    AddButton("SignLayer/Signin_Register_Btn0.png", "SignLayer/Signin_Register_Btn1.png",
              Vec2(Board()->getContentSize().width * 0.5f, 110), kSubmitTag,
              &SignForgotCodeLayer::ForgotCodeShow);
    return true;
}

void SignForgotCodeLayer::ForgotCodeShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!RequireInputs(1)) return;
    AccountRequest request("retrievePassword");
    request.Add("account", InputText(0)).Add("language", std::string("0"));
    SendRequest(request, &SignForgotCodeLayer::GetRewardResult);
}

void SignForgotCodeLayer::GetRewardResult(HttpClient*, const HttpResponse* response) {
    const std::optional<int> ec = ReadReply(response);
    // Without a code there is nothing to act on, so the panel is left as it is.
    if (!ec) return;
    if (*ec == 0) {
        TipShowOnBoard("SignLayer/Signin_Txt_8.png");
        CloseCallBack(nullptr);
        return;
    }
    // Code -2 has its own picture; another refusal, say -1, gets Signin_Txt_4. CloseCallBack is
    // not called here, so the player can try again.
    TipShowOnBoard(*ec == -2 ? "SignLayer/Signin_Txt_1.png" : "SignLayer/Signin_Txt_4.png");
}
