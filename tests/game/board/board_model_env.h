#pragma once
// A board layer without the frame's dialogs and heads-up display, driven headless through the
// harness: level lists are written into a temporary asset root, the board's pictures come from
// the board fixture catalogue, and play runs by stepping frames and sending touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/chain_search.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"
#include "model_board.h"

using LevelRecordText = std::map<std::string, std::string>;

// An element function's answer for a cell the level does not list.
inline constexpr int kNoCell = -1000;

// "LineData" for every cell the function gives an element for (-1: the cell is not listed).
inline std::string BoardLine(const std::function<int(int)>& element,
                             const std::function<int(int)>& ground = nullptr,
                             const std::function<int(int)>& cover = nullptr,
                             const std::function<int(int)>& param = nullptr) {
    std::string text;
    for (int c = 0; c < kBoardCells; ++c) {
        const int e = element(c);
        if (e == kNoCell) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(c) + "," + std::to_string(cover ? cover(c) : 0) + "," +
                std::to_string(param ? param(c) : 0) + "," + std::to_string(e) + "," +
                std::to_string(ground ? ground(c) : 0);
    }
    return text;
}

// Two columns per colour: columns 0-1 colour 1, 2-3 colour 2, 4-5 colour 3, 6-7 colour 4.
inline int StripeColour(int cell) {
    return CellColumn(cell) / 2 + 1;
}

inline LevelRecordText PlainLevel(const std::string& line) {
    return {{"Moves", "20"}, {"LineData", line}, {"NumOfTarget", "1,30"},       {"Scores", "100,200,300"},
            {"Bomb", "-1"},  {"FruitLock", "0"}, {"LevelReward", "1,2,3,2,4,2"}};
}

inline std::string EscapeXml(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

// A level list of `entries` copies of the record (entry i may be replaced by `byIndex`).
inline void WriteLevelList(const std::filesystem::path& file, int entries, const LevelRecordText& record,
                           const std::map<int, LevelRecordText>& byIndex = {}) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>LevelDataList</key><array>\n";
    for (int i = 0; i < entries; ++i) {
        const auto it = byIndex.find(i);
        const LevelRecordText& r = it == byIndex.end() ? record : it->second;
        out << "<array><dict>";
        for (const auto& [key, value] : r)
            out << "<key>" << key << "</key><string>" << EscapeXml(value) << "</string>";
        out << "</dict></array>\n";
    }
    out << "</array></dict></plist>\n";
}

// The longest chain of up to 8 cells that the board would link (crossbars respected).
inline std::vector<int> LongestChainOf(PlayingGameScene* board) {
    ChainField field;
    field.bars = &board->m_Model;
    for (int c = 0; c < kBoardCells; ++c) {
        const int colour = board->LinkColorAt(c);
        const bool linkable = colour >= 1 && colour <= 6 && board->m_Cubes[c].m_iCover != CoverLouver;
        field.colour[c] = linkable ? colour : 0;
    }
    return FindLongestChain(field, -1, 200000, {}, ChainSearchLimits{50, kBoardCells, 0, 8});
}

// Loads the shipped asset catalogue under the board fixture's, for tests whose pieces use
// pictures the fixture does not list.
inline void LoadShippedCatalogue() {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
    ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json"));
    ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_FIXTURE_DIR) + "/board/catalogue.json"));
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("board_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::HarnessOptions options;
        options.assetRoots = {root_.string(), std::string(PELMORA_FIXTURE_DIR) + "/board"};
        ASSERT_TRUE(harness_.boot(options));
        GlobalData::ResetForTests(false);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setCurrentLevel(9);
        data->SetLevelOfCurrent(12);
        logs_.clear();
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        harness_.shutdown();
        GlobalData::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void WriteNormalList(const LevelRecordText& record, int entries = 600,
                         const std::map<int, LevelRecordText>& byIndex = {}) {
        WriteLevelList(root_ / "LevelOfGuanKaList.plist", entries, record, byIndex);
    }

    // A running scene holding a fresh model board.
    ModelBoard* MakeBoard() {
        engine::Scene* scene = engine::Scene::create();
        ModelBoard* board = ModelBoard::create();
        scene->addChild(board, -1, MainLayerTag);
        harness_.runScene(scene);
        board_ = board;
        return board;
    }

    // Loads the current level and builds its pieces.
    ModelBoard* LoadAndBuild(const LevelRecordText& record) {
        WriteNormalList(record);
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        EXPECT_TRUE(board->LoadLevel());
        board->InitFruitPostion();
        return board;
    }

    // Loads and builds the level, starts play and lets the pieces grow in.
    ModelBoard* Start(const LevelRecordText& record) {
        ModelBoard* board = LoadAndBuild(record);
        StartPlay(board);
        harness_.wait(0.6);
        return board;
    }

    // The play functions as the start of play schedules them (the board's own schedule, without
    // the no-move check), and the board's touch listener.
    void StartPlay(ModelBoard* board) {
        board->SchedulePlayFunctions(false);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [board](engine::Touch* t, engine::Event* e) {
            return board->BoardTouchBegan(t, e);
        };
        listener->onTouchMoved = [board](engine::Touch* t, engine::Event* e) {
            board->BoardTouchMoved(t, e);
        };
        listener->onTouchEnded = [board](engine::Touch* t, engine::Event* e) {
            board->BoardTouchEnded(t, e);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, board);
    }

    // Drags through the centres of the cells, as a finger would, without releasing.
    void Trace(const std::vector<int>& cells) {
        ASSERT_FALSE(cells.empty());
        harness_.touchDown(board_->CellCentre(cells[0]));
        harness_.wait(0.05);
        for (std::size_t k = 1; k < cells.size(); ++k) {
            harness_.touchMove(board_->CellCentre(cells[k]));
            harness_.wait(0.05);
        }
    }
    void Release(int cell) { harness_.touchUp(board_->CellCentre(cell)); }
    void Chain(const std::vector<int>& cells) {
        Trace(cells);
        Release(cells.back());
    }

    std::vector<int> ChainCells() const {
        std::vector<int> cells;
        for (int k = 0; k < board_->m_iChainLength && k < kBoardCells; ++k)
            cells.push_back(board_->m_iChainCell[k]);
        return cells;
    }

    // Every piece is the board child tagged with its cell, recorded in both cell records.
    void ExpectModelConsistent() {
        for (int c = 0; c < kBoardCells; ++c) {
            const CubeData& cube = board_->m_Cubes[c];
            if (cube.m_iState != 1 || !cube.m_pSprite) continue;
            EXPECT_EQ(cube.m_pSprite->getTag(), c) << "cell " << c;
            EXPECT_EQ(board_->PieceAt(c), cube.m_pSprite) << "cell " << c;
            if (cube.m_iType >= 1 && cube.m_iType <= 6) {
                const FruitData* fruit = board_->FruitRecordOf(cube.m_pSprite);
                ASSERT_NE(fruit, nullptr) << "cell " << c;
                EXPECT_EQ(FruitLinkColor(fruit->m_iType), cube.m_iType) << "cell " << c;
            }
            if (board_->m_iBombCount[c] >= 1) {
                EXPECT_NE(cube.m_pSprite->getChildByTag(200), nullptr) << "cell " << c;
            }
        }
    }

    // The shipped catalogue under the board fixtures', for boards that draw obstacles and target
    // icons from the game's own pictures.
    static bool LoadShippedCatalogue() {
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
        return catalogue.loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json") &&
               catalogue.loadFile(std::string(PELMORA_FIXTURE_DIR) + "/board/catalogue.json");
    }

    // The shipped catalogue over the board fixtures' one (and the test's own entries, when given),
    // then the armatures the game registers at its start that the test plays.
    void LoadShippedAssets(std::initializer_list<const char*> armatures, const char* entries = nullptr) {
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
        ASSERT_TRUE(LoadShippedCatalogue());
        if (entries) {
            ASSERT_TRUE(catalogue.loadFromString(entries, "test entries"));
        }
        for (const char* name : armatures)
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string("Export/") + name + ".ExportJson");
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Harness harness_;
    std::filesystem::path root_;
    ModelBoard* board_ = nullptr;
    std::vector<std::string> logs_;
};
