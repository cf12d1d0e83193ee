#pragma once
// The application delegate, as the platform sees it: launch, going to the background and coming
// back. The game implements it; the harness and the host drive it.
namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Sets up the director and runs the first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The game's delegate. The game library defines this function; until it does, a weak default
// answers null and the host runs an empty placeholder scene. The caller owns the result.
// Call it only from code that is linked before the game library (the host, tests), never from
// an engine library: the linker takes an archive's member only for a symbol that is still
// undefined when it reaches the archive, so a call from an engine library would find the
// default (which sits in engine_testing, after the game) and never the game's definition.
Application* createGameApplication();

}  // namespace engine
