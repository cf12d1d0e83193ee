/*
 * Places one dark picture over the visible area of a parent and starts its fade, which runs on
 * after the call returns.
 */
#include "game/level_boards/win_backdrop.h"

#include "engine/action/actions.h"
#include "engine/scene/sprite.h"
#include "game/shell/screen_layout.h"

using namespace engine;

Sprite* AddWinBackdrop(Node* parent, const Size& visible, float seconds, std::uint8_t opacity, int tag) {
    Sprite* back = Sprite::createWithSpriteFrameName("QV_Win_Black.png");
    if (!back || !parent) return nullptr;
    back->setPosition(visible.width / 2, visible.height / 2);
    // The fade starts from the current opacity, so it has to be 0 first.
    back->setOpacity(0);
    ScaleToCover(back, visible);
    parent->addChild(back, 0, tag);
    back->runAction(FadeTo::create(seconds, opacity));
    return back;
}
