/*
 * Replaces the running scene, leaving the mode, level and window type in GlobalData for the screen
 * that follows. The routes into and out of a level write those values before they create the
 * loading scene, so that it finds them in place; the two map routes write nothing and fade
 * straight to their scene. When the next scene cannot be made the running one stays, though values
 * already written stay written too.
 */
#include "game/shell/routes.h"

#include <cstddef>
#include <memory>

#include "engine/assets/plist.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/scene/scene.h"
#include "game/board/playing_game_scene.h"
#include "game/events/challenge_choose_level.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/level_list.h"
#include "game/shell/loading_transform_layer.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

bool FadeTo(Scene* next) {
    if (!next) return false;
    Director::getInstance()->replaceScene(TransitionFade::create(Routes::kFadeSeconds, next));
    return true;
}

}  // namespace

namespace Routes {

bool StartLevel(const LevelStart& level) {
    GlobalData* data = GlobalData::instance();
    if (data->GetBacakMusicFlagOfGame()) MusicPlayManager::instance()->StopCurrentBgMusic(true);
    data->SetModeOfGame(level.mode);
    data->setCurrentLevel(level.index);
    // The test is on the optional, not on its value: a present 0 is written, an empty one leaves
    // the stored hard level alone.
    if (level.hardLevel) data->setHardLevel(*level.hardLevel);
    data->setWindowType(WindowTypeEnterLevel);
    return FadeTo(LoadingTransformLayer::scene());
}

int HardLevelOf(int mode, int index) {
    std::shared_ptr<const PlistDictionaryFile> list = LevelList::Read(mode);
    if (!list) return 0;
    // The level index is turned into a position in the entries array; a negative result means the
    // level has no entry.
    const int j = PlayingGameScene::LevelEntryIndex(index, static_cast<int>(list->arraySize(LevelList::kEntries)));
    if (j < 0) return 0;
    const Value entry = list->arrayElement(LevelList::kEntries, static_cast<std::size_t>(j));
    // An entry is an array whose first element is the record, so both its type and its size are
    // checked before it is indexed.
    if (entry.getType() != Value::Type::VECTOR || entry.asValueVector().empty()) return 0;
    const Value& record = entry.asValueVector()[0];
    if (record.getType() != Value::Type::MAP) return 0;
    return valueAt(record.asValueMap(), "HardLevel").asInt();
}

bool ReturnToMap() {
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    Scene* next = LoadingTransformLayer::scene();
    if (!next) return false;
    Director::getInstance()->replaceScene(next);
    return true;
}

bool LeaveLevelToMap() {
    GlobalData* data = GlobalData::instance();
    MusicPlayManager* music = MusicPlayManager::instance();
    if (data->GetBacakMusicFlagOfGame() && music->IsPlayBackMusic()) music->StopCurrentBgMusic(true);
    data->setWindowType(WindowTypeLevelBoard);
    return FadeTo(LoadingTransformLayer::scene());
}

bool GoToLevelMap() {
    return FadeTo(LevelChooseLayer::createScene());
}

bool GoToChallengeMap() {
    return FadeTo(ChallengeChooseLevel::createScene());
}

}  // namespace Routes
