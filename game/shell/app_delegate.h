#pragma once
// The application delegate: what the game does when it has launched and when it goes to the
// background and comes back.
#include "engine/testing/application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
