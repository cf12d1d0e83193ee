#include "app/host.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/board_commands.h"
#include "app/challenge_commands.h"
#include "app/commands.h"
#include "app/java_side.h"
#include "app/map_commands.h"
#include "app/options.h"
#include "app/order_commands.h"
#include "app/terminal_view.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/services/http_client.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/online/http_helper.h"
#include "game/shell/app_delegate.h"
#include "game/shell/global_data.h"

namespace pelmora {

namespace {

namespace fs = std::filesystem;

// The shipped assets: next to an installed executable, else the source tree's folder.
std::string shippedAssetDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "pelmora" / "assets"}) {
            if (fs::is_regular_file(candidate / "catalogue.json", ec))
                return candidate.lexically_normal().string();
        }
    }
#ifdef PELMORA_ASSET_DIR
    return PELMORA_ASSET_DIR;
#else
    return "assets";
#endif
}

// Exactly one line per failure, whatever the text holds: a script's bytes are shown escaped,
// so that they cannot move the cursor, recolour or clear the terminal.
// A long word of the script is shown cut short.
void reportError(std::ostream& err, const std::string& where, const std::string& what) {
    constexpr std::size_t kShown = 1024;
    std::string text = what.size() <= kShown
                           ? what
                           : what.substr(0, kShown) + "... (" + std::to_string(what.size()) + " bytes)";
    err << "error: " << printableText(where) << printableText(text) << "\n";
    err.flush();
}

// In a terminal the engine's log would bury the screen: its lines are kept for `log`.
class LogKeeper {
public:
    LogKeeper() {
        previous_ = engine::setLogSink([this](const std::string& line) {
            lines_.push_back(line);
            if (lines_.size() > kKept) lines_.pop_front();
            ++fresh_;
        });
    }
    ~LogKeeper() { engine::setLogSink(previous_); }
    // A hint when lines came in since the last call.
    std::string takeHint() {
        char hint[80] = "";
        if (fresh_ > 0) std::snprintf(hint, sizeof hint, "(%zu new log lines; 'log' shows them)\n", fresh_);
        fresh_ = 0;
        return hint;
    }
    std::string recent(std::size_t n) const {
        std::string text;
        for (std::size_t i = lines_.size() > n ? lines_.size() - n : 0; i < lines_.size(); ++i)
            text += lines_[i] + "\n";
        return text.empty() ? "(no log lines)\n" : text;
    }

private:
    static constexpr std::size_t kKept = 500;
    engine::LogSink previous_;
    std::deque<std::string> lines_;
    std::size_t fresh_ = 0;
};

// The screen is never cut shorter than this, however small the terminal.
constexpr std::size_t kMinScreenLines = 12;

// The lines the screen may take: the terminal's height less the log hint and the prompt, or
// 60 when no standard stream is a terminal that says its height.
std::size_t terminalRows() {
    winsize size{};
    // Standard output may go through a pipe (a tee) while the prompt is on the terminal.
    bool known = false;
    for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO})
        if (!known) known = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0;
    if (!known) return 60;
    const std::size_t rows = size.ws_row;
    return rows > kMinScreenLines + 2 ? rows - 2 : kMinScreenLines;
}

// Runs commands until the input ends or the host is told to stop; answers the failures.
int runCommands(CommandTable& table, engine::Harness& harness, std::istream& in, std::ostream& out,
                std::ostream& err, LogKeeper* log, const std::string& source) {
    const bool interactive = log != nullptr;
    int failures = 0;
    std::string line;
    int lineNo = 0;
    LineRead read = LineRead::Line;
    if (interactive) {
        out << "pelmora: type 'help' for the commands, 'log' for the engine's log, 'quit' to leave.\n"
            << renderScreenText(harness.runningScene(), terminalRows()) << log->takeHint() << "> "
            << std::flush;
    }
    while (!table.finished() && (read = readCommandLine(in, line, kMaxCommandLine)) != LineRead::End) {
        ++lineNo;
        if (read == LineRead::TooLong) {
            ++failures;
            reportError(
                err, interactive ? "" : source + ":" + std::to_string(lineNo) + ": ",
                "the line is longer than " + std::to_string(kMaxCommandLine) + " bytes; it was not run");
            if (interactive) out << "> " << std::flush;
            continue;
        }
        std::vector<std::string> words = splitCommandLine(line);
        if (interactive && words.size() == 1 && words[0] == "log") {
            out << log->recent(40) << "> " << std::flush;
            log->takeHint();
            continue;
        }
        engine::CommandResult r = table.run(line);
        // Commands that only read or set answers leave the screen as it was.
        bool changesScreen = !words.empty() && words[0] != "help" && words[0] != "dump" &&
                             words[0] != "java" && words[0] != "shot";
        // What a command shows as saved is committed before it is shown: a kill after the line
        // loses none of it.
        if (!r.output.empty()) engine::KeyValueStore::instance().waitForCommits();
        if (!r.ok) ++failures;
        const std::string where = interactive ? "" : source + ":" + std::to_string(lineNo) + ": ";
        if (!interactive || table.finished() || !changesScreen) {
            if (!r.output.empty()) out << r.output << "\n" << std::flush;
            if (!r.ok) reportError(err, where, r.error);
        } else {
            // The screen first, then what the command said, just over the prompt: a terminal
            // that scrolls keeps the answer in sight, and the screen is cut to leave room for it.
            const std::size_t said =
                (r.output.empty() ? 0 : 1 + std::count(r.output.begin(), r.output.end(), '\n')) +
                (r.ok ? 0 : 1);
            const std::size_t rows = terminalRows();
            out << renderScreenText(harness.runningScene(),
                                    rows > said + kMinScreenLines ? rows - said : kMinScreenLines);
            if (!r.output.empty()) out << r.output << "\n";
            out << std::flush;
            if (!r.ok) reportError(err, where, r.error);
        }
        if (interactive && !table.finished()) out << log->takeHint() << "> " << std::flush;
    }
    if (interactive) out << "\n";
    return failures;
}

// The store keeps a value it could not write at once and tries it again later; one still
// unwritten when the run ends is lost, so it fails the run, as does a store found damaged (which
// is never written into).
int reportStoreWrites(std::ostream& err, const std::string& store) {
    engine::KeyValueStore& kv = engine::KeyValueStore::instance();
    const bool allWritten = kv.writeUnwritten();
    if (kv.damaged()) {
        err << "error: the store " << printableText(store)
            << " is damaged; it was left as it was and nothing of this run was saved in it\n";
        return 1;
    }
    // The run's last sync comes before its report, so a disk that refuses it fails the run.
    kv.flush();
    if (kv.failedSyncs() > 0)
        err << "error: " << kv.failedSyncs() << " sync(s) of the store " << printableText(store)
            << " to the disk failed; what this run saved may not survive a power cut\n";
    const int syncFailure = kv.failedSyncs() > 0 ? 1 : 0;
    if (kv.failedWrites() == 0) return syncFailure;
    err << "pelmora: " << kv.failedWrites() << " write(s) to the store " << printableText(store)
        << " failed at first; ";
    if (allWritten) {
        err << "all were written later\n";
        return syncFailure;
    }
    err << "\nerror: " << kv.unwrittenCount() << " value(s) could not be written to the store "
        << printableText(store) << " and are lost\n";
    return 1;
}

}  // namespace

int runHost(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
            bool interactive) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, &error) ||
        (!options.help && !checkHostPaths(options, &error))) {
        err << "pelmora: " << printableText(error) << "\n";
        return kBadOptionsStatus;
    }
    if (options.help) {
        out << hostUsage();
        return 0;
    }

    std::string store = options.storePath.empty() ? defaultStorePath() : options.storePath;
    if (store.empty()) {
        err << "pelmora: no --store given and neither XDG_DATA_HOME nor HOME is set\n";
        return 1;
    }
    if (options.storePath.empty()) {
        std::error_code ec;
        fs::create_directories(fs::path(store).parent_path(), ec);
        if (ec) {
            err << "pelmora: cannot create the folder of the store " << printableText(store) << ": "
                << ec.message() << "\n";
            return 1;
        }
    }

    std::ifstream scriptFile;
    std::istream* commands = &in;
    std::string source = "stdin";
    if (options.script && *options.script != "-") {
        scriptFile.open(*options.script);
        if (!scriptFile) {
            err << "pelmora: cannot read the script " << printableText(*options.script) << "\n";
            return kBadOptionsStatus;
        }
        commands = &scriptFile;
        source = *options.script;
    }
    interactive = interactive && !options.script;
    std::unique_ptr<LogKeeper> log;
    if (interactive) log = std::make_unique<LogKeeper>();

    engine::HarnessOptions boot;
    boot.assetRoots = options.assetDirs;
    boot.assetRoots.push_back(shippedAssetDir());
    boot.storePath = store;
    std::time_t now = std::time(nullptr);
    boot.clockStart = options.time ? *options.time : static_cast<std::int64_t>(now);
    boot.frameSize =
        engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    boot.application = CreateGameApplication;
    boot.seed = options.seed ? *options.seed : static_cast<unsigned>(now) ^ static_cast<unsigned>(getpid());

    engine::Harness harness;
    error.clear();
    if (!harness.boot(boot, &error)) {
        if (error.find(store) == std::string::npos) error += " (" + store + ")";
        err << "pelmora: " << printableText(error) << "\n";
        return 1;
    }

    // Where account requests go; without a stored player id none is sent at all.
    SetAccountServerAddress(options.accountServer ? *options.accountServer : DefaultAccountServerAddress());
    engine::HttpClient::instance().setCaFile(options.accountCaFile);

    // The game's own dumps and commands (the registry is cleared at every shutdown).
    engine::HostRegistry::instance().addDump("state", [] { return GlobalData::instance()->DumpStateJson(); });
    RegisterBoardHostCommands();
    RegisterMapHostCommands();
    RegisterOrderHostCommands();
    RegisterChallengeHostCommands();

    JavaSide java(harness);
    int failures = 0;
    for (const auto& [name, value] : options.javaAnswers) {
        if (!java.setAnswer(name, value, &error)) {
            reportError(err, "--java: ", error);
            ++failures;
        }
    }

    error.clear();
    if (!harness.launchGame(&error)) {
        err << "pelmora: the game did not start" << (error.empty() ? "" : ": ") << printableText(error)
            << "\n";
        harness.shutdown();
        return 1;
    }

    CommandTable table(harness, java);
    failures += runCommands(table, harness, *commands, out, err, log.get(), source);
    failures += reportStoreWrites(err, store);
    harness.shutdown();
    return failures == 0 ? 0 : 1;
}

int runHost(int argc, const char* const* argv) {
    return runHost(argc, argv, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0);
}

}  // namespace pelmora
