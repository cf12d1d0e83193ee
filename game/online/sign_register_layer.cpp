/*
 * Checks three fields, sends a register request and stores the player id from the reply.
 * RegisterCodeShow stops before sending if a field fails the input check or the two passwords
 * differ; GetRewardResult handles the answer and, on success, asks for the close and the update of
 * the player's data.
 */
#include "game/online/sign_register_layer.h"

#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

SignRegisterLayer* SignRegisterLayer::create() {
    return CreateModal(new (std::nothrow) SignRegisterLayer(), [](SignRegisterLayer&) {});
}

bool SignRegisterLayer::init() {
    AccountPanelFrame frame;
    frame.board = "SignLayer/Signin_Register.png";
    frame.tipHoldTime = 2.5f;
    frame.closeDelay = 0.8f;
    // List order gives the input indexes: 0 account, 1 password, 2 the repeat. RegisterCodeShow
    // compares 1 with 2 and sends just 0 and 1.
    if (!InitFrame(frame, {{270, kAccountTag, false}, {212, kPasswordTag, true}, {154, kRepeatTag, true}}))
        return false;
    AddButton("SignLayer/Signin_Board_Btn2.png", "SignLayer/Signin_Board_Btn3.png",
              Vec2(Board()->getContentSize().width * 0.5f, 70), kRegisterTag,
              &SignRegisterLayer::RegisterCodeShow);
    return true;
}

void SignRegisterLayer::RegisterCodeShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!RequireInputs(3)) return;
    // Byte for byte: nothing is trimmed.
    if (InputText(1) != InputText(2)) {
        TipShowOnBoard("SignLayer/Signin_Txt_5.png");
        return;
    }
    AccountRequest request("register");
    request.Add("account", InputText(0)).Add("password", InputText(1)).Add("language", std::string("0"));
    SendRequest(request, &SignRegisterLayer::GetRewardResult);
}

void SignRegisterLayer::GetRewardResult(HttpClient*, const HttpResponse* response) {
    AccountReply reply;
    const std::optional<int> ec = ReadReply(response, &reply);
    if (!ec) return;
    if (*ec == 0) {
        const std::optional<int> id = PlayerIdOf(reply);
        // Code 0 without a usable id is not taken as a registration: no id is stored and no close
        // is asked for.
        if (!id) return;
        GlobalData::instance()->SetPlayerID(*id);
        TipShowOnBoard("SignLayer/Signin_Txt_8.png");
        CloseCallBack(nullptr);
        // Comes after SetPlayerID because the id is not passed here. The 1 marks a new account,
        // where sign-in passes 0.
        GlobalData::instance()->UpdatePlayerIdData(1);
        return;
    }
    TipShowOnBoard(*ec == -3 ? "SignLayer/ts_txt10.png" : kOtherCodeTip);
}
