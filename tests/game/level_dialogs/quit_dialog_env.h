#pragma once
// The quit confirmation and the pause panel over a stand-in board (tag 88 of the scene), with
// the armatures and the sprite sheet they use registered and the app's simulated Java side.
#include <memory>

#include "app/java_side.h"
#include "engine/scene/sprite_frame.h"
#include "game/level_dialogs/quit_level_layer.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/fake_board.h"

class QuitDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* name :
             {"Game_Quit", "Limit_Activities_Girl", "Limit_Activities_fox", "Order_Cook", "Bees_Generator"}) {
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist"));
        java_ = std::make_unique<pelmora::JavaSide>(harness_);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setHardLevel(0);
        data->setLifeMax(5);
        data->setLifeNum(5);
        data->SetContinueWin(0);
        data->SetRewardNum(0);
        LevelData level;
        level.m_iMoves = 20;
        level.m_iTargetCount = 2;
        level.m_iTargetType[0] = 1;
        level.m_iTargetType[1] = 2;
        level.m_iTargetNum[0] = level.m_iTargetNum[1] = 10;
        data->setCurrentLevelData(level);
        data->SetLimitMoves(19);
        PlayNewest(false);
    }
    void TearDown() override {
        java_.reset();
        DialogTest::TearDown();
    }

    // The level in play is the newest (index 4 of newest 5) or an older one (index 0).
    static void PlayNewest(bool newest) {
        GlobalData::instance()->SetLevelOfCurrent(5);
        GlobalData::instance()->setCurrentLevel(newest ? 4 : 0);
    }
    // The event cycle moves only by steps; this walks it to `cycle` (-1..5).
    static void SetCycle(int cycle) {
        GlobalData* data = GlobalData::instance();
        if (data->GetContinueLevelNum() >= 5) data->SetContinueLevelNum(0);  // wraps to 0
        data->SetContinueLevelNum(cycle - data->GetContinueLevelNum());
    }

    // A new stand-in board with the dialog over it, as the board opens its dialogs.
    template <class Dialog>
    Dialog* OpenOverBoard() {
        board_ = FakeBoard::create();
        scene_->addChild(board_, 0, MainLayerTag);
        Dialog* dialog = Dialog::create(board_);
        if (dialog) dialog->OpenOn(board_, 5, DialogTag);
        harness_.step();
        return dialog;
    }
    QuitLevelLayer* OpenQuit() { return OpenOverBoard<QuitLevelLayer>(); }
    // A button of the quit board (88) or of the loss board (89), pressed as a player would.
    bool Press(int boardTag, int button) {
        std::string error;
        const bool pressed =
            harness_.press("88/102/" + std::to_string(boardTag) + "/1/" + std::to_string(button), &error);
        EXPECT_TRUE(pressed) << error;
        return pressed;
    }

    std::unique_ptr<pelmora::JavaSide> java_;
    FakeBoard* board_ = nullptr;
};
