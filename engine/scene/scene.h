#pragma once
// The root of a displayed tree. Its content size is the visible size and it ignores its anchor
// for positioning, so its children are placed in design coordinates.
#include "engine/scene/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getDumpType() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace engine
