#include "game/online/delete_account_layer.h"

#include "game/online/http_helper.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr const char* kNotDeletedTip = "SignLayer/ts_txt9.png";

}  // namespace

DeleteAccountLayer* DeleteAccountLayer::create() {
    return CreateModal(new (std::nothrow) DeleteAccountLayer(), [](DeleteAccountLayer&) {});
}

bool DeleteAccountLayer::init() {
    AccountPanelFrame frame;
    frame.board = "DeleteAccount/DeleteAccount_Boad.png";
    frame.boardTag = kBoardTag;
    frame.closeX = 20;
    frame.closeY = 50;
    frame.tipRaise = 30;
    frame.tipStartScale = 0.5f;
    frame.tipHoldTime = 4.0f;
    frame.closeDelay = 1.0f;
    if (!InitBoard(frame)) return false;
    m_iConfirmFlag = 0;
    const Size size = Board()->getContentSize();
    AddButton("DeleteAccount/Delete_Btn0.png", "DeleteAccount/Delete_Btn0.png",
              Vec2(size.width / 2 - 85, 100), kDeleteTag, &DeleteAccountLayer::SignOutShow);
    AddButton("DeleteAccount/DeleteCancel_Btn0.png", "DeleteAccount/DeleteCancel_Btn1.png",
              Vec2(size.width / 2 + 85, 100), kCancelTag, &AccountBoardPanel::CloseCallBack);
    return true;
}

void DeleteAccountLayer::SignOutShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (m_iConfirmFlag == 0) {
        m_iConfirmFlag = 1;
        TipShowOnBoard("DeleteAccount/Delete_Txt_22.png");
        return;
    }
    TipRemoveItself(nullptr);
    m_iPlayerId = GlobalData::instance()->GetPlayerID();
    if (m_iPlayerId < 1) {
        WipeAndLeave();
        return;
    }
    AccountRequest request("deletePlayer");
    request.Add("playerid", m_iPlayerId);
    HttpHelper::RegisterHttpMsgEncryped(this, &DeleteAccountLayer::GetRewardResult, AccountServerAddress(),
                                        request.Finish(), HttpRequestType::POST);
    // Until the answer is in, the spinner takes every touch: one request per confirmation.
    ShowLoading();
}

void DeleteAccountLayer::GetRewardResult(HttpClient*, const HttpResponse* response) {
    RemoveLoading();
    const AccountReply reply = ReadAccountReply(HttpHelper::translateDataToSrting(response));
    if (reply.kind == AccountReply::Kind::Answered && reply.ec == 0) {
        WipeAndLeave();
        return;
    }
    // Nothing is lost: the id stays, so a later press asks again.
    TipShowOnBoard(kNotDeletedTip);
}

void DeleteAccountLayer::WipeAndLeave() {
    GlobalData::instance()->WipeSavedState();
    Leave(0, false);
}
