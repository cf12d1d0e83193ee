#pragma once
// Steps every running action once per frame, in the order the actions were started.
//
// - An action on a node that is not running, or is paused, waits; it starts counting when the
//   node enters. An action started during a frame takes its first step in the next frame.
// - A finished action gets stop() and leaves the manager; so does a stopped one, which takes no
//   further steps. Actions and nodes may be removed from inside any call-back.
// - The manager does not own the targets: a node removes its actions when it is cleaned up or
//   destroyed, and it is kept alive while one of its actions steps.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target (startWithTarget is called at once). False when either
    // is null or the action already runs.
    bool addAction(Action* action, Node* target);
    void removeAction(Action* action);
    // Stops every action of the target with the tag.
    void removeActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // Drops the target's actions without calling stop(): for a node being destroyed.
    void forgetTarget(const Node* target);
    void removeAllActions();

    // The earliest started running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    // The target's running actions in start order (for dumps).
    std::vector<Action*> getActionsOfTarget(const Node* target) const;
    std::size_t getActionCount() const { return entries_.size() - dead_; }

    // Marks the start of a frame: actions started from now on wait for the next frame.
    void beginFrame() { frameStartSeq_ = nextSeq_; }
    void update(float dt);

private:
    struct Entry {
        Action* action = nullptr;  // retained while alive
        Node* target = nullptr;
        std::uint64_t seq = 0;
        bool alive = true;
    };

    Entry* findEntry(const Action* action) const;
    // Records which entry runs the action (in the action itself, or in byAction_ when another
    // manager has claimed that place).
    void link(Entry* e);
    void unlink(Entry* e);
    // Takes the entry out; the caller releases the action (after stop() when wanted).
    void detach(Entry* e);
    void compact();

    static constexpr std::size_t kMaxSpare = 256;
    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    std::vector<std::unique_ptr<Entry>> spare_;    // dead entries to reuse
    using TargetMap = std::unordered_map<const Node*, std::vector<Entry*>>;
    std::vector<Entry*>& listOf(const Node* target);
    void dropList(TargetMap::iterator it);

    TargetMap byTarget_;
    std::vector<TargetMap::node_type> spareLists_;
    std::unordered_map<const Action*, Entry*> byAction_;  // only actions claimed by another manager
    std::uint64_t nextSeq_ = 1;
    std::uint64_t frameStartSeq_ = 1;
    std::size_t dead_ = 0;
    bool updating_ = false;
};

}  // namespace engine
