#pragma once
// A node that shows its children only inside (or, inverted, outside) the shapes of a stencil
// node. Headless there is no drawing: the clipping node keeps the stencil, the inverted flag and
// the alpha threshold, and has no effect on touches.
//
// The stencil is not a child (tag look-ups and the children list do not see it); the clipping
// node retains it and makes it enter, exit and clean up with itself, so its actions and timers
// run exactly while the clipping node runs. Dumps show it under the field "stencil".
#include "engine/scene/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    // Replaces the stencil (also while running: the old one exits, the new one enters). A node
    // that already has a parent cannot be a stencil (null is fine).
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // 1 draws the whole stencil; lower values cut out only pixels with more alpha.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    const char* getDumpType() const override { return "ClippingNode"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
