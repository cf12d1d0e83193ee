#pragma once
// The whole board scene as the loading scene opens it, driven headless through the harness: the
// level list is written into a temporary asset root, the frame's pictures come from the board
// fixtures' catalogue (b_catalogue.json), and time passes only by stepping frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/global_data.h"
#include "tests/game/board/board_model_env.h"

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("board_frame_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::HarnessOptions options;
        options.assetRoots = {root_.string(), std::string(PELMORA_FIXTURE_DIR) + "/board", PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness_.boot(options));
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile(std::string(PELMORA_FIXTURE_DIR) +
                                                                "/board/b_catalogue.json"));
        // Armatures are known once registered, as the shell's preloading does at launch.
        for (const char* name : {"tx_girl", "TargetEffect", "Openning_Target", "SpecialElement_Effect",
                                 "Moves_Arrow", "BeeEnergy", "Limit_Box_StartGame", "OpenningBooster_Effect",
                                 "LockAnimation", "CaneSpieceAnimation", "dh_ziti"}) {
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        GlobalData::ResetForTests(false);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setCurrentLevel(0);
        data->SetLevelOfCurrent(1);
        data->setWindowType(WindowTypeEnterLevel);
        data->SetContinueWin(0);
        data->SetContinueLevelNum(0);
        data->setLifeMax(5);
        data->setLifeNum(5);
    }
    void TearDown() override {
        harness_.shutdown();
        GlobalData::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Level index `index` of a normal list whose entries are all `record`, the newest level
    // `newest`; the board scene runs and one frame has passed.
    PlayingGameScene* Open(const LevelRecordText& record, int index = 0, int newest = 1, int entries = 600) {
        WriteLevelList(root_ / "LevelOfGuanKaList.plist", entries, record);
        GlobalData* data = GlobalData::instance();
        data->setCurrentLevel(index);
        data->SetLevelOfCurrent(newest);
        engine::Scene* scene = PlayingGameScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        board_ = dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
        harness_.runScene(scene);
        return board_;
    }

    // Opens the level and waits until the target panel has left and play runs.
    PlayingGameScene* OpenAndPlay(const LevelRecordText& record, int index = 0, int newest = 1) {
        PlayingGameScene* board = Open(record, index, newest);
        if (board) harness_.wait(3.6);
        return board;
    }

    // The board in the running scene (a retry replaces it).
    PlayingGameScene* RunningBoard() const {
        engine::Scene* scene = harness_.runningScene();
        return scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    }

    // Runs frames until the end board is up, for at most `seconds`; true when it came.
    bool WaitForEndBoard(double seconds = 60) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (harness_.runningScene() && harness_.runningScene()->getChildByTag(OverLayerTag)) return true;
            harness_.step(1);
        }
        return harness_.runningScene() && harness_.runningScene()->getChildByTag(OverLayerTag);
    }

    // The first start of a gift level shows the unlock gift before the pre-level board's buttons:
    // waits for it and takes it, as a player does; the pre-level board (null when none is up).
    BeginLevelLayer* TakeUnlockGift(PlayingGameScene* board) {
        auto* begin = board ? dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) : nullptr;
        if (!begin || begin->GetMenu()) return begin;
        harness_.wait(1.4);  // the gift's board comes after 1 s and settles
        EXPECT_TRUE(harness_.press("88/102/" + std::to_string(UnlockBoardTag) + "/" +
                                   std::to_string(UnlockBoardMenuTag) + "/" +
                                   std::to_string(UnlockBoardTakeTag)));
        harness_.wait(0.4);  // it shrinks away and the buttons come
        return begin;
    }

    // The pre-level board's Play, tapped as a player does once the board's entrance has shown it
    // (the board grows in 0.5 s after it is built, the button a little later).
    bool TapPreLevelPlay(PlayingGameScene* board) {
        auto* begin = board ? dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) : nullptr;
        if (!begin) return false;
        TakeUnlockGift(board);
        harness_.wait(1.0);
        engine::Node* play =
            begin->GetMenu() ? begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag) : nullptr;
        return play && harness_.tapNode(play);
    }

    // A finger through `cells` (0.05 s from one to the next), lifted on the last one.
    void DragThrough(PlayingGameScene* board, const std::vector<int>& cells) {
        if (cells.empty()) return;
        harness_.touchDown(board->CellCentre(cells.front()));
        for (std::size_t k = 1; k < cells.size(); ++k) {
            harness_.wait(0.05);
            harness_.touchMove(board->CellCentre(cells[k]));
        }
        harness_.wait(0.05);
        harness_.touchUp(board->CellCentre(cells.back()));
    }

    bool Scheduled(const char* name) const { return board_ && board_->isScheduled(std::string(name)); }

    // A full board of stripes: colour by column pair, every cell listed.
    static LevelRecordText Level(const std::string& targets, const std::string& moves = "20",
                                 const std::string& scores = "100,200,300") {
        LevelRecordText record = PlainLevel(BoardLine(StripeColour));
        record["NumOfTarget"] = targets;
        record["Moves"] = moves;
        record["Scores"] = scores;
        return record;
    }

    engine::Harness harness_;
    std::filesystem::path root_;
    PlayingGameScene* board_ = nullptr;
};
