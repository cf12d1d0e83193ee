#include "game/map/level_choose_layer.h"

#include "engine/scene/scene.h"
#include "game/map/choose_level_up_show.h"
#include "game/shell/game_constants.h"

using namespace engine;

ChooseLevelUpShow* m_pGroupNumShow = nullptr;

Scene* LevelChooseLayer::createScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (LevelChooseLayer* map = LevelChooseLayer::create()) {
        map->setPosition(Vec2::ZERO);
        scene->addChild(map, -1, MainLayerTag);
    }
    m_pGroupNumShow = ChooseLevelUpShow::create();
    if (m_pGroupNumShow) {
        m_pGroupNumShow->setPosition(Vec2::ZERO);
        scene->addChild(m_pGroupNumShow, 0, OverLayerTag);
    }
    return scene;
}
