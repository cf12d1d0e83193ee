#include "game/online/sign_change_code_layer.h"

#include "game/shell/music_play_manager.h"

using namespace engine;

SignChangeCodeLayer* SignChangeCodeLayer::create() {
    return CreateModal(new (std::nothrow) SignChangeCodeLayer(), [](SignChangeCodeLayer&) {});
}

bool SignChangeCodeLayer::init() {
    AccountPanelFrame frame;
    frame.board = "SignLayer/Signin_Change.png";
    frame.tipStartScale = 0.8f;
    frame.tipGrowTime = 0.1f;
    frame.tipHoldTime = 2.5f;
    frame.closeDelay = 1.0f;
    if (!InitFrame(frame, {{277, kAccountTag, false},
                           {233, kPasswordTag, true},
                           {185, kNewPasswordTag, true},
                           {141, kRepeatTag, true}}))
        return false;
    AddButton("SignLayer/Signin_Change_Btn0.png", "SignLayer/Signin_Change_Btn1.png",
              Vec2(Board()->getContentSize().width * 0.5f, 70), kSubmitTag,
              &SignChangeCodeLayer::ChangeCodeShow);
    return true;
}

void SignChangeCodeLayer::ChangeCodeShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!RequireInputs(4)) return;
    if (InputText(2) != InputText(3)) {
        TipShowOnBoard("SignLayer/Signin_Txt_5.png");
        return;
    }
    AccountRequest request("resetPassword");
    request.Add("account", InputText(0)).Add("password", InputText(1)).Add("newPassword", InputText(2));
    SendRequest(request, &SignChangeCodeLayer::GetRewardResult);
}

void SignChangeCodeLayer::GetRewardResult(HttpClient*, const HttpResponse* response) {
    const std::optional<int> ec = ReadReply(response);
    if (!ec) return;
    if (*ec != 0) {
        ShowRefusalTip(*ec);
        return;
    }
    TipShowOnBoard("SignLayer/Signin_Txt_8.png");
    CloseCallBack(nullptr);
}
