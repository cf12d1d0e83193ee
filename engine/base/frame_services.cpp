/*
 * Keeps one process-wide list of function pointers, free of duplicates, which runFrameServices
 * calls in turn.
 */
#include "engine/base/frame_services.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Built on first use, so a registration made during static initialization finds a ready list.
std::vector<FrameService>& services() {
    static std::vector<FrameService> list;
    return list;
}
}  // namespace

void registerFrameService(FrameService service) {
    if (!service) return;
    auto& list = services();
    if (std::find(list.begin(), list.end(), service) == list.end()) list.push_back(service);
}

void unregisterFrameService(FrameService service) {
    auto& list = services();
    list.erase(std::remove(list.begin(), list.end(), service), list.end());
}

void runFrameServices() {
    // A copy: a service may unregister itself or register another while it runs.
    const std::vector<FrameService> list = services();
    for (FrameService service : list) {
        const auto& now = services();
        // A service removed earlier in this pass is skipped; one added during it waits for the
        // next run.
        if (std::find(now.begin(), now.end(), service) != now.end()) service();
    }
}

}  // namespace engine
