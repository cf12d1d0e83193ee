/*
 * Builds a short waiting screen and then chooses the next scene from what GlobalData holds. init
 * places the pictures, leaving out any that cannot be created, and schedules one-shot callbacks.
 * ReadLevelList fills the shared list cache ahead of the board, and TansToNextScene then leaves
 * for a map or the board. The callbacks read the window type and mode afresh, so both should stay
 * unchanged while the screen is up.
 */
#include "game/shell/loading_transform_layer.h"

#include <cstdlib>

#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/level_list.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"
#include "game/shell/screen_layout.h"

using namespace engine;

Scene* LoadingTransformLayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (LoadingTransformLayer* layer = LoadingTransformLayer::create()) scene->addChild(layer, 0);
    return scene;
}

bool LoadingTransformLayer::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;
    GlobalData* data = GlobalData::instance();

    // A hard level outside 0..2 is never set; show the plain background for it.
    int hard = data->getHardLevel();
    std::string background = "Loading_Bg.jpg";
    // The file number is one above the difficulty: 1 loads Loading_Bg_2.jpg and 2 loads
    // Loading_Bg_3.jpg.
    if (hard == 1 || hard == 2) background = formatName64("Loading_Bg_%d.jpg", hard + 1);
    if (Sprite* bg = Sprite::create(background)) {
        bg->setPosition(w / 2, h / 2);
        ScaleToCover(bg, visible);
        addChild(bg, 0);
    }

    // Fetched before the sprites below, whose heights are worked out from m_iSizeFitY.
    m_iSizeFitX = data->GetSizeFit(0);
    m_iSizeFitY = data->GetSizeFit(1);

    // The remainder is 0 to 8, so k runs from 1 to 9.
    int k = std::rand() % 9 + 1;
    if (Sprite* fruit = Sprite::create(formatName64("Loading_Element_%d.png", k))) {
        fruit->setPosition(w / 2, static_cast<float>(m_iSizeFitY + 480));
        addChild(fruit, 1);
    }
    if (Armature* girl = Armature::create(formatName64("GirlFlying%d", 1))) {
        // Moves up by half the vertical fit, while the fruit moves by all of it: a fit of 100 puts
        // the fruit at 580 and this at 230. The halving is integer division.
        girl->setPosition(w / 2 - 20, static_cast<float>(m_iSizeFitY / 2 + 180));
        addChild(girl, 2);
        girl->getAnimation()->playWithIndex(0);
    }
    if (data->getWindowType() != WindowTypeLevelBoard)
        scheduleOnce(SCHEDULE_SELECTOR(LoadingTransformLayer::ReadLevelList), 0.4f);
    // Has to stay later than the 0.4 s read above, or the board would be created before the list
    // is cached.
    scheduleOnce(SCHEDULE_SELECTOR(LoadingTransformLayer::TansToNextScene), 0.7f);
    return true;
}

void LoadingTransformLayer::ReadLevelList(float) {
    // Kept by the list's own cache for the board; a fault is logged there and again by the board.
    LevelList::Read(GlobalData::instance()->GetModeOfCurrent());
}

void LoadingTransformLayer::TansToNextScene(float) {
    GlobalData* data = GlobalData::instance();
    MusicPlayManager* music = MusicPlayManager::instance();
    const bool musicOn = data->GetBacakMusicFlagOfGame();
    if (data->getWindowType() == WindowTypeLevelBoard) {
        // Music that is already playing is left to run on, whichever track it is, so passing
        // through this screen does not restart it.
        if (musicOn && !music->IsPlayBackMusic()) music->PlayBackMusic("Music/MainBGM.mp3", true);
        // Only modes 1 and 2 are ever set; anything else goes to the level map.
        if (data->GetModeOfCurrent() == ModeChallenge) {
            Routes::GoToChallengeMap();
        } else {
            Routes::GoToLevelMap();
        }
        return;
    }
    if (musicOn && !music->IsPlayBackMusic()) music->PlayBackMusic("Music/GameBGM.mp3", true);
    // The board is built in full here, before the fade starts; the list read earlier spares this
    // frame the parsing.
    if (Scene* board = PlayingGameScene::scene())
        Director::getInstance()->replaceScene(TransitionFade::create(Routes::kFadeSeconds, board));
}
