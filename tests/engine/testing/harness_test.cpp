/*
 * Drives a real Harness through its public calls and checks what comes back: touches and keys
 * recorded by a probe node, JSON dumps parsed again, a store file opened with plain SQLite, and
 * pictures read back from disk. The fixture boots a fresh harness with a known clock and an empty
 * scene for its tests, while the HarnessBoot tests do their own booting because boot, launch and
 * shutdown are what they check. The store, the audio engine, the fake Java side and the registry
 * are reached through process-wide instances, so a test sets them up after boot. Nodes are added
 * and a frame stepped before input is sent to them.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/asset_catalogue.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/text_field.h"
#include "engine/services/audio_engine.h"
#include "engine/services/clock.h"
#include "engine/services/java_bridge.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/host_registry.h"
#include "engine/testing/schematic.h"
#include "testing_support.h"

using namespace engine;
using testing_test::parseJson;
using testing_test::ProbeNode;

namespace {

namespace fs = std::filesystem;

// Only makes a name and creates nothing; a test that writes there removes the file itself. The
// process id keeps test processes that run at the same time from sharing a file.
std::string tempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelmora-harness-test-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A node that records the touch phases it gets, claiming touches inside its box.
class TouchProbe : public Node {
public:
    // The caller does not own the result, since autorelease has already been called on it. The
    // tests hand it to a parent with addChild before they step a frame.
    static TouchProbe* create() {
        auto* n = new TouchProbe();
        n->init();
        n->autorelease();
        return n;
    }
    // The listeners are registered here and not in create, so a probe hears nothing until it is
    // part of the running scene. Both are tied to this node, which lets its place in the scene
    // decide when it is asked.
    void onEnter() override {
        Node::onEnter();
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Returning false leaves the touch unclaimed and records nothing, and then no moved or
        // ended phase follows either. A tap outside the box therefore leaves the phases empty.
        l->onTouchBegan = [this](Touch* t, Event*) {
            if (!hitTest(t->getLocation())) return false;
            phases.push_back("began " + where(t));
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) { phases.push_back("moved " + where(t)); };
        l->onTouchEnded = [this](Touch* t, Event*) { phases.push_back("ended " + where(t)); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
        // The key listener makes no hit test, so a probe without any size still records keys.
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [this](KeyCode key, Event*) { keys.push_back(static_cast<int>(key)); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, this);
    }
    // Cuts the coordinates to whole numbers, so a touch at 120.0, 130.0 reads "120,130" and the
    // tests can compare exact text.
    static std::string where(Touch* t) {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    }
    std::vector<std::string> phases;
    std::vector<int> keys;
};

// An ASSERT that fails in SetUp keeps the test body from running, so the tests may rely on a
// booted harness and a running scene. The harness is a member and is made anew for each test; the
// scene pointer is a plain reference to a node and frees nothing.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        // A fixed start makes later clock readings predictable down to the second.
        options.clockStart = 1000000;
        ASSERT_TRUE(harness.boot(options));
        scene = Scene::create();
        ASSERT_TRUE(harness.runScene(scene));
    }
    Harness harness;
    Scene* scene = nullptr;
};

TEST_F(HarnessTest, FramesMoveTheFakeClockAndTimers) {
    int calls = 0;
    // With an interval of half a second, the 60 frames of the one second waited below make the
    // timer fire twice.
    scene->schedule([&](float) { ++calls; }, "tick", 0.5f);
    std::uint64_t before = harness.frameCount();
    harness.wait(1.0);
    EXPECT_EQ(harness.frameCount() - before, 60u);
    EXPECT_EQ(calls, 2);
    // The boot frame and one second of frames.
    EXPECT_EQ(Clock::instance().now(), 1000001);
    // Moves the clock alone: 1000001 + 3600 = 1003601, while the frame count stays at 60. Time
    // that passes this way runs no frames.
    harness.advanceClock(3600);
    EXPECT_EQ(Clock::instance().now(), 1003601);
    EXPECT_EQ(harness.frameCount() - before, 60u);
}

TEST_F(HarnessTest, TouchesReachListenersAtDesignCoordinates) {
    TouchProbe* probe = TouchProbe::create();
    // The position is the lower left corner here, so the box spans 100 to 150 on both axes:
    // 120,130 falls inside it and 10,10 outside.
    probe->setPosition(100, 100);
    probe->setContentSize(Size(50, 50));
    scene->addChild(probe, 0, 4);
    harness.step();
    harness.tap(Vec2(120, 130));
    harness.tap(Vec2(10, 10));  // outside: nobody claims it
    EXPECT_EQ(probe->phases, (std::vector<std::string>{"began 120,130", "ended 120,130"}));
    probe->phases.clear();
    // The first point is the press, each later one a move, and the release comes at the last point
    // again. Three points thus give four phases, with 140,120 appearing twice.
    ASSERT_TRUE(harness.drag({Vec2(101, 101), Vec2(110, 110), Vec2(140, 120)}));
    EXPECT_EQ(probe->phases,
              (std::vector<std::string>{"began 101,101", "moved 110,110", "moved 140,120", "ended 140,120"}));
    // A single point is no path, so the drag is refused.
    EXPECT_FALSE(harness.drag({Vec2(1, 1)}));
}

TEST_F(HarnessTest, PressTapsTheCentreOfANodeByTagPath) {
    Node* holder = Node::create();
    // The expected centre adds up along the path: 200 + 10 + 40 / 2 = 230 across and 300 + 20 + 60
    // / 2 = 350 up.
    holder->setPosition(200, 300);
    scene->addChild(holder, 0, 22);
    TouchProbe* probe = TouchProbe::create();
    probe->setPosition(10, 20);
    probe->setContentSize(Size(40, 60));
    holder->addChild(probe, 0, 7);
    harness.step();
    std::string error;
    ASSERT_TRUE(harness.press("22/7", &error)) << error;
    EXPECT_EQ(probe->phases, (std::vector<std::string>{"began 230,350", "ended 230,350"}));
    EXPECT_FALSE(harness.press("22/8", &error));
    EXPECT_NE(error.find("22/8"), std::string::npos);
    // A hidden node is still found by its path but cannot be pressed. The error has to tell this
    // case from a path that leads nowhere, which is named in the message above.
    probe->setVisible(false);
    EXPECT_FALSE(harness.press("22/7", &error));
    EXPECT_NE(error.find("hidden"), std::string::npos);
}

// What became of a touch, for the host to say why a tap did nothing: who claimed it, whether
// it reached the node it was aimed at, and touches that never reached a listener.
TEST_F(HarnessTest, TheTouchReportSaysWhoTookATouchOrWhyNoneDid) {
    using Fate = Harness::TouchReport::Fate;
    Node* holder = Node::create();
    scene->addChild(holder, 0, 22);
    TouchProbe* button = TouchProbe::create();
    button->setPosition(100, 100);
    button->setContentSize(Size(50, 50));
    holder->addChild(button, 0, 7);
    // Has no listener of its own. It sits in the button's corner with its centre at 105,105,
    // inside the button's box, so the button claims a tap aimed at it.
    Node* inside = Node::create();
    inside->setContentSize(Size(10, 10));
    button->addChild(inside, 0, 1);
    harness.step();

    harness.tap(Vec2(300, 300));  // where nothing is
    // Served means that the touch was handed to the listeners, not that one took it; the count of
    // claims tells the two apart.
    EXPECT_EQ(harness.lastTouch().fate, Fate::Served);
    EXPECT_EQ(harness.lastTouch().claims, 0);
    ASSERT_TRUE(harness.tapNode(button));
    EXPECT_EQ(harness.lastTouch().claims, 1);
    EXPECT_TRUE(harness.lastTouch().reachedTarget);
    // A node inside the one that claims is reached through it.
    ASSERT_TRUE(harness.tapNode(inside));
    EXPECT_TRUE(harness.lastTouch().reachedTarget);

    // A node drawn over the button takes its touch; named by its path.
    TouchProbe* cover = TouchProbe::create();
    // Covers the button from 0,0 on, and its higher order of 5 against the holder's 0 lets it
    // claim and swallow the touch first.
    cover->setContentSize(Size(480, 800));
    scene->addChild(cover, 5, 9);
    harness.step();
    ASSERT_TRUE(harness.tapNode(button));
    EXPECT_FALSE(harness.lastTouch().reachedTarget);
    // The text is the tag path followed by the type, which reads Node for a TouchProbe.
    EXPECT_EQ(harness.lastTouch().takenBy, "9 Node");
    EXPECT_FALSE(harness.lastTouch().takenByHolder);
    cover->removeFromParent();
    harness.step();

    // A holder that only blocks: its claim does not reach the node it holds.
    TouchProbe* blocker = TouchProbe::create();
    blocker->setContentSize(Size(480, 800));
    scene->addChild(blocker, 6, 10);
    Node* dead = Node::create();
    dead->setPosition(200, 200);
    dead->setContentSize(Size(40, 40));
    blocker->addChild(dead, 0, 3);
    harness.step();
    ASSERT_TRUE(harness.tapNode(dead));
    // By default a claim by a node that holds the target counts as reaching it, just as with the
    // button and the node inside it.
    EXPECT_TRUE(harness.lastTouch().reachedTarget);  // without a word about blind holders
    // Marks the blocker as a node whose claim says nothing about its children. The same tap is now
    // reported as taken by the holder, and the target as not reached.
    harness.setBlindClaimer([blocker](const Node* n) { return n == blocker; });
    ASSERT_TRUE(harness.tapNode(dead));
    EXPECT_FALSE(harness.lastTouch().reachedTarget);
    EXPECT_TRUE(harness.lastTouch().takenByHolder);
    EXPECT_EQ(harness.lastTouch().takenBy, "10 Node");

    // A touch while another is down, and touches during a transition, reach no listener.
    harness.touchDown(Vec2(300, 300));
    harness.tap(Vec2(300, 300));
    EXPECT_EQ(harness.lastTouch().fate, Fate::Ignored);
    // Lifts the first touch, so that the taps below meet the transition and not a finger still
    // down.
    harness.touchUp(Vec2(300, 300));
    // The fade lasts one second, about 60 frames, so two frames later it is still running. The
    // ASSERT makes sure of that before the touches are judged.
    Director::getInstance()->replaceScene(TransitionFade::create(1, Scene::create()));
    harness.step(2);
    ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
    harness.tap(Vec2(120, 120));
    EXPECT_EQ(harness.lastTouch().fate, Fate::Dropped);
    harness.touchDown(Vec2(120, 120));
    EXPECT_EQ(harness.lastTouch().fate, Fate::Dropped);
}

TEST_F(HarnessTest, BackKeyAndTyping) {
    TouchProbe* probe = TouchProbe::create();
    scene->addChild(probe);
    harness.step();
    harness.back();
    EXPECT_EQ(probe->keys, (std::vector<int>{static_cast<int>(KeyCode::KEY_BACK)}));
    std::string error;
    // Typing needs a text field that is attached to the keyboard. None is yet, so the call fails
    // with a message; the same call works once attachWithIME has succeeded below.
    EXPECT_FALSE(harness.type("hello", &error));
    EXPECT_FALSE(error.empty());

    TextField* field = TextField::create("name");
    scene->addChild(field);
    harness.step();
    ASSERT_TRUE(field->attachWithIME());
    ASSERT_TRUE(harness.type("Ann Lee", &error)) << error;
    EXPECT_EQ(field->getString(), "Ann Lee");
}

// Cells another tool wrote: the dump shows what the game reads and stays valid JSON whatever
// bytes the keys hold.
TEST_F(HarnessTest, StoreDumpShowsWhatTheGameReadsAndIsAlwaysValidJson) {
    KeyValueStore& store = KeyValueStore::instance();
    store.setIntegerForKey("m_iQianBi", 300);
    // The store's writer commits the set at once: the other tool waits for its lock, as a tool
    // sharing the file must.
    ASSERT_TRUE(store.waitForCommits());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.path().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    // The number under 'wide' is 2^32 + 5, too large for an int; the game reads its low 32 bits,
    // so the dump must show 5. The casts put raw bytes into text keys that could not be written as
    // plain SQL text.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES ('text', 'abc'), ('blob', x'01'), ('wide', 4294967301),"
                           "(CAST(x'41ff42' AS TEXT), 1), (CAST(x'c3a9e282ac' AS TEXT), 2),"
                           "(CAST(x'ed9fbfeda080f4908080' AS TEXT), 3), (CAST(x'0a2200' AS TEXT), 4)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // A cell that holds text is no integer, so the game gets its own default, 17. The dump shows
    // such a cell as null.
    EXPECT_EQ(store.getIntegerForKey("text", 17), 17);

    const std::string line = *harness.dump("store");
    rapidjson::Document doc;
    // Without this flag RapidJSON lets malformed UTF-8 inside strings pass, and the check for
    // valid JSON would miss the very bytes this test is about.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str(), line.size());
    ASSERT_FALSE(doc.HasParseError()) << line;
    // Each byte that belongs to no valid UTF-8 sequence turns into one replacement character. In
    // the longest key the first three bytes are valid and stay, and the seven after them become
    // seven replacements. The last key is built with its length because it ends in a zero byte.
    struct Case {
        std::string key;
        int value;  // -1: null
    } cases[] = {
        {"m_iQianBi", 300},
        {"text", -1},
        {"blob", -1},
        {"wide", 5},
        {"A\xEF\xBF\xBD"
         "B",
         1},                          // a stray byte
        {"\xC3\xA9\xE2\x82\xAC", 2},  // valid UTF-8 kept
        {"\xED\x9F\xBF\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         3},
        {std::string("\n\"\0", 3), 4},
    };
    // Eight members, one for the store's own key and seven for the inserted rows: no cell is left
    // out, and no two keys fall together after the replacements.
    EXPECT_EQ(doc.MemberCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The length is passed along because a name taken as a C string would end at the zero byte
        // of the last key.
        rapidjson::Value name(c.key.data(), static_cast<rapidjson::SizeType>(c.key.size()));
        auto it = doc.FindMember(name);
        ASSERT_NE(it, doc.MemberEnd());
        if (c.value < 0)
            EXPECT_TRUE(it->value.IsNull());
        else
            EXPECT_EQ(it->value.GetInt(), c.value);
    }
}

TEST_F(HarnessTest, DumpsOfServicesAndRegisteredOnes) {
    KeyValueStore::instance().setIntegerForKey("m_iCoins", 42);
    auto store = parseJson(*harness.dump("store"));
    EXPECT_EQ(store["m_iCoins"].GetInt(), 42);

    AudioEngine::instance().playBackgroundMusic("Music/map.mp3", true);
    // The music and its playing state describe the present, whereas the list of calls is emptied
    // by the dump that reports it.
    auto audio = parseJson(harness.dumpAudio());
    EXPECT_STREQ(audio["music"].GetString(), "Music/map.mp3");
    EXPECT_TRUE(audio["playing"].GetBool());
    ASSERT_EQ(audio["calls"].Size(), 1u);
    EXPECT_STREQ(audio["calls"][0][0].GetString(), "playBackgroundMusic");
    // The calls are those since the last dump.
    EXPECT_EQ(parseJson(harness.dumpAudio())["calls"].Size(), 0u);

    auto sceneDump = parseJson(*harness.dump("scene"));
    EXPECT_STREQ(sceneDump["type"].GetString(), "Scene");

    // The text of a registered dump is returned exactly as the function made it.
    HostRegistry::instance().addDump("board", [] { return std::string("{\"moves\":3}"); });
    EXPECT_EQ(*harness.dump("board"), "{\"moves\":3}");
    std::string error;
    EXPECT_FALSE(harness.dump("nothing", &error));
    EXPECT_NE(error.find("board"), std::string::npos);  // the error lists what exists
}

TEST_F(HarnessTest, FakeJavaRecordsAndAnswers) {
    FakeJava& fake = FakeJava::instance();
    fake.addMethod("app/Main", "GetStatus", "()I", JavaResult(1));
    fake.addMethod("app/Main", "GetName", "()Ljava/lang/String;", JavaResult(std::string("1.0")));
    fake.addMethod("app/Main", "Count", "(ILjava/lang/String;)V");
    JavaBridge& bridge = JavaBridge::instance();
    EXPECT_EQ(bridge.callInt("app/Main", "GetStatus", "()I"), 1);
    bridge.call("app/Main", "Count", "(ILjava/lang/String;)V",
                {JavaArg(3), JavaArg(std::string("{\"a\":1}"))});

    // The text is read according to the method's return type: "zero" is refused for an int, while
    // any text suits a string. The word "missing" takes the method away, and a name that was never
    // added is an error.
    struct Case {
        const char* method;
        const char* value;
        bool ok;
    } cases[] = {
        {"GetStatus", "0", true}, {"GetStatus", "zero", false}, {"GetName", "2.5 beta", true},
        {"Nope", "1", false},     {"Count", "missing", true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(fake.setAnswer(c.method, c.value, &error), c.ok) << c.method << " " << c.value;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    // The answer is 0, from the first case: the refused "zero" after it left the earlier answer in
    // place.
    EXPECT_EQ(bridge.callInt("app/Main", "GetStatus", "()I"), 0);
    EXPECT_EQ(bridge.callString("app/Main", "GetName", "()Ljava/lang/String;"), "2.5 beta");
    EXPECT_FALSE(bridge.lookup("app/Main", "Count", "(ILjava/lang/String;)V"));
    // Calls are listed in order, each as its name followed by its arguments. Setting answers and
    // looking methods up leave no entry, so just the four real calls appear.
    EXPECT_EQ(harness.dumpJava(),
              "{\"calls\":[[\"GetStatus\"],[\"Count\",3,\"{\\\"a\\\":1}\"],[\"GetStatus\"],[\"GetName\"]]}");
    EXPECT_EQ(harness.dumpJava(), "{\"calls\":[]}");
    // Any value brings a removed method back.
    ASSERT_TRUE(fake.setAnswer("Count", "present", nullptr));
    EXPECT_TRUE(bridge.lookup("app/Main", "Count", "(ILjava/lang/String;)V"));
    // "default" drops a set answer, also on a removed method.
    ASSERT_TRUE(fake.setAnswer("GetStatus", "missing", nullptr));
    ASSERT_TRUE(fake.setAnswer("GetStatus", "default", nullptr));
    // Gives 1, the answer the method was added with, and not the 0 that was set in between.
    EXPECT_EQ(bridge.callInt("app/Main", "GetStatus", "()I"), 1);
}

TEST_F(HarnessTest, FakeJavaKeepsOnlyTheMostRecentCallsUntilDumped) {
    FakeJava& fake = FakeJava::instance();
    fake.addMethod("app/Main", "Count", "(I)V");
    const int limit = static_cast<int>(FakeJava::kCallRecordLimit);
    // Two calls more than the record holds, with arguments 0 to limit + 1. The oldest two are
    // dropped, so the first one kept carries 2 and the last limit + 1.
    for (int i = 0; i < limit + 2; ++i)
        JavaBridge::instance().call("app/Main", "Count", "(I)V", {JavaArg(i)});
    ASSERT_EQ(fake.countCalls("Count"), FakeJava::kCallRecordLimit);
    EXPECT_EQ(std::get<int>(fake.calls().front().args[0]), 2);
    EXPECT_EQ(std::get<int>(fake.calls().back().args[0]), limit + 1);
    const std::string dump = harness.dumpJava();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(dump.rfind("{\"calls\":[[\"Count\",2],", 0), 0u) << dump.substr(0, 40);
    EXPECT_EQ(harness.dumpJava(), "{\"calls\":[]}");
}

TEST_F(HarnessTest, FrameObserverSeesEveryFrameUntilCleared) {
    std::vector<Harness::FrameTime> seen;
    Harness::setFrameObserver([&](const Harness::FrameTime& t) { seen.push_back(t); });
    harness.step(3);
    // The observer is set on the class and not on one harness, and it refers to a local vector.
    // Clearing it before the test ends keeps later frames from writing to a vector that is gone.
    Harness::setFrameObserver({});
    harness.step(2);
    ASSERT_EQ(seen.size(), 3u);
    for (const Harness::FrameTime& t : seen) {
        // Real timings differ from run to run, so no more than their sign can be checked.
        EXPECT_GE(t.wall, 0);
        EXPECT_GE(t.cpu, 0);
    }
}

// Counts the hooks it receives. It also runs a scene at launch, which is why the harness has a
// running scene afterwards.
struct CountingApp : Application {
    bool applicationDidFinishLaunching() override {
        ++launched;
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int launched = 0, backgrounds = 0, foregrounds = 0;
};

TEST(HarnessBoot, LaunchesTheApplicationAndForwardsItsHooks) {
    Harness harness;
    ASSERT_TRUE(harness.boot(HarnessOptions{}));
    CountingApp app;
    ASSERT_TRUE(harness.launch(&app));
    EXPECT_EQ(app.launched, 1);
    EXPECT_NE(harness.runningScene(), nullptr);
    harness.background();
    harness.foreground();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

TEST(HarnessBoot, EarlierAssetRootsOverrideLaterCatalogues) {
    Harness harness;
    HarnessOptions options;
    // The order matters: a picture is taken from the first root that offers it. The fixture
    // directory must be a string literal, since the paths are joined to it at compile time.
    options.assetRoots = {PELMORA_FIXTURE_DIR "/host/override", PELMORA_FIXTURE_DIR "/host/base"};
    ASSERT_TRUE(harness.boot(options));
    EXPECT_EQ(AssetCatalogue::instance().pictureSize("Fruit_1.png"), Size(70, 72));
    EXPECT_EQ(AssetCatalogue::instance().pictureSize("Fruit_2.png"), Size(60, 60));
}

TEST(HarnessBoot, LaunchGameMakesTheApplicationWithTheFactoryOfItsBoot) {
    int made = 0;
    CountingApp* app = nullptr;
    {
        Harness harness;
        HarnessOptions options;
        // The harness owns the application that the factory returns. The pointer kept in app is
        // for comparing and reading the counters, and is not used after shutdown.
        options.application = [&]() -> std::unique_ptr<Application> {
            ++made;
            auto owned = std::make_unique<CountingApp>();
            app = owned.get();
            return owned;
        };
        ASSERT_TRUE(harness.boot(options));
        std::string error;
        ASSERT_TRUE(harness.launchGame(&error)) << error;
        EXPECT_EQ(made, 1);
        EXPECT_EQ(harness.application(), app);
        EXPECT_EQ(app->launched, 1);
        harness.shutdown();
        // The next boot starts without a game unless it is given one again.
        ASSERT_TRUE(harness.boot(HarnessOptions{}));
        // The factory belonged to the options of the first boot and is not carried over, so
        // nothing more is made.
        EXPECT_FALSE(harness.launchGame(&error));
        EXPECT_EQ(made, 1);
    }
}

TEST(HarnessBoot, LaunchGameWithoutAGameFails) {
    Harness harness;
    ASSERT_TRUE(harness.boot(HarnessOptions{}));
    std::string error;
    EXPECT_FALSE(harness.launchGame(&error));
    EXPECT_EQ(error, "no game is linked");
}

TEST(HarnessBoot, TemporaryStoreIsRemovedAtShutdown) {
    // Declared outside the block, because the path is needed after the harness is gone. No
    // shutdown is called: leaving the block must be enough to remove the store.
    std::string path;
    {
        Harness harness;
        ASSERT_TRUE(harness.boot(HarnessOptions{}));
        path = harness.storePath();
        KeyValueStore::instance().setIntegerForKey("k", 1);
        EXPECT_TRUE(fs::exists(path));
        // A second harness cannot boot while this one runs.
        Harness other;
        EXPECT_FALSE(other.boot(HarnessOptions{}));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(HarnessBoot, CorruptStoreFailsAndIsLeftUntouched) {
    std::string path = tempPath("corrupt.sqlite3");
    // These bytes do not begin with the header of an SQLite file, so the store cannot be opened.
    // Boot has to fail, name the file, and neither replace nor repair it, which the comparison of
    // the bytes below proves.
    std::string garbage(4096, 'x');
    std::ofstream(path, std::ios::binary) << garbage;
    Harness harness;
    HarnessOptions options;
    options.storePath = path;
    std::string error;
    EXPECT_FALSE(harness.boot(options, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    std::ifstream in(path, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
    fs::remove(path);
}

// Reads a PNG back; empty when it is not one.
std::vector<std::uint8_t> readPng(const std::string& path, int& w, int& h) {
    // libpng's simplified interface wants a zeroed structure with the version set before the first
    // call. The format is chosen after the header is read and before the size is computed, because
    // the buffer size depends on it. The result has four bytes per pixel with the top row first,
    // and w and h are set only on success.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return px;
}

TEST_F(HarnessTest, ShotDrawsVisibleNodesIntoAPng) {
    // Design and frame size are equal, so one design unit is one pixel and node positions can be
    // used directly to look up pixels.
    Director::getInstance()->setDesignResolutionSize(480, 800, ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setFrameSize(480, 800);
    ProbeNode* shown = ProbeNode::create("Fruit_1.png");
    shown->setPosition(100, 100);
    shown->setContentSize(Size(60, 60));
    scene->addChild(shown);
    ProbeNode* hidden = ProbeNode::create("Fruit_2.png");
    hidden->setPosition(300, 100);
    hidden->setContentSize(Size(60, 60));
    hidden->setVisible(false);
    scene->addChild(hidden);
    std::string path = tempPath("shot.png");
    std::string error;
    ASSERT_TRUE(harness.shot(path, &error)) << error;
    int w = 0, h = 0;
    auto px = readPng(path, w, h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 800);
    // Takes design coordinates, which count up from the bottom, while the picture's rows count
    // down from the top. For 130,110 in a height of 800 the row is 800 - 1 - 110 = 689. It refers
    // to px, w and h themselves, so after the second shot it reads the new picture.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Sampled in a corner outside both boxes, so the test need not know the background colour.
    std::vector<int> background = at(5, 5);
    EXPECT_NE(at(130, 110), background);  // inside the shown box (below its name)
    EXPECT_EQ(at(330, 110), background);  // the hidden one is not drawn

    // A subsystem can choose the fill of its own pictures.
    HostRegistry::instance().setShotColouring([](const Node& n) -> std::optional<Color3B> {
        // A node with no colour of its own choosing gets nullopt, which leaves its fill to the
        // default.
        if (n.getDumpName() == "Fruit_1.png") return Color3B(255, 0, 0);
        return std::nullopt;
    });
    ASSERT_TRUE(harness.shot(path, &error)) << error;
    px = readPng(path, w, h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(at(130, 110), (std::vector<int>{255, 0, 0}));
    fs::remove(path);
    // The directory does not exist, so the file cannot be created; the failure must come back as
    // false with the path in the message.
    EXPECT_FALSE(writeSchematicPng(scene, Size(480, 800), "/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

}  // namespace
