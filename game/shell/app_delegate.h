#pragma once
// The application delegate: what the game does when it has launched and when it goes to the
// background and comes back.
#include <memory>

#include "engine/director/application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The game's delegate, for the platform layer to launch (engine::ApplicationFactory).
std::unique_ptr<engine::Application> CreateGameApplication();
