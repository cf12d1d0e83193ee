/*
 * Turns asset names into real paths and reads the files behind them. The lookups and both readers
 * go through findFile, which consults the catalogue's missing marks, then the disk for an absolute
 * name or the roots for a relative one. Answers for relative names stay in found_, so a change to
 * roots_ has to clear it. Failures travel up as a fault text, and only the outer calls write log
 * lines.
 */
#include "engine/assets/file_utils.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The error_code overload does not throw, so a path that cannot be examined counts as no file.
// Directories give false too.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Whether any '/'-separated component of a relative name is "..".
bool leavesRoot(const std::string& name) {
    // Whole components are compared: "a/../b" is caught at its second one, while "a..b" is a
    // single component and passes. The last component sets start to size + 1, which ends the loop.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string joinPath(const std::string& root, const std::string& name) {
    // With an empty root the name stays relative to the working directory.
    if (root.empty()) return name;
    if (root.back() == '/') return root + name;
    return root + "/" + name;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setSearchPaths(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    clearLookupCache();
}

void FileUtils::addSearchPath(const std::string& root, bool front) {
    // A root already listed keeps its position, even when `front` is set, and the kept answers
    // stay.
    if (std::find(roots_.begin(), roots_.end(), root) != roots_.end()) return;
    // Needed even for a root added last, since a kept "not found" may now have a file.
    clearLookupCache();
    if (front) {
        roots_.insert(roots_.begin(), root);
    } else {
        roots_.push_back(root);
    }
}

bool FileUtils::isRefusedName(const std::string& name) {
    // Absolute names are not refused, even with ".." in them.
    return !name.empty() && name.front() != '/' && leavesRoot(name);
}

std::optional<std::string> FileUtils::findFile(const std::string& name, std::string* fault) const {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (fault) *fault = why;
        return std::nullopt;
    };
    if (name.empty()) return fail("empty name");
    // Tested before found_ is consulted, so marking or unmarking a name works without clearing the
    // kept answers.
    if (AssetCatalogue::instance().isMarkedMissing(name)) return fail("marked missing");
    if (name.front() == '/') {
        if (isRegularFile(name)) return name;
        return fail("not found");
    }
    if (leavesRoot(name)) return fail("refused: the name leaves the asset root");
    // A new entry starts out empty and stays so if no root has the file, which is how misses are
    // remembered.
    auto [it, fresh] = found_.try_emplace(name);
    if (fresh) {
        for (const std::string& root : roots_) {
            std::string path = joinPath(root, name);
            if (isRegularFile(path)) {
                it->second = std::move(path);
                break;
            }
        }
    }
    if (it->second) return it->second;
    return fail("not found under the asset roots");
}

std::optional<std::string> FileUtils::readFile(const std::string& name, std::string* fault) const {
    std::optional<std::string> path = findFile(name, fault);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        if (fault) *fault = "cannot be opened";
        return std::nullopt;
    }
    // Read at once into a string of the file's size (a level list is a megabyte).
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        // Cut to what really arrived: if 100 bytes were expected and 60 came, the text is 60 long.
        // Such a short read does not set the bad bit tested below.
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    if (in.bad()) {
        if (fault) *fault = "read error";
        return std::nullopt;
    }
    return text;
}

FileBytes::~FileBytes() {
    // mapped_ decides how the memory is released. Default and moved-from objects hold null, which
    // free accepts.
    if (mapped_ > 0) {
        ::munmap(data_, mapped_);
    } else {
        std::free(data_);
    }
}

// All three fields move together, because mapped_ must describe the data_ beside it.
void FileBytes::swap(FileBytes& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
}

std::optional<FileBytes> FileUtils::readFileBytes(const std::string& name, std::string* fault) const {
    std::optional<std::string> path = findFile(name, fault);
    if (!path) return std::nullopt;
    auto fail = [&](const char* why) -> std::optional<FileBytes> {
        if (fault) *fault = why;
        return std::nullopt;
    };
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot be opened");
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("cannot be opened");
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    FileBytes bytes;
    // Below this a heap block is cheaper than a mapping of its own.
    constexpr std::size_t kMapFrom = 256 * 1024;
#ifdef MAP_POPULATE
    if (size >= kMapFrom) {
        // Anonymous memory that the file is then read into, not a mapping of the file. If it
        // fails, the heap is used.
        void* p = ::mmap(nullptr, size + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p != MAP_FAILED) {
            bytes.data_ = static_cast<char*>(p);
            bytes.mapped_ = size + 1;
        }
    }
#endif
    if (!bytes.data_) {
        // The extra byte holds the NUL, so an empty file still gets a block.
        bytes.data_ = static_cast<char*>(std::malloc(size + 1));
        if (!bytes.data_) return fail("out of memory");
    }
    char* const memory = bytes.data_;
    std::size_t got = 0;
    // read may deliver less than asked, so it repeats until size bytes or the end.
    while (got < size) {
        const ssize_t n = ::read(fd, memory + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("read error");
        if (n == 0) break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    memory[got] = '\0';
    // May be below the allocated length, which is why unmapping uses mapped_.
    bytes.size_ = got;
    return bytes;
}

std::optional<std::string> FileUtils::fullPathForFilename(const std::string& name) const {
    // Only the refusal is worth a line: a missing file is an everyday question ("does it exist?").
    if (isRefusedName(name)) {
        log("FileUtils: refused \"%s\": the name leaves the asset root", name.c_str());
        return std::nullopt;
    }
    return findFile(name);
}

bool FileUtils::isFileExist(const std::string& name) const {
    return fullPathForFilename(name).has_value();
}

bool FileUtils::isAssetAvailable(const std::string& name) const {
    // The catalogue is asked only when no real file is found.
    return isFileExist(name) || AssetCatalogue::instance().contains(name);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string fault;
    std::optional<std::string> text = readFile(name, &fault);
    if (!text) log("FileUtils: cannot read \"%s\": %s", name.c_str(), fault.c_str());
    return text;
}

}  // namespace engine
