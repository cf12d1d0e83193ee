/*
 * Turns one line of script or terminal input into calls on the harness, the Java side or a
 * registered command, and turns the outcome into a result with output or an error. A line is split
 * into words, the first word picks the branch, and a word no branch knows is looked up in the host
 * registry. Commands that begin a touch work in a fixed order: check the point, send the touch,
 * then read the harness's report of it. The line reader and the text escaper serve the loop that
 * feeds the table. The table's own state is just the quit flag.
 */
#include "app/commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>

#include "app/java_side.h"
#include "app/options.h"
#include "engine/base/utf8.h"
#include "engine/scene/node.h"
#include "engine/services/clock.h"
#include "engine/testing/harness.h"
#include "game/shell/modal_layer.h"

namespace pelmora {

using engine::CommandResult;

namespace {

// strtod stops at the first character it cannot use, so the end pointer must reach the end of the
// text: "1.5x" is refused. The finite test drops "inf", "nan" and overflows such as "1e999". `out`
// may be overwritten even when the answer is false.
bool parseFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// from_chars takes neither leading blanks nor a '+', and reports a number too large for the type
// as an error. "12x" parses as 12 but stops early, which the pointer test catches.
bool parseInt(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// The text after the command word, as typed (inner spaces kept, comment removed).
std::string restOfLine(const std::string& line, const std::string& word) {
    // Works on the raw line because the split words have lost their spacing. For "type  a  b #
    // note" the text starts after the blanks, is cut at the '#' and trimmed to "a  b". The first
    // match is the command itself, as only blanks can come before it.
    std::size_t at = line.find(word);
    std::size_t start = at == std::string::npos ? line.size() : at + word.size();
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::string rest = line.substr(start);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // The same rule as in splitCommandLine: a '#' inside a word, as in "a#b", is text.
        if (rest[i] == '#' && (i == 0 || rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
            rest.erase(i);
            break;
        }
    }
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    return rest;
}

CommandResult usage(const std::string& text) {
    return CommandResult::failure("usage: " + text);
}

// Bounds of the amounts a command takes: a script line never runs for longer than a day of
// game time, so a typo cannot keep a headless run busy for hours or overflow a frame count.
constexpr double kMaxGameSeconds = 86400;
// 86400 * 60 = 5184000, which fits an int; the cast in `frames` relies on that.
constexpr long long kMaxFrames = static_cast<long long>(kMaxGameSeconds) * 60;

// Seconds of game time from one frame to a day (fewer than half a frame would run nothing).
bool parseGameSeconds(const std::string& text, double& out) {
    // The value is rounded to frames as a test: 0.008 s is 0.48 frames, rounds to 0 and is
    // refused, while 0.009 s is 0.54 frames and passes as one.
    return parseFloat(text, out) && out <= kMaxGameSeconds && std::llround(out * 60) >= 1;
}

std::string limitError(const std::string& what, const std::string& limit, const std::string& text) {
    return what + " must be " + limit + ", not '" + text + "'";
}

// Reads "X Y" at words[first], words[first + 1].
bool readPoint(const std::vector<std::string>& words, std::size_t first, engine::Vec2& p) {
    double x = 0, y = 0;
    // The index test comes first so that a missing Y is never read. `p` is left untouched unless
    // both numbers parse.
    if (first + 1 >= words.size() || !parseFloat(words[first], x) || !parseFloat(words[first + 1], y))
        return false;
    p = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

std::string pointText(const engine::Vec2& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// A touch at `p` would land off the screen, where a finger cannot touch: why, else empty.
std::string offScreen(const engine::Harness& harness, const engine::Vec2& p) {
    // The edges count as on the screen. The message says nothing was touched, so this has to be
    // asked before the touch is sent; it begins with the point so that callers can put a subject
    // in front of it.
    const engine::Size screen = harness.visibleSize();
    if (p.x >= 0 && p.y >= 0 && p.x <= screen.width && p.y <= screen.height) return {};
    return pointText(p) + " is off the screen (0.." + std::to_string(static_cast<int>(screen.width)) +
           " x 0.." + std::to_string(static_cast<int>(screen.height)) + "); nothing was touched";
}

// Why the touch the harness just sent reached no one, or empty when it was served.
std::string touchNotServed(const engine::Harness::TouchReport& report) {
    using Fate = engine::Harness::TouchReport::Fate;
    // The switch has no default, so a compiler can warn when a new fate is left out. NotRun leaves
    // it for the return at the end, which also covers any value outside the list.
    switch (report.fate) {
        case Fate::Served:
            return {};
        case Fate::Dropped:
            return "the touch was dropped: a scene transition is running, and input is not delivered "
                   "during it ('wait 1', then try again)";
        case Fate::Ignored:
            return "the touch was ignored: another touch is still down ('up X Y' lifts it)";
        case Fate::NotRun:
            break;
    }
    return "the touch was not delivered: no frame ran (the game is leaving)";
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A word is stored only when it holds something, so runs of blanks yield no empty
            // words. '\r' counts as a blank, which lets scripts with CRLF line ends run.
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        // Breaking here loses nothing, as the word being built is empty.
        if (c == '#' && word.empty()) break;
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Takes bytes straight from the stream's buffer, one at a time, so `line` never grows past
// `limit`. The buffer does not touch the stream's state, which is why the end-of-file bit is set
// by hand.
LineRead readCommandLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    using Traits = std::char_traits<char>;
    bool any = false;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            // `any` tells a last line without '\n' from the end of the input: "a\nb" reads as Line
            // "a", Line "b", then End. An empty line has read its '\n' and is still a Line.
            return any ? LineRead::Line : LineRead::End;
        }
        any = true;
        if (c == '\n') return LineRead::Line;
        // Tested after the '\n' check, so a line of exactly `limit` bytes is accepted and one more
        // byte makes it TooLong.
        if (line.size() >= limit) {
            // Starts from the byte already taken and eats the '\n' too, so that the next call
            // begins on the following line and not in the rest of this one.
            for (Traits::int_type d = c; !Traits::eq_int_type(d, Traits::eof()) && d != '\n';)
                d = buffer->sbumpc();
            line.clear();
            return LineRead::TooLong;
        }
        line.push_back(Traits::to_char_type(c));
    }
}

std::string printableText(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Takes an unsigned byte so that the shift gives an index from 0 to 15: 0x1b becomes "\x1b"
    // from digits 1 and 11.
    auto escape = [&](unsigned char b) {
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7f)
                escape(b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A length of 0 marks bytes that form no UTF-8 character; the count of bytes left is
        // passed so that a sequence cut off by the end of the text is not read beyond it.
        const std::size_t len = engine::utf8SequenceLength(bytes + i, n - i);
        bool ok = len > 0;
        // U+0080..U+009F are the C1 controls.
        if (ok && b == 0xc2 && bytes[i + 1] <= 0x9f) ok = false;
        // Just one byte is escaped and passed over, and the next is judged afresh, so good text
        // after a broken byte survives. The control U+009B, bytes c2 9b, comes out as "\xc2\x9b"
        // in two rounds.
        if (!ok) {
            escape(b);
            ++i;
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

// Both references are kept for the table's whole life, so the harness and the Java side must
// outlive it. The callback given to the harness captures nothing and does not depend on the table.
CommandTable::CommandTable(engine::Harness& harness, JavaSide& java) : harness_(harness), java_(java) {
    // A dialog's own listener only keeps touches from what is under it: a press it alone took
    // reached none of its buttons.
    harness_.setBlindClaimer(
        [](const engine::Node* node) { return dynamic_cast<const ModalLayer*>(node) != nullptr; });
}

// The host loop asks this before it reads each line, so lines after a `quit` are not run.
bool CommandTable::finished() const {
    return quit_ || java_.exitRequested();
}

CommandResult CommandTable::run(const std::string& line) {
    std::vector<std::string> words = splitCommandLine(line);
    if (words.empty()) return CommandResult::success();
    CommandResult r = runWords(line, words);
    // rfind at position 0 asks whether the error already begins with the command. "usage: tap X Y"
    // becomes "tap: usage: tap X Y", while "wait account: ..." is left as it is.
    if (!r.ok && r.error.rfind(words[0], 0) != 0) r.error = words[0] + ": " + r.error;
    return r;
}

// Built-in words are tested before the registry, so a registered command cannot replace one of
// them. `argc` leaves out the command word, which makes words[argc] the last word of the line.
CommandResult CommandTable::runWords(const std::string& line, const std::vector<std::string>& words) {
    const std::string& cmd = words[0];
    const std::size_t argc = words.size() - 1;
    std::string error;

    if (cmd == "quit" || cmd == "exit") {
        quit_ = true;
        return CommandResult::success();
    }
    if (cmd == "help") return CommandResult::success(help());
    // Must stand before the plain `wait`, which would answer three words with its usage. "wait
    // account" without seconds does fall through, and is refused there because "account" is no
    // number.
    if (cmd == "wait" && argc == 2 && words[1] == "account") {
        // Real seconds, not game time: no frame runs while the account server is awaited.
        double s = 0;
        if (!parseFloat(words[2], s) || !(s > 0) || s > 600)
            return CommandResult::failure(
                limitError("SECONDS", "more than 0 and at most 600 seconds", words[2]));
        if (!harness_.waitForHttp(s))
            return CommandResult::failure("wait account: account requests still unanswered after " +
                                          words[2] + " s");
        return CommandResult::success();
    }
    if (cmd == "wait") {
        double s = 0;
        if (argc != 1) return usage("wait SECONDS | wait account SECONDS");
        if (!parseGameSeconds(words[1], s))
            return CommandResult::failure(
                limitError("SECONDS", "from one frame (1/60) to one day (86400) of game time", words[1]));
        harness_.wait(s);
        return CommandResult::success();
    }
    if (cmd == "frames") {
        long long n = 0;
        if (argc != 1) return usage("frames N");
        if (!parseInt(words[1], n) || n < 1 || n > kMaxFrames)
            return CommandResult::failure(limitError(
                "N", "a whole number from 1 to " + std::to_string(kMaxFrames) + " (one day of frames)",
                words[1]));
        // The range test above comes before this cast, so the count cannot be cut down by it.
        harness_.step(static_cast<int>(n));
        return CommandResult::success();
    }
    if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
        engine::Vec2 p;
        if (argc != 2 || !readPoint(words, 1, p)) return usage(cmd + " X Y");
        // `move` and `up` carry on a touch that has already begun: their points may lie off the
        // screen, and no report is read for them.
        if (cmd == "move") {
            harness_.touchMove(p);
            return CommandResult::success();
        }
        if (cmd == "up") {
            harness_.touchUp(p);
            return CommandResult::success();
        }
        // A touch begins: a finger cannot begin it off the screen, and it may not arrive.
        if (std::string why = offScreen(harness_, p); !why.empty()) return CommandResult::failure(why);
        if (cmd == "tap")
            harness_.tap(p);
        else
            harness_.touchDown(p);
        // The report describes the latest touch, so it is read straight after sending, before
        // anything else can touch.
        if (std::string why = touchNotServed(harness_.lastTouch()); !why.empty())
            return CommandResult::failure(why);
        return CommandResult::success();
    }
    if (cmd == "drag") {
        std::size_t coords = argc;
        double every = 0;
        // In "drag 0 0 10 10 every 0.5" argc is 6, words[5] is "every" and words[6] its value,
        // which leaves 4 coordinates. Without the suffix `every` stays 0 and the points are one
        // frame apart.
        if (argc >= 2 && words[argc - 1] == "every") {
            if (!parseFloat(words[argc], every) || every < 0 || every > kMaxGameSeconds)
                return CommandResult::failure(
                    limitError("every S", "from 0 (one frame) to one day (86400) of game time", words[argc]));
            coords = argc - 2;
        }
        // Four numbers are the least: a start and one point to move to.
        if (coords < 4 || coords % 2 != 0) return usage("drag X1 Y1 X2 Y2 ... [every S]");
        // As the harness moves: one frame at the least between two points.
        const long long gap = std::max(1LL, std::llround(every * 60));
        // There is one gap fewer than there are points. Three points with "every 0.5" make 2 gaps
        // of 30 frames, so 60 frames or one second.
        if (static_cast<long long>(coords / 2 - 1) * gap > kMaxFrames)
            return CommandResult::failure("the drag would take " +
                                          std::to_string((coords / 2 - 1) * gap / 60) +
                                          " s of game time; a drag takes at most one day (86400 s)");
        std::vector<engine::Vec2> points;
        // Starts at 1 to pass over the command word, and the bound keeps the words of the `every`
        // suffix from being read as a point. All points are parsed before the drag starts, so a
        // bad number late in the list moves nothing.
        for (std::size_t i = 1; i + 1 <= coords; i += 2) {
            engine::Vec2 p;
            if (!readPoint(words, i, p)) return usage("drag X1 Y1 X2 Y2 ... [every S]");
            points.push_back(p);
        }
        // Just the start is held to the screen; later points may leave it. The count test above
        // guarantees that there is a first point.
        if (std::string why = offScreen(harness_, points.front()); !why.empty())
            return CommandResult::failure("the first point " + why);
        harness_.drag(points, every);
        if (std::string why = touchNotServed(harness_.lastTouch()); !why.empty())
            return CommandResult::failure(why);
        return CommandResult::success();
    }
    if (cmd == "press") {
        if (argc != 1) return usage("press TAG/TAG/...");
        return press(words[1]);
    }
    if (cmd == "back") {
        if (argc != 0) return usage("back");
        harness_.back();
        return CommandResult::success();
    }
    if (cmd == "type") {
        // A text that begins with '#' is a comment by the line rules, so "type #x" ends in the
        // usage error.
        std::string text = restOfLine(line, "type");
        if (text.empty()) return usage("type TEXT");
        if (!harness_.type(text, &error)) return CommandResult::failure(error);
        return CommandResult::success();
    }
    if (cmd == "clock") {
        double s = 0;
        std::string arg = argc == 1 ? words[1] : "";
        // The '+' is optional, and an argument of "+" alone becomes empty and fails to parse
        // below.
        if (!arg.empty() && arg[0] == '+') arg.erase(0, 1);
        if (argc != 1) return usage("clock +SECONDS");
        // The current time is rounded down so that the clock can use up its last second: standing
        // 9.3 s before the last second it may move by 10, which ends 0.7 s into that second.
        const double room =
            static_cast<double>(kLastClockSecond) - std::floor(engine::Clock::instance().nowPrecise());
        // Past the end `room` is negative and refuses every positive step; the message then shows
        // 0 instead of the negative number.
        if (!parseFloat(arg, s) || s <= 0 || s > room)
            return CommandResult::failure(limitError(
                "+SECONDS",
                "more than 0 and at most " + std::to_string(static_cast<long long>(std::max(0.0, room))) +
                    " (the game's clock ends at " + std::to_string(kLastClockSecond) + ", in January 2038)",
                words[1]));
        harness_.advanceClock(s);
        return CommandResult::success();
    }
    if (cmd == "background" || cmd == "foreground") {
        if (argc != 0) return usage(cmd);
        if (cmd == "background")
            harness_.background();
        else
            harness_.foreground();
        return CommandResult::success();
    }
    if (cmd == "java") {
        if (argc != 2) return usage("java NAME VALUE|missing");
        if (!java_.setAnswer(words[1], words[2], &error)) return CommandResult::failure(error);
        return CommandResult::success();
    }
    if (cmd == "dump") {
        if (argc != 1) return usage("dump scene|store|state|java|audio|...");
        auto json = harness_.dump(words[1], &error);
        if (!json) return CommandResult::failure(error);
        return CommandResult::success(*json);
    }
    if (cmd == "shot") {
        if (argc != 1) return usage("shot FILE.png");
        if (!harness_.shot(words[1], &error)) return CommandResult::failure(error);
        return CommandResult::success();
    }
    if (const engine::CommandFunction* fn = engine::HostRegistry::instance().findCommand(cmd)) {
        // The function gets the arguments without its own name, and its result goes back unchanged
        // apart from the prefix `run` may add.
        std::vector<std::string> args(words.begin() + 1, words.end());
        return (*fn)(harness_, args);
    }
    return CommandResult::failure("unknown command '" + cmd + "' (try help)");
}

// Taps the node at `path` and says so when the tap did not reach it: a node off the screen is
// not touched, a touch during a scene transition is dropped, and one the node or its menu did
// not claim went to nothing or to what covers it.
CommandResult CommandTable::press(const std::string& path) {
    std::string error;
    engine::Node* node = harness_.find(path, &error);
    if (!node) return CommandResult::failure(error);
    // A node that is not shown skips the screen check and is left for tapNode to judge.
    if (node->isShownInTree()) {
        const engine::Vec2 at = engine::Harness::tapPointOf(node);
        if (std::string why = offScreen(harness_, at); !why.empty())
            return CommandResult::failure(path + ": its centre " + why);
    }
    // An error here means tapNode refused the tap; the tests after it explain a tap that was made
    // but did not arrive.
    if (!harness_.tapNode(node, &error)) return CommandResult::failure(path + ": " + error);
    const engine::Harness::TouchReport& report = harness_.lastTouch();
    if (std::string why = touchNotServed(report); !why.empty())
        return CommandResult::failure(path + ": " + why);
    // The order of these tests matters: no claim at all is ruled out before `takenBy` is quoted,
    // and a dialog that merely held the touch is told apart from a node that covers the target.
    if (report.reachedTarget) return CommandResult::success();
    if (report.claims == 0)
        return CommandResult::failure(path +
                                      ": nothing took the touch: the node is not a button, or its button "
                                      "does not take touches now");
    if (report.takenByHolder)
        return CommandResult::failure(path + ": only the dialog " + report.takenBy +
                                      " took the touch: the node does not take touches now (still coming in, "
                                      "switched off, or not a button)");
    return CommandResult::failure(path + ": the touch went to " + report.takenBy +
                                  ", which is over the node (a dialog or a panel covers it)");
}

std::string CommandTable::help() const {
    std::string text =
        "commands (one per line, '#' starts a comment; coordinates are design units, origin bottom left):\n"
        "  wait S | frames N                 run S seconds (60 fps) or N frames\n"
        "  wait account S                    wait up to S real seconds, without frames, until no account\n"
        "                                    request is under way, then one frame delivers the replies\n"
        "  tap X Y | down X Y | move X Y | up X Y\n"
        "  drag X1 Y1 X2 Y2 ... [every S]    down, move through the points, up\n"
        "  press PATH                        tap the node at a tag path, e.g. 22/7/1 (an error says why\n"
        "                                    when the touch did not reach it)\n"
        "  back                              the back key\n"
        "  type TEXT                         text into the field that has the keyboard\n"
        "  clock +S                          move the wall clock without running frames\n"
        "  background | foreground\n"
        "  java NAME VALUE|missing           set what a Java method answers, or remove it\n"
        "  dump scene|store|state|java|audio (and the game's own dumps)\n"
        "  shot FILE.png                     a schematic picture of the screen\n"
        "  help | quit";
    // Registered commands list themselves here, but a new built-in branch must be added to the
    // text above by hand. The text ends without a newline because the host loop adds one.
    for (const auto& [name, use] : engine::HostRegistry::instance().commandUsages())
        text += "\n  " + (use.empty() ? name : use);
    return text;
}

}  // namespace pelmora
