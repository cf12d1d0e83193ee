/*
 * Runs a stencil subtree in step with the node that holds it, although the stencil is not among
 * its children. Lifecycle calls are passed on by hand: the node enters before its stencil, and the
 * stencil exits and cleans up before the node. Running checks around enter and exit keep a stencil
 * from entering or exiting twice.
 */
#include "engine/scene/clipping_node.h"

#include <new>

#include "engine/base/log.h"
#include "engine/scene/scene_util.h"

namespace engine {
namespace {

// A compact description of the stencil subtree for dumps: type, tag, name and children.
std::string describe(const Node* node) {
    std::string out = "{\"type\":" + jsonQuote(node->getDumpType()) +
                      ",\"tag\":" + std::to_string(node->getTag()) +
                      ",\"name\":" + jsonQuote(node->getDumpName()) + ",\"pos\":[" +
                      jsonNumber(node->getPosition().x) + "," + jsonNumber(node->getPosition().y) + "]";
    out += ",\"children\":[";
    bool first = true;
    for (const Node* child : node->getChildren()) {
        if (!first) out += ",";
        first = false;
        out += describe(child);
    }
    out += "]}";
    return out;
}

}  // namespace

ClippingNode* ClippingNode::create(Node* stencil) {
    return finishCreate(new (std::nothrow) ClippingNode(), [&](ClippingNode* c) { return c->init(stencil); });
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    // A refused stencil does not fail the creation: the node then starts without one.
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    // The stencil may outlive this node (the game can hold it): leave it stopped.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil && stencil->getParent()) {
        log("ClippingNode: a stencil cannot have a parent");
        return;
    }
    // Holds the old stencil past the reset, which could otherwise free it before its onExit()
    // below.
    RefPtr<Node> old = stencil_;
    stencil_.reset(stencil);
    if (old && old->isRunning()) old->onExit();
    // A stencil set in mid-run has missed this node's own enter calls, so both are sent here. If
    // the node is not running yet, its onEnter() starts the stencil later.
    if (stencil && isRunning() && !stencil->isRunning()) {
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_ && stencil_->isRunning()) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    if (stencil_) stencil_->onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    // Opposite order to onEnter(): the stencil stops before this node does.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::appendDumpFields(DumpFields& out) const {
    out.emplace_back("inverted", jsonBool(inverted_));
    out.emplace_back("alphaThreshold", jsonNumber(alphaThreshold_));
    out.emplace_back("stencil", stencil_ ? describe(stencil_.get()) : "null");
}

}  // namespace engine
