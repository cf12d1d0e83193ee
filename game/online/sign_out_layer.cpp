/*
 * Clears the stored player id after two presses of one button. m_iConfirmFlag carries the state
 * between them: the first press raises it and shows a tip, the second removes the tip, sets the id
 * to 0 and asks for the close.
 */
#include "game/online/sign_out_layer.h"

#include <string>

#include "engine/scene/label.h"
#include "engine/scene/menu_item.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

SignOutLayer* SignOutLayer::create() {
    return CreateModal(new (std::nothrow) SignOutLayer(), [](SignOutLayer&) {});
}

bool SignOutLayer::init() {
    AccountPanelFrame frame;
    frame.board = "SignLayer/Signout_Board.png";
    frame.boardTag = kBoardTag;
    frame.closeX = 25;
    frame.closeY = 40;
    frame.tipStartScale = 0.7f;
    frame.tipHoldTime = 2.5f;
    frame.closeDelay = 1.0f;
    if (!InitBoard(frame)) return false;
    m_iConfirmFlag = 0;
    const Size size = Board()->getContentSize();
    if (MenuItem* button = AddButton("SignLayer/Signout_Board_Btn0.png", "SignLayer/Signout_Board_Btn1.png",
                                     Vec2(size.width / 2, 100), kSignOutTag, &SignOutLayer::SignOutShow)) {
        button->setScale(1.1f);
    }
    // The id is read once, while the panel is built; the label does not follow later changes.
    // Without a label the panel still works.
    if (Label* id = Label::create()) {
        id->setString(std::to_string(GlobalData::instance()->GetPlayerID()));
        id->setScale(1.5f);
        id->setColor(Color3B(126, 126, 126));
        id->setPosition(size.width / 2 + 40, size.height / 2 + 45);
        Board()->addChild(id, 1, kPlayerIdTag);
    }
    return true;
}

void SignOutLayer::SignOutShow(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The flag goes back to 0 in init alone, so the second press counts however long after the
    // first it comes.
    if (m_iConfirmFlag == 0) {
        m_iConfirmFlag = 1;
        TipShowOnBoard("SignLayer/Signin_Txt_11.png");
        return;
    }
    TipRemoveItself(nullptr);
    // 0 lies below the ids of 1 or more that sign-in and registration accept, so it cannot stand
    // for an account.
    GlobalData::instance()->SetPlayerID(0);
    CloseCallBack(nullptr);
}
