/*
 * Runs the engine's process-wide services as one simulated app run, from boot to shutdown. Boot
 * empties the caches, opens the store, fakes the clock and resets the director; a launch or a
 * first scene then needs a booted harness. Input calls queue events on the director's dispatcher
 * and step a frame, in which the events are delivered. While a touch's first frame runs, observer
 * callbacks fill in a report of who claimed it. Shutdown takes things down in the order in which
 * they still need each other: requests, scenes, fake services, store, clock, and the delegate
 * last.
 */
#include "engine/testing/harness.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/services/audio_engine.h"
#include "engine/services/clock.h"
#include "engine/services/http_client.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/host_registry.h"
#include "engine/testing/scene_dump.h"
#include "engine/testing/schematic.h"
#include "engine/testing/service_dumps.h"
#include "engine/testing/tag_path.h"
#include "engine/testing/text_input.h"

namespace engine {

namespace {

// Not owned. Set as the last step of a successful boot and cleared by that harness's shutdown, so
// a boot that fails leaves it null.
Harness* gCurrent = nullptr;

// A fresh, empty file for the store; SQLite takes an empty file as a new database.
std::string makeTemporaryStore() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = ".";
    std::string pattern = (dir / "pelmora-store-XXXXXX").string();
    // mkstemp replaces the X's in place and creates the file, so the name is taken from this
    // moment. The descriptor is closed at once, as the store opens the file by its path.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return {};
    close(fd);
    return pattern;
}

// SQLite may leave its log, shared memory or journal beside the database under these suffixes. A
// file that is not there is no error for remove, and other errors are ignored.
void removeStoreFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

}  // namespace

Harness::Harness() = default;

Harness::~Harness() {
    shutdown();
}

Harness* Harness::current() {
    return gCurrent;
}

// A failure returns before booted_ is set, so launches and steps do nothing afterwards. The search
// paths and emptied caches are not put back, though.
bool Harness::boot(const HarnessOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        log("harness: %s", why.c_str());
        if (error) *error = why;
        return false;
    };
    // Booting the same harness again is allowed and shuts its earlier run down first; a second
    // harness is refused, since both would share the services.
    if (gCurrent && gCurrent != this) return fail("another harness is already booted");
    if (booted_) shutdown();

    FileUtils::instance().setSearchPaths(options.assetRoots);
    // Each boot stands for a fresh process: nothing registered or cached by an earlier one stays.
    ArmatureDataManager::instance().clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    catalogue.clear();
    catalogue.clearMissing();
    // Later loads override earlier ones, and the first root must win.
    for (auto it = options.assetRoots.rbegin(); it != options.assetRoots.rend(); ++it) {
        std::filesystem::path file = std::filesystem::path(*it) / "catalogue.json";
        std::error_code ec;
        // A root without a catalogue is skipped without a message; its files can still be found
        // through the search paths.
        if (std::filesystem::is_regular_file(file, ec)) catalogue.loadFile(file.string());
    }

    storePath_ = options.storePath;
    // Decides whether shutdown deletes the file: one named by the options stays, a temporary one
    // goes.
    ownsStoreFile_ = storePath_.empty();
    if (ownsStoreFile_) {
        storePath_ = makeTemporaryStore();
        if (storePath_.empty()) return fail("cannot create a temporary store file");
    }
    std::string storeError;
    if (!KeyValueStore::instance().open(storePath_, &storeError)) {
        if (ownsStoreFile_) removeStoreFiles(storePath_);
        ownsStoreFile_ = false;
        // A failed open keeps the store that was in use, so it is replaced here by an empty one;
        // the failed boot leaves no earlier values behind.
        KeyValueStore::instance().openInMemory();
        return fail(storeError.empty() ? "cannot open the store " + storePath_ : storeError);
    }

    Clock::instance().setFake(options.clockStart);
    if (options.seed) std::srand(*options.seed);
    AudioEngine::instance().reset();
    Director* director = Director::getInstance();
    director->reset();
    // The engine's defaults; the application sets its own when it launches.
    director->setDesignResolutionSize(480, 800, ResolutionPolicy::FIXED_WIDTH);
    director->setFrameSize(options.frameSize.width, options.frameSize.height);
    director->startAnimation();
    // The callbacks hold this harness's address, which is why shutdown takes them off the
    // dispatcher again.
    observeTouches();
    lastTouch_ = TouchReport{};
    watching_ = false;
    frames_ = 0;
    stopRequested_ = false;
    app_ = nullptr;
    gameFactory_ = options.application;
    booted_ = true;
    gCurrent = this;
    return true;
}

bool Harness::launch(Application* app) {
    if (!booted_ || !app) return false;
    // Set before the launch hook runs, so application() already answers inside it. It stays set
    // when the hook returns false, until shutdown or the next boot.
    app_ = app;
    if (!app->applicationDidFinishLaunching()) {
        log("harness: the application did not launch");
        return false;
    }
    step(1);
    return true;
}

bool Harness::launchOwned(std::unique_ptr<Application> app, std::string* error) {
    if (!booted_) {
        if (error) *error = "the harness is not booted";
        return false;
    }
    // Ownership is taken before the launch is tried: a delegate whose launch fails still lives
    // until shutdown, because app_ points to it.
    ownedApp_ = std::move(app);
    if (!ownedApp_) {
        if (error) *error = "no game is linked";
        return false;
    }
    if (!launch(ownedApp_.get())) {
        if (error) *error = "the game did not launch";
        return false;
    }
    return true;
}

bool Harness::launchGame(std::string* error) {
    // Without a factory a null application is passed on, which launchOwned reports as no game
    // being linked.
    return launchOwned(gameFactory_ ? gameFactory_() : nullptr, error);
}

bool Harness::runScene(Scene* scene) {
    if (!booted_ || !scene) return false;
    Director::getInstance()->runWithScene(scene);
    step(1);
    return true;
}

void Harness::shutdown() {
    if (!booted_) return;
    // Cleared first: callbacks run by the steps below may call step() or shutdown(), and both then
    // return without doing anything.
    booted_ = false;
    // Requests still under way are answered now, while their senders' scenes exist, rather
    // than in a later boot's frames.
    HttpClient::instance().cancelAll();
    Director::getInstance()->getEventDispatcher()->setTouchObserver({});
    watching_ = false;
    touchTarget_.reset();
    isBlindClaimer_ = nullptr;
    Director::getInstance()->reset();
    // And those that screens leaving with the scenes sent (the end board's upload): a later
    // boot never delivers an answer to this one's objects.
    HttpClient::instance().cancelAll();
    HostRegistry::instance().clear();
    // Comes after the scenes have gone, so Java calls they make while leaving still find their
    // methods.
    FakeJava::instance().clear();
    AudioEngine::instance().reset();
    // The store is closed after the scenes and requests have ended, so their last sets are still
    // written, and before its temporary files are removed.
    KeyValueStore::instance().flush();
    KeyValueStore::instance().close();
    KeyValueStore::instance().openInMemory();
    if (ownsStoreFile_) removeStoreFiles(storePath_);
    ownsStoreFile_ = false;
    Clock::instance().useRealTime();
    app_ = nullptr;
    // Its scenes are gone; the delegate goes last.
    ownedApp_.reset();
    gameFactory_ = nullptr;
    if (gCurrent == this) gCurrent = nullptr;
}

namespace {
// Processor time used by the calling thread alone: 2 s and 500000000 ns give 2.5.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One observer for the whole process, created at first use. Shutdown does not drop it, so it goes
// on into later boots.
Harness::FrameObserver& frameObserver() {
    static Harness::FrameObserver observer;
    return observer;
}
}  // namespace

void Harness::setFrameObserver(FrameObserver observer) {
    frameObserver() = std::move(observer);
}

void Harness::frame() {
    // The wall clock moves first: what a frame does happens at the frame's time.
    Clock::instance().advance(kFrameDt);
    if (const FrameObserver& observe = frameObserver()) {
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        Director::getInstance()->mainLoop(kFrameDt);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const double cpu = threadCpuSeconds() - cpuStart;
        // Counted before the observer is called, so frameCount() read there includes the frame
        // just measured.
        ++frames_;
        observe(FrameTime{took.count(), cpu});
        return;
    }
    Director::getInstance()->mainLoop(kFrameDt);
    ++frames_;
}

void Harness::step(int frames) {
    // The flags are checked before each frame: a stop requested during the third of ten frames
    // lets that one finish and skips the other seven. Zero or fewer frames run nothing.
    for (int i = 0; i < frames && booted_ && !stopRequested_; ++i) frame();
}

void Harness::wait(double seconds) {
    if (seconds <= 0) return;
    // Rounded to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 (0.6 rounded), and 0.005 s
    // gives none (0.3 rounded).
    step(static_cast<int>(std::llround(seconds * kFramesPerSecond)));
}

void Harness::advanceClock(double seconds) {
    Clock::instance().advance(seconds);
}

namespace {

// The node itself does not count as its own ancestor, and a null node has none.
bool isAncestorOf(const Node* ancestor, const Node* node) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

void Harness::observeTouches() {
    EventDispatcher::TouchObserver observer;
    observer.began = [this] {
        // Outside a watched frame the callbacks leave the report alone, so lastTouch() keeps its
        // answer while later frames run.
        if (!watching_) return;
        lastTouch_.fate = TouchReport::Fate::Served;
    };
    observer.claimed = [this](Node* claimer) {
        if (!watching_) return;
        ++lastTouch_.claims;
        const Node* target = touchTarget_.get();
        // A listener of fixed priority belongs to no node: nothing says it is not the target's.
        const bool holder = target && claimer && isAncestorOf(claimer, target);
        const bool blind = holder && isBlindClaimer_ && isBlindClaimer_(claimer);
        // Without a target, any claim counts as reached. With one, a button claiming for its label
        // does (an ancestor that is not blind), and so does a child claiming for its parent. A
        // blind backdrop around the target, or a node elsewhere in the tree, does not.
        if (!target || !claimer || claimer == target || (holder && !blind) || isAncestorOf(target, claimer)) {
            lastTouch_.reachedTarget = true;
        } else if (lastTouch_.takenBy.empty()) {
            // The first such claimer is kept and later ones are passed over. It is stored as text,
            // so the report does not depend on the node staying alive.
            lastTouch_.takenBy = describeNode(claimer);
            lastTouch_.takenByHolder = holder;
        }
    };
    observer.dropped = [this] {
        // Fills in a fate that is still open; a touch already marked as served keeps that.
        if (watching_ && lastTouch_.fate == TouchReport::Fate::NotRun)
            lastTouch_.fate = TouchReport::Fate::Dropped;
    };
    Director::getInstance()->getEventDispatcher()->setTouchObserver(std::move(observer));
}

void Harness::watchTouch(Node* target) {
    lastTouch_ = TouchReport{};
    // Replaces the target of the previous touch; null, for a touch aimed at a point, just releases
    // it.
    touchTarget_.reset(target);
    // A began while a touch is down is ignored by the dispatcher before any listener sees it.
    if (Director::getInstance()->getEventDispatcher()->hasActiveTouch()) {
        lastTouch_.fate = TouchReport::Fate::Ignored;
        return;
    }
    watching_ = true;
}

std::string Harness::describeNode(const Node* node) {
    if (!node) return "(none)";
    std::vector<int> tags;
    // Climbs until a node without a parent, whose own tag is left out. Tags are gathered from the
    // bottom up and joined in reverse: 1, 102, 88 becomes "88/102/1". A node without a parent
    // yields no tags and is called "scene".
    for (const Node* n = node; n && n->getParent(); n = n->getParent()) tags.push_back(n->getTag());
    std::string text;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        if (!text.empty()) text += '/';
        text += std::to_string(*it);
    }
    if (text.empty()) text = "scene";
    text += ' ';
    text += node->getDumpType();
    const std::string name = node->getDumpName();
    if (!name.empty()) text += " " + name;
    return text;
}

void Harness::touchDown(const Vec2& p) {
    watchTouch(nullptr);
    Director::getInstance()->getEventDispatcher()->queueTouchBegan(p);
    step(1);
    // Watching ends with the frame, but the finger stays down: until touchUp, a further tap is
    // reported as ignored.
    watching_ = false;
}

void Harness::touchMove(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->queueTouchMoved(p);
    step(1);
}

void Harness::touchUp(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->queueTouchEnded(p);
    step(1);
}

void Harness::tap(const Vec2& p) {
    watchTouch(nullptr);
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->queueTouchBegan(p);
    // Both phases are queued before the one frame, so a tap costs a single frame, where touchDown
    // and touchUp take one each.
    d->queueTouchEnded(p);
    step(1);
    watching_ = false;
}

bool Harness::drag(const std::vector<Vec2>& points, double everySeconds) {
    if (points.size() < 2) return false;
    // Frames from one point to the next, at least one. 0.1 s gives 6: five idle frames and the one
    // that touchMove runs. With 0 the gap is 1 and step(0) adds nothing.
    int gap = std::max(1, static_cast<int>(std::llround(everySeconds * kFramesPerSecond)));
    touchDown(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        step(gap - 1);
        if (i + 1 < points.size())
            touchMove(points[i]);
        else {
            // The last point is reached by a move, then lifted there.
            touchMove(points[i]);
            touchUp(points[i]);
        }
    }
    return true;
}

Vec2 Harness::tapPointOf(const Node* node) {
    Rect box = node->getBoundingBox();
    // The bounding box is in the parent's space, so the parent's transform is applied; the node's
    // own would count its position twice. A node without a parent has its box used as it is.
    if (const Node* parent = node->getParent()) box = parent->getNodeToWorldTransform().applyToRect(box);
    return Vec2(box.getMidX(), box.getMidY());
}

bool Harness::tapNode(Node* node, std::string* error) {
    if (!node) {
        if (error) *error = "no node";
        return false;
    }
    if (!node->isShownInTree()) {
        if (error) *error = "the node is hidden";
        return false;
    }
    // The tap may remove the node from its scene; this reference keeps it alive until the function
    // is done.
    RefPtr<Node> keep(node);
    const Vec2 at = tapPointOf(node);
    watchTouch(node);
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->queueTouchBegan(at);
    d->queueTouchEnded(at);
    step(1);
    watching_ = false;
    touchTarget_.reset();
    // True means that the tap was sent, not that something took it; lastTouch() tells what became
    // of it.
    return true;
}

bool Harness::press(const std::string& tagPath, std::string* error) {
    Node* node = find(tagPath, error);
    if (!node) return false;
    if (!tapNode(node, error)) {
        // Puts the path before the reason, as in "22/7/1: the node is hidden".
        if (error) *error = tagPath + ": " + *error;
        return false;
    }
    return true;
}

void Harness::back() {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->queueKeyPressed(KeyCode::KEY_BACK);
    d->queueKeyReleased(KeyCode::KEY_BACK);
    step(1);
}

bool Harness::waitForHttp(double maxSeconds) {
    const bool answered = HttpClient::instance().waitForTransfers(maxSeconds);
    // Runs after a timeout too, so the answers that did arrive are delivered even when the result
    // is false.
    step(1);
    return answered;
}

bool Harness::type(const std::string& text, std::string* error) {
    if (!insertTextIntoAttachedField(text, error)) return false;
    step(1);
    return true;
}

void Harness::background() {
    // No frame follows, unlike after the input calls: what the hook changes shows in the dumps,
    // and further effects wait for the next step.
    if (app_) app_->applicationDidEnterBackground();
}

void Harness::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

Scene* Harness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

Node* Harness::find(const std::string& tagPath, std::string* error) const {
    return findByTagPath(runningScene(), tagPath, error);
}

std::string Harness::dumpScene() const {
    return dumpNodeTree(runningScene());
}

std::string Harness::dumpStore() const {
    return dumpKeyValueStore();
}

std::string Harness::dumpAudio() const {
    // The qualifier is needed: inside the class the plain name finds this method, which would call
    // itself without end.
    return engine::dumpAudio();
}

std::string Harness::dumpJava() const {
    // Reading empties the record, though the method is const: a second dump shows just the calls
    // made since.
    return FakeJava::instance().takeCallsJson();
}

std::optional<std::string> Harness::dump(const std::string& name, std::string* error) const {
    if (name == "scene") return dumpScene();
    if (name == "store") return dumpStore();
    if (name == "audio") return dumpAudio();
    if (name == "java") return dumpJava();
    // Registered dumps come after the built-in names, so one registered as "scene" is not reached
    // from here.
    if (const DumpFunction* fn = HostRegistry::instance().findDump(name)) return (*fn)();
    if (error) {
        std::string known = "scene, store, audio, java";
        for (const std::string& n : HostRegistry::instance().dumpNames()) known += ", " + n;
        *error = "no dump named '" + name + "' (known: " + known + ")";
    }
    return std::nullopt;
}

bool Harness::shot(const std::string& pngPath, std::string* error) const {
    return writeSchematicPng(runningScene(), visibleSize(), pngPath, error);
}

Size Harness::visibleSize() const {
    return Director::getInstance()->getVisibleSize();
}

}  // namespace engine
