/*
 * Starts the engine actions that bring an offer board in and out, darken the screen behind it and
 * keep a node breathing. The motion calls return at once and the movement plays over later frames.
 * RemoveAdsLayer pops its board in during init and hangs its own removal on the callback of
 * PopOutBoard.
 */
#include "game/shop/offer_board.h"

#include <cstdio>

#include "engine/action/actions.h"
#include "engine/scene/sprite.h"
#include "game/shell/screen_layout.h"

using namespace engine;

void PopInBoard(Node* board, float peak) {
    if (!board) return;
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, peak), ScaleTo::create(0.12f, 1.0f)));
}

void PopOutBoard(Node* board, float delay, float grow, float shrink, const std::function<void()>& done) {
    if (!board) {
        // Without a board the callback still runs, at once, so a caller that removes its layer
        // there is not left standing.
        if (done) done();
        return;
    }
    // A pop-in still running would set the scale against this sequence.
    board->stopAllActions();
    board->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(grow, 1.12f),
                                      ScaleTo::create(shrink, 0.7f), CallFunc::create(done)));
}

Sprite* AddOfferDim(Node* parent, const Size& visible, std::uint8_t opacity, float fade) {
    Sprite* dim = Sprite::createWithFileOrFrame("QV_Win_Black.png");
    if (!dim || !parent) return nullptr;
    dim->setPosition(visible.width / 2, visible.height / 2);
    ScaleToCover(dim, visible);
    dim->setOpacity(0);
    parent->addChild(dim, -3);
    dim->runAction(FadeTo::create(fade, opacity));
    return dim;
}

void Breathe(Node* node, float x1, float y1, float first, float x2, float y2, float second) {
    if (!node) return;
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(first, x1, y1), ScaleTo::create(second, x2, y2))));
}

std::string NameWith(const char* format, int n) {
    char name[64];
    // A longer result is cut to 63 characters plus the terminator.
    std::snprintf(name, sizeof name, format, n);
    return name;
}
