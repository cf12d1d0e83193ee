#pragma once
// The scene-graph node: a tree of reference-counted nodes with tags, z-order, a transform, an
// opacity byte, actions and scheduled functions.
//
// Lifetime rules (the whole engine relies on them):
// - a node retains its children; a removed child is released at the end of the frame (through
//   the autorelease pool), so a call-back that removes its node, its dialog or its scene still
//   has a live `this` until it returns;
// - removing a node with clean-up stops every action, scheduled function and listener of its
//   whole subtree, and none of their pending call-backs runs afterwards;
// - removing without clean-up only pauses them, and they resume when the node enters again;
// - actions and timers started before a node is running start counting when it enters.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/director/selector.h"

namespace engine {

class Action;
class Scene;
class Touch;

// Extra fields a node kind adds to the JSON scene dump: pairs of (name, raw JSON text).
using DumpFields = std::vector<std::pair<std::string, std::string>>;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max() - 1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // First child with the tag in insertion order (stable under reordering by z), or null. Kept
    // in an index by tag, so the look-up costs the same however many children there are.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Children in drawing order: by local z, then by arrival (a reorder renews arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is attached to, or null.
    Scene* getScene() const;
    virtual void removeFromParent();  // with clean-up
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();  // with clean-up
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);  // reorders in the parent when there is one
    int getLocalZOrder() const { return localZOrder_; }

    // ---- identity
    void setTag(int tag);
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserValue(int v) { userValue_ = v; }
    int getUserValue() const { return userValue_; }

    // ---- transform (position in the parent's space; rotation in degrees, clockwise)
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore their anchor for positioning.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const;  // the x scale: one number for a node scaled alike on both axes
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setSkewX(float deg) { skewX_ = deg; }
    void setSkewY(float deg) { skewY_ = deg; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- display state
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Opacity is an exact byte: what the game sets is what it reads back.
    virtual void setOpacity(GLubyte opacity);
    GLubyte getOpacity() const { return opacity_; }
    // The opacity shown on screen: own opacity times the cascading ancestors' (display only).
    GLubyte getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Visible with a non-zero scale, and so are all its ancestors: only then can it be hit.
    bool isShownInTree() const;
    // Whether a world point lies inside this node's content rectangle (and it is shown).
    virtual bool hitTest(const Vec2& worldPoint) const;

    // ---- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Entered and its scene's transition (if any) has finished.
    bool isTransitionFinished() const { return transitionFinished_; }
    // Freezes this node's actions, timers and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // ---- actions (see engine/action)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops every running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag) { stopActionByTag(tag); }
    // The earliest started running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- scheduler: one timer per (node, key); scheduling again replaces interval, repeat and
    // delay. The first call of a repeating function comes one interval after it was scheduled.
    void schedule(const Selector& selector, float interval = 0, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0);
    void schedule(SchedulerFunc fn, const std::string& key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(const Selector& selector, float delay);
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const Selector& selector) { unschedule(selector.key); }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const Selector& selector) const { return isScheduled(selector.key); }
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // ---- drawing order and dumps
    // Visits the subtree in drawing order: children with z < 0, this node, children with z >= 0.
    void visit(const std::function<void(Node*)>& fn);
    virtual const char* getDumpType() const { return "Node"; }
    // Picture, font, armature or particle name shown in dumps ("" when none).
    virtual std::string getDumpName() const { return {}; }
    virtual void appendDumpFields(DumpFields& out) const {}

    // Increases every time any child order changes; the input layer uses it.
    static std::uint64_t treeRevision();

protected:
    Node();
    void sortChildrenIfNeeded() const;
    void setRunningRecursive(bool running);

private:
    // The index by tag: each tag's first child in insertion order, with the later ones chained
    // behind it in insertion order (see linkTag).
    void linkTag(Node* child);
    void unlinkTag(Node* child);
    std::vector<Node*>::iterator findChild(Node* child);
    // Drawing order: by local z, then by arrival.
    static bool drawsBefore(const Node* a, const Node* b);

    friend class Scene;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    std::unordered_map<int, Node*> firstByTag_;
    // This node's neighbours among its parent's children of the same tag, in insertion order;
    // the first one's previous is the last one, so that the newest child is appended at once.
    Node* nextSameTag_ = nullptr;
    Node* prevSameTag_ = nullptr;
    std::uint64_t insertionSeq_ = 0;  // when added to the current parent
    std::uint64_t arrival_ = 0;       // renewed by reorder; breaks z ties
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    int userValue_ = 0;
    Vec2 position_;
    Vec2 anchorPoint_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
    bool visible_ = true;
    GLubyte opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_ = Color3B::WHITE;
    bool cascadeColor_ = false;
    bool running_ = false;
    bool paused_ = false;
    bool transitionFinished_ = false;
};

// A node that someone else owns (the scene tree), held without keeping it alive.
template <class T = Node>
using NodeHandle = WeakRef<T>;

}  // namespace engine
