/*
 * Sends an account and password as a login request and turns the reply into a stored player id.
 * SignInCodeShow sends, GetRewardResult takes the reply, and OnBoardRemoved finishes the job,
 * using m_iSignResult to tell a sign-in from a plain close. The remaining buttons show a tip or
 * open another panel over this one through OpenSubPanel.
 */
#include "game/online/sign_in_layer.h"

#include "game/online/sign_change_code_layer.h"
#include "game/online/sign_forgot_code_layer.h"
#include "game/online/sign_register_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

SignInLayer* SignInLayer::create(OpenerLink<EntryAccountCalls> entry) {
    // The constructor takes no arguments, so the entry link is moved in by this callback.
    return CreateModal(new (std::nothrow) SignInLayer(),
                       [&](SignInLayer& made) { made.m_Entry = std::move(entry); });
}

bool SignInLayer::init() {
    AccountPanelFrame frame;
    frame.board = "SignLayer/Signin_Board.png";
    frame.tipRaise = 40;
    frame.tipStartScale = 0.7f;
    frame.tipGrowTime = 0.12f;
    frame.tipHoldTime = 4.5f;
    frame.tipClearedByTouch = true;
    frame.closeDelay = 1.2f;
    // The order of this list sets the indexes used later: InputText(0) is the account and
    // InputText(1) the password. Swapping the entries would swap what is sent.
    if (!InitFrame(frame, {{257, kAccountTag, false}, {190, kPasswordTag, true}})) return false;
    m_iSignResult = 0;
    AddButton("SignLayer/Signin_tip1.png", "SignLayer/Signin_tip1.png", Vec2(50, 300), kInfoTag,
              &SignInLayer::TipItemShow);
    AddButton("SignLayer/Signin_Board_Btn2.png", "SignLayer/Signin_Board_Btn3.png", Vec2(140, 110),
              kRegisterTag, &SignInLayer::RegisterCodeShow);
    AddButton("SignLayer/Signin_Board_Btn0.png", "SignLayer/Signin_Board_Btn1.png", Vec2(310, 110),
              kSignInTag, &SignInLayer::SignInCodeShow);
    AddButton("SignLayer/Forgot_Password.png", "SignLayer/Forgot_Password.png", Vec2(140, 62), kForgotTag,
              &SignInLayer::ForgotCodeShow);
    AddButton("SignLayer/Change_Password.png", "SignLayer/Change_Password.png", Vec2(310, 62), kChangeTag,
              &SignInLayer::ChangeCodeShow);
    return true;
}

void SignInLayer::TipItemShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    TipShowOnBoard("SignLayer/Signin_Txt_0.png");
}

void SignInLayer::OpenSubPanel(AccountPanel* panel) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // A create() that gave no panel leaves just the button sound. The three sub-panels share one
    // tag and z, so a lookup by kSubPanelTag does not tell which of them is open.
    if (panel) panel->OpenOn(this, kSubPanelZ, kSubPanelTag);
}

void SignInLayer::RegisterCodeShow(Ref*) {
    OpenSubPanel(SignRegisterLayer::create());
}

void SignInLayer::ForgotCodeShow(Ref*) {
    OpenSubPanel(SignForgotCodeLayer::create());
}

void SignInLayer::ChangeCodeShow(Ref*) {
    OpenSubPanel(SignChangeCodeLayer::create());
}

void SignInLayer::SignInCodeShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!RequireInputs(2)) return;
    AccountRequest request("login");
    request.Add("account", InputText(0)).Add("password", InputText(1));
    SendRequest(request, &SignInLayer::GetRewardResult);
}

void SignInLayer::GetRewardResult(HttpClient*, const HttpResponse* response) {
    AccountReply reply;
    // The reply is kept as well as the code, since the player id is read from it below.
    const std::optional<int> ec = ReadReply(response, &reply);
    if (!ec) return;
    if (*ec != 0) {
        // A refusal stores nothing and leaves m_iSignResult at 0, so closing the panel afterwards
        // does not call the entry scene.
        ShowRefusalTip(*ec);
        return;
    }
    // Only a real id signs in: anything else is an answer the panel cannot use.
    const std::optional<int> id = PlayerIdOf(reply);
    if (!id) return;
    // The id has to be stored first: UpdatePlayerIdData below is not given it. Its argument is 0
    // here, where a registration passes 1.
    GlobalData::instance()->SetPlayerID(*id);
    TipShowOnBoard("SignLayer/Signin_Txt_6.png");
    CloseCallBack(nullptr);
    m_iSignResult = 1;
    GlobalData::instance()->UpdatePlayerIdData(0);
}

void SignInLayer::OnBoardRemoved() {
    AccountPanel::OnBoardRemoved();
    if (m_iSignResult != 1) return;
    // Reached after a sign-in, not after a plain close. The link is empty by default, so it is
    // tested before the call.
    if (EntryAccountCalls* entry = m_Entry.get()) entry->ChenJiuCallFor(nullptr);
}
