#include "game/events/challenge_choose_level.h"

#include "engine/scene/scene.h"
#include "game/shell/game_constants.h"

using namespace engine;

Scene* ChallengeChooseLevel::createScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (ChallengeChooseLevel* map = ChallengeChooseLevel::create()) {
        map->setPosition(Vec2::ZERO);
        scene->addChild(map, -1, ChallengeMapTag);
    }
    return scene;
}
