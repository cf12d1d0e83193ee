/*
 * Stretches a node along one axis: a 640 x 960 picture in a 720 x 1280 area gets y scale 1.33 and
 * keeps x.
 */
#include "game/shell/screen_layout.h"

#include "engine/scene/node.h"

void ScaleToCover(engine::Node* node, const engine::Size& visible) {
    if (!node) return;
    const engine::Size& size = node->getContentSize();
    if (size.height > 0 && visible.height / size.height > 1) {
        node->setScaleY(visible.height / size.height);
    } else if (size.width > 0 && visible.width / size.width > 1) {
        node->setScaleX(visible.width / size.width);
    }
}
