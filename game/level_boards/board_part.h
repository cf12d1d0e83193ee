#pragma once
// A part of a level board that lives as an invisible child of the board layer, so that its
// timers and the nodes it adds go with the board.
#include <new>

#include "engine/scene/node.h"

template <class Part>
Part* AttachBoardPart(engine::Node* layer, int tag) {
    if (!layer) return nullptr;
    auto* part = new (std::nothrow) Part();
    if (!part || !part->init()) {
        delete part;
        return nullptr;
    }
    part->autorelease();
    layer->addChild(part, 0, tag);
    return part;
}

// The part of that kind on the layer, or null.
template <class Part>
Part* BoardPartOf(engine::Node* layer, int tag) {
    return layer ? dynamic_cast<Part*>(layer->getChildByTag(tag)) : nullptr;
}
