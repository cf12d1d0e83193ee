#pragma once
// The headless harness: boots the engine with a fake clock, a store file and the asset roots,
// then steps frames of exactly 1/60 s and feeds input at design coordinates, as a player would.
// Tests and the desktop host both drive the game through it. One harness at a time (the engine's
// services are process-wide).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/director/application.h"

namespace engine {

class Node;
class Scene;

struct HarnessOptions {
    // Searched in order (first hit wins); each root's catalogue.json is read, earlier roots'
    // entries overriding later ones.
    std::vector<std::string> assetRoots;
    // The key-value store file; empty: a fresh temporary file, removed at shutdown.
    std::string storePath;
    // Seconds since the epoch where the fake clock starts; it advances with the frames.
    std::int64_t clockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
    // Device pixels of the (simulated) screen.
    Size frameSize{720, 1280};
    // srand() once at boot; nothing seeds when empty.
    std::optional<unsigned> seed = 1u;
    // The game's delegate factory, which launchGame uses; none when no game is linked.
    ApplicationFactory application;
};

class Harness {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr float kFrameDt = 1.0f / kFramesPerSecond;

    Harness();
    ~Harness();  // shuts down
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The harness that is booted, or null.
    static Harness* current();

    // False, with a message naming the file, when the store cannot be opened (it is left
    // untouched); also when another harness is booted.
    bool boot(const HarnessOptions& options, std::string* error = nullptr);
    // Launches the application (not owned; must outlive the harness), then runs one frame.
    bool launch(Application* app);
    // Owns the application until shutdown and launches it; false when it is null or its launch
    // fails.
    bool launchOwned(std::unique_ptr<Application> app, std::string* error = nullptr);
    // Creates the game's application with the factory the boot options gave, and launches it.
    bool launchGame(std::string* error = nullptr);
    // Runs `scene` as the first scene (or, with one running, replaces it in the frame that
    // follows), then one frame.
    bool runScene(Scene* scene);
    // Drops scenes, listeners, timers and actions, the HostRegistry's entries and the FakeJava
    // methods; closes the store (removing a temporary one) and the clock goes back to real time.
    void shutdown();
    bool isBooted() const { return booted_; }

    // ---- time
    // Runs frames; stops early once a stop was requested.
    void step(int frames = 1);
    // round(seconds * 60) frames.
    void wait(double seconds);
    // Moves the wall clock without running frames.
    void advanceClock(double seconds);
    // Waits, at most `maxSeconds` of real time and without running frames, until every HTTP
    // request has its answer, then runs one frame, which delivers them. False when some were
    // still unanswered (they stay under way).
    bool waitForHttp(double maxSeconds);
    std::uint64_t frameCount() const { return frames_; }
    // The app asked to leave (its exit call): no more frames run until the next boot.
    void requestStop() { stopRequested_ = true; }
    bool isStopRequested() const { return stopRequested_; }
    // Called after every frame of every harness with the time its main loop took, in seconds:
    // on the wall clock and on the thread's processor clock (which leaves out time the machine
    // gave to other programs). Benchmarks use it, with the host's own loop running inside. An
    // empty function stops the calls.
    struct FrameTime {
        double wall = 0;
        double cpu = 0;
    };
    using FrameObserver = std::function<void(const FrameTime&)>;
    static void setFrameObserver(FrameObserver observer);
    // Game seconds run since boot (frames / 60).
    double gameTime() const { return static_cast<double>(frames_) / kFramesPerSecond; }

    // ---- input at design coordinates (origin bottom left); each phase is followed by a frame
    void touchDown(const Vec2& p);
    void touchMove(const Vec2& p);
    void touchUp(const Vec2& p);
    void tap(const Vec2& p);
    // Down at the first point, through the others, up at the last; one frame between points,
    // or `everySeconds` of frames when that is more than one frame. False for fewer than 2 points.
    bool drag(const std::vector<Vec2>& points, double everySeconds = 0);
    // Taps the centre of the node's bounding box in world space; false when it is not shown.
    bool tapNode(Node* node, std::string* error = nullptr);
    // Where tapNode touches the node: the centre of its bounding box in world space.
    static Vec2 tapPointOf(const Node* node);
    // Taps the node at a tag path from the running scene ("22/7/1").
    bool press(const std::string& tagPath, std::string* error = nullptr);
    // The back key, pressed and released, then a frame.
    void back();
    // Inserts text into the field that holds the input method; false when none does.
    bool type(const std::string& text, std::string* error = nullptr);
    // The application's hooks (nothing when no application was launched).
    void background();
    void foreground();

    // What became of the last touch the harness began (tap, press, tapNode, touchDown, drag),
    // so that the host can say why a tap did nothing.
    struct TouchReport {
        enum class Fate {
            NotRun,   // no frame ran (the app asked to leave), or no touch was sent
            Dropped,  // a scene transition was running: input is not delivered then
            Ignored,  // another touch was still down
            Served,   // offered to the listeners
        };
        Fate fate = Fate::NotRun;
        int claims = 0;  // listeners that claimed it
        // A tap aimed at a node (tapNode, press): whether a claimer was that node, one of its
        // ancestors or one of its descendants, and else the first claimer ("PATH Type name").
        bool reachedTarget = false;
        std::string takenBy;
        // That claimer holds the node: a blind claimer (see setBlindClaimer) over it.
        bool takenByHolder = false;
    };
    // Tells which nodes' listeners claim touches only to keep them from what lies under them
    // (a dialog's backdrop): a tap that only such an ancestor of its node took did not reach it.
    void setBlindClaimer(std::function<bool(const Node*)> isBlind) { isBlindClaimer_ = std::move(isBlind); }
    const TouchReport& lastTouch() const { return lastTouch_; }
    // A node's tag path from the running scene, an untagged step written as -1 (which
    // findByTagPath takes as the first untagged child), then its type and picture, font or
    // armature name: "88/102/1 Menu".
    static std::string describeNode(const Node* node);

    // ---- reading
    Scene* runningScene() const;
    Node* find(const std::string& tagPath, std::string* error = nullptr) const;
    std::string dumpScene() const;
    std::string dumpStore() const;
    std::string dumpAudio() const;
    // The calls made to the simulated Java side since the last Java dump.
    std::string dumpJava() const;
    // scene, store, audio, java, then the dumps registered in the HostRegistry.
    std::optional<std::string> dump(const std::string& name, std::string* error = nullptr) const;
    bool shot(const std::string& pngPath, std::string* error = nullptr) const;
    // The visible size in design units.
    Size visibleSize() const;
    const std::string& storePath() const { return storePath_; }
    Application* application() const { return app_; }

private:
    void frame();
    // Starts a report for a touch that begins in the next frame, aimed at `target` when given.
    void watchTouch(Node* target);
    void observeTouches();
    bool booted_ = false;
    ApplicationFactory gameFactory_;
    Application* app_ = nullptr;
    std::unique_ptr<Application> ownedApp_;
    std::string storePath_;
    bool ownsStoreFile_ = false;
    std::uint64_t frames_ = 0;
    bool stopRequested_ = false;
    TouchReport lastTouch_;
    bool watching_ = false;
    // Held while its tap is delivered, so that the claimers can be compared with it alive.
    RefPtr<Node> touchTarget_;
    std::function<bool(const Node*)> isBlindClaimer_;
};

}  // namespace engine
