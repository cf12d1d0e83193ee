// level_gen: writes the two shipped level lists. Same source, same files: every random choice
// comes from the generator's own seeded numbers.
//
//   level_gen [--out DIR] [--assets DIR] [--jobs N] [--report] [--only N,N,...]
//             [--only-challenge N,N,...]
//
// --only and --only-challenge remake the named levels (numbers as the player sees them) of the
// normal and the challenge list in the lists that DIR already holds and keep every other level
// as it is there: the board that the levels are tuned on grows with the game, so remaking the
// whole lists would tune every level again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in);
}

// "12,40,7" as the 0-based indices 11, 39, 6; nothing when a number is not a level of a list of
// `count` levels.
std::optional<std::vector<int>> levelNumbers(const std::string& text, int count) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        char* end = nullptr;
        const long n = std::strtol(piece.c_str(), &end, 10);
        if (piece.empty() || *end != '\0' || n < 1 || n > count) return std::nullopt;
        if (std::find(out.begin(), out.end(), n - 1) == out.end()) out.push_back(static_cast<int>(n - 1));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Puts `levels`, made for the indices `only`, into the list file `path` of `count` levels in
// place of its entries there, keeping the others as they are.
bool remake(const std::string& path, int count, const std::vector<int>& only,
            const std::vector<level_gen::LevelDesign>& levels) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "level_gen: cannot read %s\n", path.c_str());
        return false;
    }
    auto entries = level_gen::plistEntries(text);
    if (!entries || static_cast<int>(entries->size()) != count) {
        std::fprintf(stderr, "level_gen: %s is not a list of %d levels as level_gen writes it\n", path.c_str(),
                     count);
        return false;
    }
    for (std::size_t i = 0; i < only.size() && i < levels.size(); ++i)
        (*entries)[static_cast<std::size_t>(only[i])] = level_gen::toPlistEntry(levels[i]);
    if (!writeFile(path, level_gen::plistFromEntries(*entries))) return false;
    std::printf("level_gen: %zu levels remade in %s\n", only.size(), path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "assets";
    bool report = false;
    std::vector<int> only, onlyChallenge;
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
        } else if ((!std::strcmp(argv[i], "--only") || !std::strcmp(argv[i], "--only-challenge")) && i + 1 < argc) {
            const bool challenge = !std::strcmp(argv[i], "--only-challenge");
            const int count = challenge ? level_gen::kChallengeLevels : level_gen::kNormalLevels;
            const auto numbers = levelNumbers(argv[++i], count);
            if (!numbers) {
                std::fprintf(stderr, "level_gen: %s wants level numbers 1..%d, separated by commas\n", argv[i - 1],
                             count);
                return 2;
            }
            (challenge ? onlyChallenge : only) = *numbers;
        } else {
            std::fprintf(stderr,
                         "usage: level_gen [--out DIR] [--assets DIR] [--jobs N] [--report] [--only N,N,...] "
                         "[--only-challenge N,N,...]\n");
            return 2;
        }
    }
    if (!only.empty() || !onlyChallenge.empty()) {
        std::vector<level_gen::LevelNote> normalNotes, challengeNotes;
        if (!only.empty() &&
            !remake(out + "/LevelOfGuanKaList.plist", level_gen::kNormalLevels, only,
                    level_gen::remakeNormalLevels(only, report ? &normalNotes : nullptr, options)))
            return 1;
        if (!onlyChallenge.empty() &&
            !remake(out + "/ChallengeLevel/LevelOfChallengeGuanKa.plist", level_gen::kChallengeLevels, onlyChallenge,
                    level_gen::remakeChallengeLevels(onlyChallenge, report ? &challengeNotes : nullptr, options)))
            return 1;
        if (report) {
            printNotes("normal", normalNotes);
            printNotes("challenge", challengeNotes);
        }
        return 0;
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
