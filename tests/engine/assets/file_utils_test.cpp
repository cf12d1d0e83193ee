/*
 * Checks how names are turned into files: relative names are tried against the search roots in
 * order, absolute ones are taken directly, and names that climb out of a root are refused. Marks
 * in the catalogue hide a name here too, so several tests drive both singletons together. Lookups
 * are remembered until the roots change, which makes the order of writing, asking and changing
 * roots matter in the later tests.
 */
#include "engine/assets/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "assets_test_support.h"

using namespace engine;

using FileUtilsTest = AssetsTest;

TEST_F(FileUtilsTest, FindsNamesWithSubFoldersUnderTheRoot) {
    FileUtils& fu = FileUtils::instance();
    EXPECT_EQ(fu.fullPathForFilename("Sub/Deep.png"), root() + "/Sub/Deep.png");
    EXPECT_TRUE(fu.isFileExist("Tiny.png"));
    EXPECT_FALSE(fu.isFileExist("Deep.png"));  // only under its sub-folder
    EXPECT_FALSE(fu.isFileExist("Sub"));       // a folder is not a file
    EXPECT_FALSE(fu.isFileExist(""));
    EXPECT_TRUE(lines_.empty()) << "a missing file is an everyday question, not an error";
}

TEST_F(FileUtilsTest, FirstRootWithTheFileWins) {
    FileUtils& fu = FileUtils::instance();
    // The second root is appended, so "Both.txt", present in both, still comes from the first,
    // while "Only.txt" is found by going on to the second.
    fu.addSearchPath(root() + "/override");
    EXPECT_EQ(fu.getStringFromFile("Both.txt"), "first root\n");
    EXPECT_EQ(fu.getStringFromFile("Only.txt"), "only second\n");

    // The list is reset first because the override root is already in it, and a root is listed
    // only once.
    fu.setSearchPaths({root()});
    fu.addSearchPath(root() + "/override", /*front=*/true);
    EXPECT_EQ(fu.getStringFromFile("Both.txt"), "second root\n");
    fu.addSearchPath(root() + "/override");
    EXPECT_EQ(fu.getSearchPaths().size(), 2u) << "a root is listed once";
}

TEST_F(FileUtilsTest, NamesThatLeaveTheRootAreRefusedWithOneLine) {
    FileUtils& fu = FileUtils::instance();
    // With "Sub" as the root, "../Tiny.png" points at a file that does exist, so a false answer
    // means refusal and not mere absence.
    fu.setSearchPaths({root() + "/Sub"});
    // "x/../../Tiny.png" goes down one level and up two, ending one above the root, so looking
    // only at the start of a name would not catch it.
    for (const char* name : {"../Tiny.png", "x/../../Tiny.png", ".."}) {
        lines_.clear();
        EXPECT_FALSE(fu.isFileExist(name)) << name;
        ASSERT_EQ(lines_.size(), 1u) << name;
        EXPECT_NE(lines_[0].find(name), std::string::npos);
    }
    // Dots that are not a whole component are ordinary names.
    EXPECT_FALSE(fu.isFileExist("..hidden"));
    EXPECT_FALSE(fu.isFileExist("a..b/c"));
    lines_.clear();
    EXPECT_FALSE(fu.getStringFromFile("../Tiny.png"));
    // A refused read logs the refusal alone, without a second line saying that the file was not
    // found.
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    FileUtils& fu = FileUtils::instance();
    fu.setSearchPaths({});
    EXPECT_TRUE(fu.isFileExist(root() + "/Tiny.png"));
    EXPECT_FALSE(fu.isFileExist(root() + "/Nope.png"));
    EXPECT_FALSE(fu.isFileExist("Tiny.png")) << "no roots, no relative names";
}

TEST_F(FileUtilsTest, MissingFileReadLogsOnceAndMarkedNamesAreMissing) {
    FileUtils& fu = FileUtils::instance();
    // Asking whether a file exists is silent, but reading one that is absent logs a line.
    EXPECT_FALSE(fu.getStringFromFile("Nope.txt"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("Nope.txt"), std::string::npos);

    AssetCatalogue::instance().markMissing("Tiny.png");
    // The file is really there: the mark overrides the disk for both questions.
    EXPECT_FALSE(fu.isFileExist("Tiny.png"));
    EXPECT_FALSE(fu.isAssetAvailable("Tiny.png"));
}

TEST_F(FileUtilsTest, AssetIsAvailableAsFileOrCatalogueEntry) {
    loadFixtureCatalogue();
    FileUtils& fu = FileUtils::instance();
    EXPECT_TRUE(fu.isAssetAvailable("Sub/Deep.png"));  // a file only
    EXPECT_TRUE(fu.isAssetAvailable("Play_bg.png"));   // catalogue only
    EXPECT_TRUE(fu.isAssetAvailable("Music/MainBGM.mp3"));
    EXPECT_FALSE(fu.isFileExist("Play_bg.png"));
    EXPECT_FALSE(fu.isAssetAvailable("Nowhere.png"));
    // "Play_bg.png" is available only through its catalogue entry, and the mark takes that away as
    // well.
    AssetCatalogue::instance().markMissing("Play_bg.png");
    EXPECT_FALSE(fu.isAssetAvailable("Play_bg.png"));
}

// The roots do not change while the game runs: an answer, found or not, is kept until a root is
// set or added; a name marked missing later is still missing.
TEST_F(FileUtilsTest, AnswersAreKeptUntilTheRootsChange) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "file_utils_cache";
    // Files left by an earlier run that stopped halfway would change the answers below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the next lookup.
    auto write = [&](const char* name) { std::ofstream(dir / name) << "x"; };
    write("Kept.txt");
    FileUtils& fu = FileUtils::instance();
    fu.setSearchPaths({dir.string()});
    EXPECT_TRUE(fu.isFileExist("Kept.txt"));
    EXPECT_FALSE(fu.isFileExist("Later.txt"));
    // The disk now says the opposite of both remembered answers. A kept hit can therefore name a
    // file that is gone, so a found path does not promise that opening it will work.
    fs::remove(dir / "Kept.txt");
    write("Later.txt");
    EXPECT_EQ(fu.fullPathForFilename("Kept.txt"), (dir / "Kept.txt").string()) << "a hit is kept";
    EXPECT_FALSE(fu.isFileExist("Later.txt")) << "a miss is kept";
    AssetCatalogue::instance().markMissing("Later.txt");
    fu.addSearchPath(root());
    EXPECT_FALSE(fu.isFileExist("Later.txt")) << "marked missing";
    // The roots do not change between the previous question and the next one, yet the answer does.
    // The "no" given because of a mark must therefore not be remembered as a miss.
    AssetCatalogue::instance().clearMissing();
    EXPECT_TRUE(fu.isFileExist("Later.txt")) << "adding a root forgot the miss";
    EXPECT_FALSE(fu.isFileExist("Kept.txt")) << "adding a root forgot the hit";
    // This question plants the miss that setting the roots has to forget; without it the last
    // check would prove nothing.
    EXPECT_FALSE(fu.isFileExist("Other.txt"));
    write("Other.txt");
    fu.setSearchPaths({dir.string()});
    EXPECT_TRUE(fu.isFileExist("Other.txt")) << "setting the roots forgot the miss";
    fs::remove_all(dir);
}

// A reader that parses in place gets the file's bytes exactly, with a NUL after them, whether
// the file is small (heap memory) or large (memory mapped for it).
TEST_F(FileUtilsTest, FileBytesHoldTheWholeFileAndANul) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "file_utils_bytes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 614403 bytes is 150 pages of 4096 plus 3 bytes, so the NUL after the data falls inside a
    // partly used page.
    std::string large(600 * 1024 + 3, '\0');
    // The pattern repeats every 26 bytes, which does not divide 4096, so a block that is shifted
    // or read twice would not compare equal.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 26);
    const std::string cases[] = {"", "small\nfile", large};
    FileUtils& fu = FileUtils::instance();
    fu.setSearchPaths({dir.string()});
    for (const std::string& text : cases) {
        // Binary mode keeps the newline a single byte on every platform, so the sizes can be
        // compared exactly.
        std::ofstream(dir / "Bytes.txt", std::ios::binary | std::ios::trunc) << text;
        std::optional<FileBytes> bytes = fu.readFileBytes("Bytes.txt");
        ASSERT_TRUE(bytes) << text.size();
        ASSERT_EQ(bytes->size(), text.size());
        EXPECT_EQ(std::string(bytes->data(), bytes->size()), text);
        EXPECT_EQ(bytes->data()[bytes->size()], '\0');
        // For the empty file this writes over the terminating NUL itself, so even a buffer of size
        // 0 must have one writable byte.
        bytes->data()[0] = 'Z';  // writable
        FileBytes moved = std::move(*bytes);
        EXPECT_EQ(moved.size(), text.size());
    }
    std::string fault;
    // With a fault pointer the caller receives the reason as text and can build its own message.
    EXPECT_FALSE(fu.readFileBytes("Absent.txt", &fault));
    EXPECT_NE(fault.find("not found"), std::string::npos) << fault;
    fs::remove_all(dir);
}
