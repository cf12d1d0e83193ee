// level_gen: writes the two shipped level lists. Same source, same files: every random choice
// comes from the generator's own seeded numbers.
//
//   level_gen [--out DIR] [--assets DIR] [--jobs N] [--report]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tools/level_gen/levels.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "level_gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void printNotes(const char* list, const std::vector<level_gen::LevelNote>& notes) {
    for (const auto& n : notes) {
        if (n.winPermille < 0)
            std::printf("%s %4d  %s\n", list, n.index + 1, n.what.c_str());
        else
            std::printf("%s %4d  bot wins %5.1f%%  %s\n", list, n.index + 1, n.winPermille / 10.0,
                        n.what.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "assets";
    bool report = false;
    level_gen::BuildOptions options;
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
            options.assetDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) {
            options.jobs = std::atoi(argv[++i]);
            if (options.jobs < 1) {
                std::fprintf(stderr, "level_gen: --jobs wants a number of 1 or more\n");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--report")) {
            report = true;
        } else {
            std::fprintf(stderr, "usage: level_gen [--out DIR] [--assets DIR] [--jobs N] [--report]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out) / "ChallengeLevel", ec);
    if (ec) {
        std::fprintf(stderr, "level_gen: cannot make %s/ChallengeLevel: %s\n", out.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::vector<level_gen::LevelNote> normalNotes, challengeNotes;
    // The levels are played on the board with the shipped assets (art, catalogue), never with
    // the lists being written.
    auto normal = level_gen::makeNormalList(report ? &normalNotes : nullptr, options);
    auto challenge = level_gen::makeChallengeList(report ? &challengeNotes : nullptr, options);
    if (!writeFile(out + "/LevelOfGuanKaList.plist", level_gen::toPlist(normal))) return 1;
    if (!writeFile(out + "/ChallengeLevel/LevelOfChallengeGuanKa.plist", level_gen::toPlist(challenge)))
        return 1;
    if (report) {
        printNotes("normal", normalNotes);
        printNotes("challenge", challengeNotes);
    }
    std::printf("level_gen: %zu normal and %zu challenge levels written to %s\n", normal.size(),
                challenge.size(), out.c_str());
    return 0;
}
