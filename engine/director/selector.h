#pragma once
// A scheduled function together with the key that names it. Member functions are scheduled by
// name, so that "is it scheduled?", unscheduling and the dumps can refer to them:
//   schedule(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 0.02f);
//   isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver));
#include <functional>
#include <string>

namespace engine {

using SchedulerFunc = std::function<void(float)>;

struct Selector {
    std::string key;
    SchedulerFunc fn;
};

template <class T, class U>
Selector makeSelector(T* object, void (U::*member)(float), const char* name) {
    return {name, [object, member](float dt) { (object->*member)(dt); }};
}

template <class T, class U>
Selector makeSelector(T* object, void (U::*member)(), const char* name) {
    return {name, [object, member](float) { (object->*member)(); }};
}

}  // namespace engine

#define SCHEDULE_SELECTOR(fn) ::engine::makeSelector(this, &fn, #fn)
