#include "game/board/playing_game_scene.h"

#include "engine/assets/file_utils.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"

using namespace engine;

Scene* PlayingGameScene::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (PlayingGameScene* board = PlayingGameScene::create()) scene->addChild(board, -1, MainLayerTag);
    return scene;
}

PlayingGameScene::~PlayingGameScene() {
    // Removal with clean-up has already stopped timers, actions and listeners; a board that was
    // never added (its initialisation failed) still holds its own listener registration.
    if (m_pTouchListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_pTouchListener.get());
        m_pTouchListener.reset();
    }
    m_FruitMap.clear();
    m_pLevelList.reset();
    m_pLevelEntry.clear();
    m_pLevelRecord.clear();
}

void PlayingGameScene::onEnter() {
    Layer::onEnter();
}

void PlayingGameScene::onExit() {
    Layer::onExit();
}

void PlayingGameScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::KEY_BACK) return;
    if (getChildByTag(DialogTag)) return;
    PlayPause(nullptr);
}

bool PlayingGameScene::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    director->getScheduler()->setTimeScale(1);
    m_VisibleSize = director->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iBoosterRowY = m_iFitY / 2 + 103;

    m_pTargetEffect = Armature::create("TargetEffect");
    if (m_pTargetEffect) {
        m_pTargetEffect->setPosition(-100, -100);
        addChild(m_pTargetEffect, 3);
        m_pTargetEffect->setScale(0.8f);
    }
    // Without the sheet file its frames come from the asset catalogue.
    if (FileUtils::instance().isFileExist("PelmoraPNG.plist")) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist");
    }

    data->SetPlayChance(0);
    ReadLevelFacts();
    InitBackground();

    for (int c = 0; c < kBoardCells; ++c) m_iChainCell[c] = -1;
    for (int& cell : m_iRowBlastCell) cell = -1;
    for (int& cell : m_iColumnBlastCell) cell = -1;
    for (int& cell : m_iHoneyMonsterCells) cell = -1;
    if (m_iNewestLevel >= 5) PelmoraJava::GoogleLoadAds();

    // The strawberry feast counts only on the newest normal level, outside the cake stages.
    m_iFeastCount = -1;
    if (m_iGameMode == ModeNormal && m_iNewestLevel == m_iCurrentLevel + 1 && data->GetContinueLevel() >= 0 &&
        data->GetContinueLevelNum() != 1 && data->GetContinueLevelNum() != 4) {
        m_iFeastCount = 0;
    }

    data->SetFailType(FailMoves);
    m_iShakeOn = data->GetGameShake();
    for (int c = 0; c < kBoardCells; ++c) {
        m_Cubes[c] = CubeData();
        m_iBombCount[c] = -1;
    }
    data->SetRelifeFlag(true);
    data->SetGiftType(-1);
    data->InitLevelToolUsed();

    // A refused level is on its way back to the map; the board stays empty meanwhile.
    if (!LoadLevel()) return true;

    for (int b = 1; b <= 3; ++b) {
        m_iBoosterCount[b - 1] = data->getToolNum(b);
        data->SetLevelCountResult(LevelCountPlayToolTotal1 + b - 1, m_iBoosterCount[b - 1]);
    }
    InitHudMenu();
    if (m_pLevelHud) {
        for (int k = 0; k < m_LevelData.m_iTargetCount && k < 3; ++k) {
            if (m_iTargetLeft[k] < 1) break;
            m_pLevelHud->InitTargetLabel(k, m_TargetIconPos[k], m_iTargetLeft[k]);
        }
    }

    const int windowType = data->getWindowType();
    if (m_iNewestLevel <= 5 && windowType != WindowTypeBeginToolBuy && windowType != WindowTypeRelifeFail &&
        m_iGameMode == ModeNormal) {
        data->SetLevelCountResult(LevelCountLevelId, m_iCurrentLevel + 1);
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ShowTargetLayer), 0.5f);
    } else if (BeginLevelLayer* begin = BeginLevelLayer::create(this)) {
        begin->OpenOn(this, 3, DialogTag);
    }

    setTouchEnabled(false);
    m_pTouchListener = EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return BoardTouchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [this](Touch* t, Event* e) { BoardTouchMoved(t, e); };
    m_pTouchListener->onTouchEnded = [this](Touch* t, Event* e) { BoardTouchEnded(t, e); };
    // The layer's touch switch gates this listener: play turns it on, and the level's end, the
    // shops and the out-of-moves sequence turn it off.
    addTouchListener(m_pTouchListener.get());
    setKeyboardEnabled(true);
    return true;
}
