#pragma once
// File lookup under the asset roots. A name is searched in every root in order (first hit
// wins); names may contain sub-folders ("Export/Foo.ExportJson"). Absolute paths are taken as
// they are. Relative names with a ".." component would leave a root and are refused with a log
// line. A name that tests marked missing in the asset catalogue is missing here too.
//
// The roots do not change while the game runs, so the answer for each relative name (the path
// found, or that there is none) is kept: the art is mostly described by the catalogue, and most
// questions are about files that are not there. Setting or adding a root forgets every answer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A file's bytes in memory of their own, writable (for parsers that work in place), with a NUL
// after them. A large file gets memory mapped in whole at once, which costs a fraction of
// touching fresh memory page by page (a megabyte's fresh pages cost about as much as parsing it).
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept { swap(other); }
    FileBytes& operator=(FileBytes&& other) noexcept {
        FileBytes gone(std::move(other));
        swap(gone);
        return *this;
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    friend class FileUtils;
    void swap(FileBytes& other) noexcept;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes mapped; 0 for memory from the heap
};

class FileUtils {
public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> roots);
    // Adds a root at the end (searched last) or, with `front`, at the start. A root already in
    // the list is not added twice.
    void addSearchPath(const std::string& root, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }
    // Forgets the kept answers, for a caller that has put files under a root meanwhile.
    void clearLookupCache() {
        found_.clear();
        ++generation_;
    }
    // Changes whenever the kept answers are forgotten: a cache built on lookups is still good
    // while this stays the same.
    std::uint64_t lookupGeneration() const { return generation_; }

    // The full path of a file that exists under a root, or nothing.
    std::optional<std::string> fullPathForFilename(const std::string& name) const;
    // Whether a real file of that name exists under a root.
    bool isFileExist(const std::string& name) const;
    // Whether the name resolves to an asset at all: a real file, or an entry of the asset catalogue.
    bool isAssetAvailable(const std::string& name) const;
    // The whole file; nothing and one log line when it is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Lookup without any log line: on failure `fault` (when given) says why ("not found",
    // "refused: leaves the asset root", ...). Readers that log their own line use these.
    std::optional<std::string> findFile(const std::string& name, std::string* fault = nullptr) const;
    std::optional<std::string> readFile(const std::string& name, std::string* fault = nullptr) const;
    std::optional<FileBytes> readFileBytes(const std::string& name, std::string* fault = nullptr) const;

    // Whether a relative name has a ".." component (such names are never looked up).
    static bool isRefusedName(const std::string& name);

private:
    std::vector<std::string> roots_;
    // Relative name -> the full path under the first root that has it, or nothing.
    mutable std::unordered_map<std::string, std::optional<std::string>> found_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
