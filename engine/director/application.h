#pragma once
// The application delegate, as the platform sees it: launch, going to the background and coming
// back. A game implements it; the platform layer (the desktop host, the test harness) is handed
// a factory for it and drives it.
#include <functional>
#include <memory>

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Sets up the director and runs the first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// Makes the game's delegate; the program that links a game passes it to the platform layer.
using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

}  // namespace engine
