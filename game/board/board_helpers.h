#pragma once
// Small helpers the board's source files share.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "game/board/board_tags.h"

// The centre of a node in its own space, where a child picture sits centred on it.
inline engine::Vec2 CentreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// A one-in-n chance drawn from rand(); never for n below 1.
inline bool ChanceHits(int n) {
    return n >= 1 && std::rand() % n == 0;
}

// A particle effect at a point of the parent that removes itself when it is done.
inline void AddParticleAt(engine::Node* parent, const char* name, engine::Vec2 at, int z, int tag = -1,
                          float scale = 1.0f) {
    engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(name);
    if (!particle) return;
    particle->setPosition(at);
    particle->setScale(scale);
    particle->setAutoRemoveOnFinish(true);
    parent->addChild(particle, z, tag);
}

// A cardinal spline through two points.
inline engine::ActionInterval* SplineBetween(float duration, const engine::Vec2& from, const engine::Vec2& to,
                                             float tension) {
    engine::PointArray* points = engine::PointArray::create(2);
    points->addControlPoint(from);
    points->addControlPoint(to);
    return engine::CardinalSplineTo::create(duration, points, tension);
}

// The further layers of a layered obstacle: `second` as child 22 of the piece and `third` as
// child 22 of that, each centred at drawing order 1 (either may be null).
inline void AddNestedLayers(engine::Node* piece, const char* second, const char* third) {
    if (!piece || !second) return;
    engine::Sprite* layer = engine::Sprite::create(second);
    if (!layer) return;
    layer->setPosition(CentreOf(piece));
    piece->addChild(layer, 1, board_tag::kLayer);
    if (!third) return;
    if (engine::Sprite* inner = engine::Sprite::create(third)) {
        inner->setPosition(CentreOf(layer));
        layer->addChild(inner, 1, board_tag::kLayer);
    }
}

// An armature as a child of `parent` at `at`, playing movement `movement` (none below 0).
inline engine::Node* AddArmature(engine::Node* parent, const char* name, int z, int tag, int movement,
                                 engine::Vec2 at) {
    engine::Armature* armature = engine::Armature::create(name);
    if (!armature) return nullptr;
    armature->setPosition(at);
    parent->addChild(armature, z, tag);
    if (movement >= 0) armature->getAnimation()->playWithIndex(movement);
    return armature;
}
