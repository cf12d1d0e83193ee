#include "engine/action/action_manager.h"

#include <algorithm>

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (auto& e : entries_) {
        if (!e->alive) continue;
        unlink(e.get());
        e->action->release();
    }
}

ActionManager::Entry* ActionManager::findEntry(const Action* action) const {
    if (action->manager_ == this) return static_cast<Entry*>(action->managerEntry_);
    if (byAction_.empty()) return nullptr;
    auto it = byAction_.find(action);
    return it == byAction_.end() ? nullptr : it->second;
}

void ActionManager::link(Entry* e) {
    Action* a = e->action;
    if (!a->manager_) {
        a->manager_ = this;
        a->managerEntry_ = e;
    } else {
        byAction_[a] = e;  // the action runs in another manager as well
    }
}

void ActionManager::unlink(Entry* e) {
    Action* a = e->action;
    if (a->manager_ == this && a->managerEntry_ == e) {
        a->manager_ = nullptr;
        a->managerEntry_ = nullptr;
    } else {
        byAction_.erase(a);
    }
}

bool ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target");
        return false;
    }
    if (findEntry(action)) {
        log("ActionManager: the action already runs; not started again");
        return false;
    }
    action->retain();
    std::unique_ptr<Entry> e;
    if (spare_.empty()) {
        e = std::make_unique<Entry>();
    } else {
        e = std::move(spare_.back());
        spare_.pop_back();
        *e = Entry{};
    }
    e->action = action;
    e->target = target;
    e->seq = nextSeq_++;
    listOf(target).push_back(e.get());
    link(e.get());
    entries_.push_back(std::move(e));
    action->startWithTarget(target);
    return true;
}

void ActionManager::detach(Entry* e) {
    e->alive = false;
    ++dead_;
    unlink(e);
    auto it = byTarget_.find(e->target);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        if (list.empty()) dropList(it);
    }
}

std::vector<ActionManager::Entry*>& ActionManager::listOf(const Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) return it->second;
    if (spareLists_.empty()) return byTarget_[target];
    auto node = std::move(spareLists_.back());
    spareLists_.pop_back();
    node.key() = target;
    return byTarget_.insert(std::move(node)).position->second;
}

void ActionManager::dropList(TargetMap::iterator it) {
    // Nodes run actions a few at a time, over and over: their map entries (with the lists'
    // storage) are kept for the next target instead of being freed and made again.
    auto node = byTarget_.extract(it);
    if (spareLists_.size() >= kMaxSpare) return;
    node.mapped().clear();
    spareLists_.push_back(std::move(node));
}

void ActionManager::compact() {
    if (updating_) return;
    // Dead entries are kept for reuse (up to a bound): actions start by the dozen every frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->alive) {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        } else if (spare_.size() < kMaxSpare) {
            spare_.push_back(std::move(entries_[i]));
        }
    }
    entries_.resize(kept);
    dead_ = 0;
}

void ActionManager::removeAction(Action* action) {
    Entry* e = findEntry(action);
    if (!e) return;
    RefPtr<Action> keep(action);
    detach(e);
    action->release();
    action->stop();
    if (dead_ > 64 && dead_ * 2 > entries_.size()) compact();
}

void ActionManager::removeActionsByTag(int tag, const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<RefPtr<Action>> matches;
    for (Entry* e : it->second)
        if (e->action->getTag() == tag) matches.emplace_back(e->action);
    // stop() may run user code that changes the list, so each is looked up again.
    for (const RefPtr<Action>& a : matches) removeAction(a.get());
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<RefPtr<Action>> all;
    for (Entry* e : it->second) all.emplace_back(e->action);
    for (const RefPtr<Action>& a : all) removeAction(a.get());
}

void ActionManager::forgetTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<Entry*> list = std::move(it->second);
    dropList(it);
    for (Entry* e : list) {
        e->alive = false;
        ++dead_;
        unlink(e);
        // Someone else may still hold the action: neither it nor the steps it runs may point at
        // the dying node.
        e->action->dropTarget();
        e->action->release();
    }
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> all;
    for (auto& e : entries_)
        if (e->alive) all.emplace_back(e->action);
    for (const RefPtr<Action>& a : all) removeAction(a.get());
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Entry* e : it->second)
        if (e->action->getTag() == tag) return e->action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second.size();
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [tag](Entry* e) { return e->action->getTag() == tag; }));
}

std::vector<Action*> ActionManager::getActionsOfTarget(const Node* target) const {
    std::vector<Action*> out;
    auto it = byTarget_.find(target);
    if (it != byTarget_.end())
        for (Entry* e : it->second) out.push_back(e->action);
    return out;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries started during this frame are appended behind `count` and wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (!e->alive || e->seq >= frameStartSeq_) continue;
        Node* target = e->target;
        if (!target->isRunning() || target->isPaused()) continue;
        RefPtr<Node> keepNode(target);
        RefPtr<Action> keepAction(e->action);
        e->action->step(dt);
        // The step may have stopped the action (its entry is then gone) or freed other entries.
        if (e->alive && e->action->isDone()) {
            Action* a = e->action;
            detach(e);
            a->release();
            a->stop();
        }
    }
    updating_ = false;
    // Dead entries are skipped until enough of them gather: compacting walks every entry.
    if (dead_ > 32 || dead_ * 4 > entries_.size()) compact();
}

}  // namespace engine
