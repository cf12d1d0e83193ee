#pragma once
// File lookup under the asset roots. A name is searched in every root in order (first hit
// wins); names may contain sub-folders ("Export/Foo.ExportJson"). Absolute paths are taken as
// they are. Names that try to leave a root ("..") are refused.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> roots);
    void addSearchPath(const std::string& root, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }

    // The full path of a file that exists under a root, or nothing.
    std::optional<std::string> fullPathForFilename(const std::string& name) const;
    // Whether a real file of that name exists under a root.
    bool isFileExist(const std::string& name) const;
    // Whether the name resolves to an asset at all: a real file, or an entry of the asset catalogue.
    bool isAssetAvailable(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

private:
    std::vector<std::string> roots_;
};

}  // namespace engine
