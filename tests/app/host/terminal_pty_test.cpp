// The interactive host as a person meets it: in a terminal of 120 columns and 50 rows, every
// dialog that comes up is on the screen with its buttons and their `press` paths, above the
// prompt, however much lies under it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using host_test::readFile;
using host_test::scratchDir;

constexpr unsigned short kRows = 50, kColumns = 120;
// The ASan build plays a level in some seconds; a command that takes this long has hung.
constexpr int kCommandTimeoutMs = 180000;

// The host on the far side of a pseudo-terminal, as in a terminal window of kColumns x kRows.
class TerminalHost {
public:
    explicit TerminalHost(const std::vector<std::string>& args) {
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        termios mode{};
        cfmakeraw(&mode);
        // Output as a terminal shows it (newlines become CR LF), input without an echo, so
        // that what is read is what the host wrote.
        mode.c_oflag |= OPOST | ONLCR;
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        std::vector<std::string> all = host_test::hostCommandLine(args);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = forkpty(&master_, nullptr, &mode, &size);
        if (pid_ == 0) {
            execv(PELMORA_HOST_BINARY, argv.data());
            _exit(127);
        }
    }
    ~TerminalHost() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (master_ >= 0) close(master_);
    }
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }

    // What the host wrote up to its next prompt, without the prompt; false when no prompt came.
    bool untilPrompt(std::string& screen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCommandTimeoutMs);
        for (;;) {
            const std::size_t prompt = pending_.find("\n> ");
            if (prompt != std::string::npos) {
                screen = pending_.substr(0, prompt + 1);
                pending_.erase(0, prompt + 3);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[8192];
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) return false;
            for (ssize_t i = 0; i < n; ++i)
                if (chunk[i] != '\r') pending_ += chunk[i];
        }
    }
    // Types a command and reads the screen the host answers with.
    bool command(const std::string& line, std::string& screen) {
        const std::string typed = line + "\n";
        if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return false;
        return untilPrompt(screen);
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string pending_;
};

using host_test::SplitLines;

// Rows the text takes in a terminal kColumns wide.
std::size_t Rows(const std::string& text) {
    std::size_t rows = 0;
    for (const std::string& line : SplitLines(text))
        rows += line.empty() ? 1 : (line.size() + kColumns - 1) / kColumns;
    return rows;
}

// The screen shows the dialog at `dialog` on top, each of `buttons` (full paths) on a line of
// its own before what lies under the dialog, and all of it fits the terminal with the prompt.
void ExpectDialogInSight(const std::string& screen, const std::string& dialog,
                         const std::vector<std::string>& buttons) {
    SCOPED_TRACE(screen);
    ASSERT_EQ(screen.rfind("[dialog " + dialog + ":", 0), 0u);
    const std::size_t under = screen.find("[under the dialog]");
    ASSERT_NE(under, std::string::npos);
    for (const std::string& path : buttons) {
        const std::size_t at = screen.find("\n" + path + "  ");
        const std::size_t indented = screen.find(" " + path + "  ");
        EXPECT_TRUE((at != std::string::npos && at < under) ||
                    (indented != std::string::npos && indented < under))
            << path;
    }
    // The prompt's line and the row the next command is typed on stay below it.
    EXPECT_LE(Rows(screen), static_cast<std::size_t>(kRows - 1));
}

class TerminalPlay : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& name, const std::vector<std::string>& more = {}) {
        const std::string store = (scratchDir() / (name + ".sqlite3")).string();
        for (const char* suffix : {"", "-wal", "-shm", "-pending"}) std::filesystem::remove(store + suffix);
        std::vector<std::string> args{"--store", store, "--seed", "1", "--time", "1798556382"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Runs the commands, each answered by a screen; the last screen.
    std::string Play(TerminalHost& host, const std::vector<std::string>& lines) {
        std::string screen;
        for (const std::string& line : lines) {
            if (!host.command(line, screen)) {
                ADD_FAILURE() << "no prompt after '" << line << "'";
                return {};
            }
        }
        return screen;
    }
};

// A new player: the title's Play goes straight into level 1, whose tutorial names the chain to
// draw over the grid; the bot wins the level, and the end board is in sight with Next and Close.
// Its Close leads to the level map, where the coins' plus opens the coin shop over it.
TEST_F(TerminalPlay, TheEndBoardAndTheCoinShopOverTheMapAreInSight) {
    TerminalHost host(Args("won"));
    ASSERT_TRUE(host.started());
    std::string screen;
    ASSERT_TRUE(host.untilPrompt(screen));
    screen = Play(host, {"wait 2"});
    EXPECT_NE(screen.find("22/7/1  MenuItem"), std::string::npos) << screen;

    screen = Play(host, {"press 22/7/1", "wait 7"});
    EXPECT_NE(screen.find("level 1  moves 18"), std::string::npos) << screen;
    EXPECT_NE(screen.find("tutorial Tips (step 1 of 3): chain 34 35 36 37"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" 32        2   >1   ~1   ~1   ~1    2"), std::string::npos) << screen;

    screen = Play(host, {"autoplay 1", "wait 2"});
    ExpectDialogInSight(screen, "89", {"89/10/20/3", "89/10/20/4"});
    EXPECT_NE(screen.find("89/10/20/4  MenuItem QV_Win_NextBtn_1.png"), std::string::npos) << screen;

    screen = Play(host, {"press 89/10/20/3", "wait 3"});
    EXPECT_NE(screen.find("[map]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("89/3/62  MenuItem"), std::string::npos) << screen;
    screen = Play(host, {"press 89/3/62", "wait 2"});
    ExpectDialogInSight(screen, "89/800", {"89/800/1/1", "89/800/2/21/1", "89/800/2/21/6"});
    // What the shop covers answers a press with why it did nothing.
    ASSERT_TRUE(host.command("press 89/3/62", screen));
    EXPECT_NE(screen.find("error: press: 89/3/62: the touch went to 89/800 Layer"), std::string::npos)
        << screen;
}

// A level lost: the continue offer is in sight with its buttons, then the retry board. The first
// level is made to have one move and a target out of reach, through an asset folder searched
// first.
TEST_F(TerminalPlay, TheContinueOfferOfALostLevelIsInSight) {
    const std::filesystem::path assets = scratchDir() / "one-move";
    std::filesystem::create_directories(assets);
    std::string list = readFile(std::string(PELMORA_ASSET_DIR) + "/LevelOfGuanKaList.plist");
    const std::size_t firstLevelEnd = list.find("</dict>");
    for (auto [from, to] : {std::pair<std::string, std::string>{"<string>18</string>", "<string>1</string>"},
                            {"<string>1,15</string>", "<string>1,500</string>"}}) {
        const std::size_t at = list.find(from);
        ASSERT_LT(at, firstLevelEnd) << from;
        list.replace(at, from.size(), to);
    }
    std::ofstream(assets / "LevelOfGuanKaList.plist", std::ios::binary) << list;

    TerminalHost host(Args("lost", {"--assets", assets.string()}));
    ASSERT_TRUE(host.started());
    std::string screen;
    ASSERT_TRUE(host.untilPrompt(screen));
    screen = Play(host, {"wait 2", "press 22/7/1", "wait 7"});
    EXPECT_NE(screen.find("level 1  moves 1 "), std::string::npos) << screen;
    // Too short a chain is refused with the reason, before any touch.
    ASSERT_TRUE(host.command("chain 34 35", screen));
    EXPECT_NE(screen.find("error: chain: a chain needs three pieces"), std::string::npos) << screen;

    screen = Play(host, {"chain 34 35 36 37", "wait 6"});
    ExpectDialogInSight(screen, "88/102", {"88/102/22/10/1", "88/102/22/10/2", "88/102/22/10/3"});

    // Giving up (on the newest level the first press shows what is lost): the retry board.
    screen = Play(host, {"press 88/102/22/10/3", "wait 1", "press 88/102/22/10/3", "wait 3"});
    ExpectDialogInSight(screen, "88/102", {"88/102/1/5/10", "88/102/1/5/11", "88/102/1/5/0"});
    EXPECT_NE(screen.find("88/102/1/5/10  MenuItem New_RestartBtn_1.png"), std::string::npos) << screen;
}

}  // namespace
