/*
 * Checks the property list reader at three levels: whole values from text or file, the small
 * point, size and rectangle texts, and the dictionary file that converts its parts on demand. A
 * fault gives an empty or null result and one log line naming the source, so results and captured
 * lines are checked together. The shared readers hand out the same object until the file on disk
 * changes, and their tests write their own files under a temporary root. The on-demand reader is
 * held to the full reader: same values, same refusals and same lines.
 */
#include "engine/assets/plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets_test_support.h"

using namespace engine;

using PlistTest = AssetsTest;

TEST_F(PlistTest, ReadsEveryValueKind) {
    ValueMap d = readPlistDictionary("Types.plist");
    EXPECT_EQ(valueAt(d, "name").asString(), "Fish & Chips");
    // An empty element is still a string, not a null value, so callers can tell it from an absent
    // key.
    EXPECT_EQ(valueAt(d, "empty").getType(), Value::Type::STRING);
    EXPECT_EQ(valueAt(d, "count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(valueAt(d, "count").asInt(), -42);
    // 5e9 is above 2147483647, the largest 32-bit integer, so the number comes back as a double
    // instead of wrapping round.
    EXPECT_EQ(valueAt(d, "huge").getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(valueAt(d, "huge").asDouble(), 5e9);
    EXPECT_DOUBLE_EQ(valueAt(d, "ratio").asDouble(), 0.25);
    EXPECT_EQ(valueAt(d, "on"), Value(true));
    EXPECT_EQ(valueAt(d, "off"), Value(false));
    // data and date are dropped together with their keys.
    EXPECT_EQ(d.count("blob"), 0u);
    EXPECT_EQ(d.count("when"), 0u);
    const ValueVector& list = valueAt(d, "list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_DOUBLE_EQ(valueAt(list[2].asValueMap(), "three").asDouble(), 3.5);
    ASSERT_EQ(lines_.size(), 1u) << "one line for the skipped elements";
    EXPECT_NE(lines_[0].find("Types.plist"), std::string::npos);
}

TEST_F(PlistTest, ArrayRootAndNestedLevelEntries) {
    ValueVector v = readPlistArray("List.plist");
    ASSERT_EQ(v.size(), 2u);
    // at(0) throws if the inner array is empty, which fails the test; [0] would read out of
    // bounds.
    const Value& level = v[0].asValueVector().at(0);
    EXPECT_EQ(valueAt(level.asValueMap(), "HardLevel").asInt(), 2);
    EXPECT_EQ(parsePointText(v[1].asString()), Vec2(12, 34));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PlistTest, FaultyFilesGiveEmptyResultAndOneLineNamingFileAndFault) {
    // `array` chooses the reader. List.plist and Types.plist are readable files asked for with the
    // wrong root kind, which counts as a fault just like broken text. The path that leaves the
    // root must keep its own reason and not be reported as "not found".
    struct Case {
        const char* file;
        bool array;
        const char* fault;
    } cases[] = {
        {"Missing.plist", false, "not found"},
        {"../Types.plist", false, "leaves the asset root"},
        {"Unclosed.plist", false, "malformed XML"},
        {"BadNumber.plist", false, "twelve"},
        {"KeyWithoutValue.plist", false, "\"b\" has no value"},
        {"UnknownElement.plist", false, "<number>"},
        {"List.plist", false, "not a <dict>"},
        {"Types.plist", true, "not an <array>"},
        {"Tiny.png", false, "malformed XML"},
    };
    for (const Case& c : cases) {
        lines_.clear();
        bool empty = c.array ? readPlistArray(c.file).empty() : readPlistDictionary(c.file).empty();
        EXPECT_TRUE(empty) << c.file;
        // ASSERT rather than EXPECT, because the next lines index lines_[0].
        ASSERT_EQ(lines_.size(), 1u) << c.file;
        EXPECT_NE(lines_[0].find(c.file), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(c.fault), std::string::npos) << lines_[0];
    }
}

TEST_F(PlistTest, ParsesTextWithOrWithoutThePlistElement) {
    // The <plist> wrapper is optional, and the root may be a plain scalar as well as a container.
    EXPECT_EQ(parsePlistString("<array><integer>7</integer></array>", "bare"), Value(ValueVector{Value(7)}));
    EXPECT_EQ(parsePlistString("<plist><string>x</string></plist>", "scalar root"), Value("x"));
    EXPECT_TRUE(lines_.empty());
    EXPECT_TRUE(parsePlistString("<plist></plist>", "empty").isNull());
    EXPECT_TRUE(parsePlistString("<<<", "junk").isNull());
    // The two unreadable texts above log one line each; the second is not silenced by the first.
    EXPECT_EQ(lines_.size(), 2u);
}

// The whole text of a value or key is read across comments, processing instructions and CDATA
// sections, and whitespace-only text stays as written, as other plist readers read them.
TEST_F(PlistTest, ValuesAndKeysReadTheirWholeText) {
    // A comment splits an element's text into several nodes, so a reader taking only the first
    // would make 2 out of "2<!-- twenty -->0" instead of 20. Numbers ignore the blanks around
    // them, but strings and keys keep theirs: a blank on each side of a comment gives two blanks.
    // In the last case the newline inside <string> is a value, while the one before </array> is
    // mere layout.
    struct Case {
        const char* xml;
        Value expected;
    } cases[] = {
        {"<integer>2<!-- twenty -->0</integer>", Value(20)},
        {"<integer>2<?pi x?>0</integer>", Value(20)},
        {"<integer>2<![CDATA[0]]></integer>", Value(20)},
        {"<integer> 7 </integer>", Value(7)},
        {"<real>1.<!-- c -->5</real>", Value(1.5)},
        {"<string>a<!-- c -->b</string>", Value("ab")},
        {"<string><![CDATA[<x>]]> &amp; y</string>", Value("<x> & y")},
        {"<string>   </string>", Value("   ")},
        {"<string> <!-- c --> </string>", Value("  ")},
        {"<string></string>", Value("")},
        {"<dict><key> </key><string>v</string></dict>", Value(ValueMap{{" ", Value("v")}})},
        {"<dict><key>Mo<!-- x -->ves</key><integer>3</integer></dict>", Value(ValueMap{{"Moves", Value(3)}})},
        {"<array><string>\n</string><integer>1</integer>\n</array>",
         Value(ValueVector{Value("\n"), Value(1)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePlistString(std::string("<plist>") + c.xml + "</plist>", "text"), c.expected) << c.xml;
    }
    EXPECT_TRUE(lines_.empty()) << lines_[0];

    // An element inside a value's text has no plist meaning: the file is refused.
    EXPECT_TRUE(parsePlistString("<plist><string>a<b/>c</string></plist>", "inner.plist").isNull());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("<b> inside <string>"), std::string::npos) << lines_[0];
}

// Nesting is limited, so a hostile file cannot exhaust the stack: it is refused with one line
// naming it and its fault, and the reader's caller takes its fallback (here: an empty dictionary).
TEST_F(PlistTest, FilesNestedTooDeepAreRefusedWithOneLine) {
    // Wraps one integer in `depth` containers; depth 2 with dicts gives a dictionary whose "k" is
    // a dictionary whose "k" is 1. The <plist> element and the integer are not counted in `depth`.
    auto nested = [](int depth, bool dicts) {
        std::string open = dicts ? "<dict><key>k</key>" : "<array>", close = dicts ? "</dict>" : "</array>";
        std::string xml = "<plist>";
        for (int i = 0; i < depth; ++i) xml += open;
        xml += "<integer>1</integer>";
        for (int i = 0; i < depth; ++i) xml += close;
        return xml + "</plist>";
    };
    // The limit lies between 255 and 256 containers and is the same for dictionaries and arrays.
    // The 50000 cases must be refused early, before the reader has gone down to their full depth.
    struct Case {
        int depth;
        bool dicts;
        bool read;
    } cases[] = {{255, true, true},
                 {255, false, true},
                 {256, false, false},
                 {50000, true, false},
                 {50000, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.dicts ? " dicts" : " arrays"));
        lines_.clear();
        const Value v = parsePlistString(nested(c.depth, c.dicts), "deep.plist");
        // A text that was read gives a dictionary or an array, so null can only mean refusal here.
        EXPECT_EQ(v.isNull(), !c.read);
        ASSERT_EQ(lines_.size(), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_NE(lines_[0].find("deep.plist"), std::string::npos) << lines_[0];
            EXPECT_NE(lines_[0].find("nested deeper than 256 levels"), std::string::npos) << lines_[0];
        }
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plist_deep_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "LevelOfGuanKaList.plist") << nested(20000, true);
    FileUtils::instance().setSearchPaths({dir.string()});
    lines_.clear();
    EXPECT_TRUE(readPlistDictionary("LevelOfGuanKaList.plist").empty());
    // The shared reader answers a refused file with a pointer to an empty dictionary, never null
    // here, and remembers that result: asking again neither parses nor logs again.
    EXPECT_TRUE(readPlistDictionaryShared("LevelOfGuanKaList.plist")->empty());
    EXPECT_TRUE(readPlistDictionaryShared("LevelOfGuanKaList.plist")->empty());
    ASSERT_EQ(lines_.size(), 2u);  // the plain read, then the shared one once while the file stays
    EXPECT_NE(lines_[0].find("LevelOfGuanKaList.plist"), std::string::npos) << lines_[0];
    std::filesystem::remove_all(dir);
}

// A plain TEST is enough, since these functions work on text alone and need no roots, catalogue or
// log.
TEST(PlistText, GeometryCases) {
    EXPECT_EQ(parsePointText("{1,2}"), Vec2(1, 2));
    EXPECT_EQ(parsePointText(" { -1.5 , 2 } "), Vec2(-1.5f, 2));
    EXPECT_EQ(parseSizeText("{60,50}"), Size(60, 50));
    EXPECT_EQ(parseRectText("{{2,4},{50,40}}"), Rect(2, 4, 50, 40));
    EXPECT_EQ(parseRectText("{ {2, 4} , {50, 40} }"), Rect(2, 4, 50, 40));
    // The results are optional, so a failed parse differs from a real {0,0}. The list covers too
    // few and too many numbers, missing braces and a part that is not a number.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "1,2", "{a,2}", "{1,2"}) {
        EXPECT_FALSE(parsePointText(bad)) << bad;
    }
    // In order: a point instead of a rectangle, a second pair that is too short, a wrong
    // separator, a missing outer brace and a single pair.
    for (const char* bad : {"{1,2}", "{{1,2},{3}}", "{{1,2}x{3,4}}", "{{1,2},{3,4}", "{{1,2}}"}) {
        EXPECT_FALSE(parseRectText(bad)) << bad;
    }
}

namespace {
// Writes `text` as `name` under a fresh root that is searched first.
struct SharedListFixture : ::testing::Test {
    std::filesystem::path root;
    // This fixture does not capture the log, so a test that counts lines has to install its own
    // sink.
    void SetUp() override {
        // The folder name carries the test's name, so tests using this fixture do not write into
        // each other's files.
        root = std::filesystem::temp_directory_path() /
               ("plist_shared_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        engine::FileUtils::instance().setSearchPaths({root.string()});
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Replaces the file with a dictionary holding the single key "k". The value goes into the XML
    // unescaped, so it must not contain '<' or '&'.
    void Write(const std::string& name, const std::string& value) {
        std::ofstream(root / name) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>"
                                   << value << "</string></dict></plist>";
    }
};
}  // namespace

TEST_F(SharedListFixture, SharedDictionaryIsParsedOnceAndReadAgainWhenTheFileChanges) {
    Write("List.plist", "one");
    auto first = engine::readPlistDictionaryShared("List.plist");
    auto again = engine::readPlistDictionaryShared("List.plist");
    // Equal pointers, not just equal contents, show that the second call did not parse the file
    // again.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(engine::valueAt(*first, "k").asString(), "one");

    // Keep the two values different in length: with equal lengths the file's size would stay the
    // same, and two quick writes may share one file time.
    Write("List.plist", "three");  // a new size
    auto changed = engine::readPlistDictionaryShared("List.plist");
    EXPECT_EQ(engine::valueAt(*changed, "k").asString(), "three");
    EXPECT_EQ(engine::valueAt(*first, "k").asString(), "one");  // holders keep what they read

    auto missing = engine::readPlistDictionaryShared("Absent.plist");
    // A missing file still gives a usable pointer, so callers may dereference the result without a
    // check.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->empty());
}

namespace {
// The body is inserted as it is, which lets a case pass in broken XML on purpose.
std::string PlistText(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}
}  // namespace

// The file read whole once and converted a part at a time gives what a full read gives, and
// refuses what a full read refuses, with the same one line.
TEST_F(SharedListFixture, DictionaryFileConvertsPartsAsAFullReadDoes) {
    // `ok` tells whether a file object is expected at all, and `listSize` is the length of "L"
    // after dropped elements: the first case has four children, one of them <data>, so 3. A
    // repeated key takes its last value, but a dropped <data> does not count as one, so in the
    // third case the earlier list of one element survives.
    struct Case {
        const char* what;
        std::string body;
        bool ok;
        std::size_t listSize;
    } cases[] = {
        {"entries, with a data element skipped",
         "<dict><key>L</key><array><integer>1</integer><data>AA==</data><array><dict><key>a</key>"
         "<string>x</string></dict></array><real>0.5</real></array><key>s</key><string>t</string></dict>",
         true, 3},
        {"a key that comes twice keeps its last value",
         "<dict><key>L</key><array><true/></array><key>L</key><string>no list</string></dict>", true, 0},
        {"a data value is dropped with its key",
         "<dict><key>L</key><array><false/></array><key>L</key><data>AA==</data></dict>", true, 1},
        {"an empty list", "<dict><key>L</key><array/></dict>", true, 0},
        {"a bad number deep in the list",
         "<dict><key>L</key><array><integer>1</integer><array><integer>x</integer></array></array></dict>",
         false, 0},
        {"a root that is not a dictionary", "<array><integer>1</integer></array>", false, 0},
        {"malformed XML", "<dict><key>L</key><array>", false, 0},
    };
    std::vector<std::string> lines_;
    const LogSink previous = setLogSink([&](const std::string& line) { lines_.push_back(line); });
    for (const Case& c : cases) {
        std::ofstream(root / "Big.plist") << PlistText(c.body);
        lines_.clear();
        // The full read sets the standard: its values and its log lines are what the file object
        // has to reproduce.
        const ValueMap full = readPlistDictionary("Big.plist");
        const std::vector<std::string> fullLines = lines_;
        lines_.clear();
        std::shared_ptr<const PlistDictionaryFile> file = PlistDictionaryFile::read("Big.plist");
        // This is compared before any part is asked for, so a bad number deep inside the list must
        // be reported by read() itself and not first when that element is converted.
        EXPECT_EQ(lines_, fullLines) << c.what;
        ASSERT_EQ(file != nullptr, c.ok) << c.what;
        // For a refused file there is no object to question, and the checks below would
        // dereference null.
        if (!file) continue;
        const Value& list = valueAt(full, "L");
        EXPECT_EQ(file->hasArray("L"), list.getType() == Value::Type::VECTOR) << c.what;
        ASSERT_EQ(file->arraySize("L"), c.listSize) << c.what;
        // Indexes count only kept elements. In the first case index 1 is the inner array, although
        // <data> stands before it in the text.
        for (std::size_t i = 0; i < c.listSize; ++i)
            EXPECT_EQ(file->arrayElement("L", i), list.asValueVector()[i]) << c.what << " " << i;
        // One past the end gives a null value, so a loop that runs too far gets nothing instead of
        // reading out of bounds.
        EXPECT_TRUE(file->arrayElement("L", c.listSize).isNull()) << c.what;
        EXPECT_EQ(file->value("L"), list) << c.what;
        // Several cases have no "s"; the two readers must then agree on the absent value too.
        EXPECT_EQ(file->value("s"), valueAt(full, "s")) << c.what;
        EXPECT_TRUE(file->value("none").isNull()) << c.what;
    }
    setLogSink(previous);
}

TEST_F(SharedListFixture, SharedDictionaryFileIsReadOnceAndAgainWhenTheFileChanges) {
    Write("List.plist", "one");
    auto first = PlistDictionaryFile::readShared("List.plist");
    ASSERT_NE(first, nullptr);
    // The same pointer comes back as long as the file stays as it was.
    EXPECT_EQ(PlistDictionaryFile::readShared("List.plist").get(), first.get());
    Write("List.plist", "three");
    auto changed = PlistDictionaryFile::readShared("List.plist");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->value("k").asString(), "three");
    EXPECT_EQ(first->value("k").asString(), "one");  // holders keep what they read
    // Unlike readPlistDictionaryShared(), which gives an empty dictionary, this reader answers
    // null for a missing file, so its callers must check before use.
    EXPECT_EQ(PlistDictionaryFile::readShared("Absent.plist"), nullptr);
}
