/*
 * Turns the command line into HostOptions, checks the paths it names, and supplies the usage text
 * and the default store path. parseHostOptions judges only the form of each value, while
 * checkHostPaths looks at the file system, so it needs options that have already been parsed. Both
 * stop at the first problem, return false and put the reason in the error string if the caller
 * gave one.
 */
#include "app/options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/services/http_client.h"

namespace pelmora {

namespace {

// Succeeds only if the whole text is a number that fits T: "720" passes, "720px" stops at the p
// and fails, as do empty text, a leading space or plus sign, and overflow. A false result can
// still have changed out, since "720px" stores 720 first.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x, so "720x1280" gives 720 and 1280, while "720x1280x2" fails because
// "1280x2" is not a whole number. Both sides must lie in 1 to 16384. The outputs may be
// overwritten even on failure.
bool parseFrame(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

// On false, out keeps whatever was stored before the bad option, so it should not be used then.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            // Parsing goes on after --help, so a bad option later in the line still makes the call
            // fail.
            out.help = true;
            continue;
        }
        static const char* const withValue[] = {"--script", "--assets",         "--store",
                                                "--frame",  "--time",           "--seed",
                                                "--java",   "--account-server", "--account-ca"};
        bool known = false;
        for (const char* o : withValue) known = known || opt == o;
        if (!known) return fail("unknown option '" + opt + "' (see --help)");
        if (i + 1 >= argc) return fail("option " + opt + " needs a value");
        // The next argument is taken whatever it looks like: "--script --seed" makes "--seed" the
        // script name. Advancing i keeps the value from being read as an option.
        std::string value = argv[++i];
        if (opt == "--script") {
            out.script = value;
        } else if (opt == "--assets") {
            // Folders add up in the order given, as do --java answers; for the other options with
            // a value the last one wins.
            out.assetDirs.push_back(value);
        } else if (opt == "--store") {
            if (value.empty()) return fail("--store needs a file name");
            out.storePath = value;
        } else if (opt == "--frame") {
            if (!parseFrame(value, out.frameWidth, out.frameHeight))
                return fail("--frame wants WxH in pixels, e.g. 720x1280, not '" + value + "'");
        } else if (opt == "--time") {
            // Parsed as signed, so "-5" is read as a number and then turned away by the range
            // test.
            std::int64_t t = 0;
            if (!parseNumber(value, t) || t < 0 || t > kLastClockSecond)
                return fail("--time wants seconds since the epoch, from 0 to " +
                            std::to_string(kLastClockSecond) + ", not '" + value + "'");
            out.time = t;
        } else if (opt == "--seed") {
            // For an unsigned type from_chars accepts no minus sign, so "-1" fails here instead of
            // wrapping to a large seed.
            unsigned s = 0;
            if (!parseNumber(value, s))
                return fail("--seed wants a non-negative integer, not '" + value + "'");
            out.seed = s;
        } else if (opt == "--account-server") {
            if (!engine::HttpClient::isPermittedAddress(value))
                return fail(
                    "--account-server wants an https address, or http to 127.0.0.1, ::1 or localhost, "
                    "not '" +
                    value + "'");
            out.accountServer = value;
        } else if (opt == "--account-ca") {
            if (value.empty()) return fail("--account-ca needs a certificate file (PEM)");
            out.accountCaFile = value;
        } else {  // --java
            // Reached only for --java, because other names were refused above. A new entry in
            // withValue needs its own branch before this one, or its value would be stored as a
            // Java answer.
            auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                return fail("--java wants NAME=VALUE, not '" + value + "'");
            // Only the first equals sign splits, so "A=b=c" gives the name A and the value "b=c".
            // An empty value is allowed; an empty name is not.
            out.javaAnswers.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        }
    }
    return true;
}

bool checkHostPaths(const HostOptions& options, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    // A lone "-" stands for standard input and has no path to check.
    if (options.script && *options.script != "-") {
        const fs::file_status st = fs::status(*options.script, ec);
        if (!fs::exists(st)) return fail("--script: there is no file " + *options.script);
        // Anything that reads as a file will do: a pipe such as /dev/fd/N as well.
        if (fs::is_directory(st)) return fail("--script: " + *options.script + " is a folder, not a script");
        // Existing and not being a folder says nothing about permission, so reading is tested
        // separately.
        if (::access(options.script->c_str(), R_OK) != 0)
            return fail("--script: cannot read " + *options.script + ": " + std::strerror(errno));
    }
    for (const std::string& dir : options.assetDirs) {
        const fs::file_status st = fs::status(dir, ec);
        if (!fs::exists(st)) return fail("--assets: there is no folder " + dir);
        if (!fs::is_directory(st)) return fail("--assets: " + dir + " is not a folder");
    }
    return true;
}

std::string hostUsage() {
    return "usage: pelmora [options]\n"
           "Runs the game headless. Interactive in a terminal; with --script, runs commands and exits.\n"
           "  --script FILE|-     run the commands of FILE (or standard input) and exit\n"
           "  --assets DIR        search DIR for assets first (repeatable, in order; then the shipped "
           "assets)\n"
           "  --store FILE        the saved-state database (default $XDG_DATA_HOME/pelmora/store.sqlite3)\n"
           "  --frame WxH         device pixels (default 720x1280)\n"
           "  --time EPOCH        start the clock at EPOCH seconds; it then advances with the frames\n"
           "  --seed N            seed of the random numbers (default: from the clock)\n"
           "  --java NAME=VALUE   what the simulated Java method NAME answers (VALUE 'missing' removes it)\n"
           "  --account-server URL  where account requests go (https, or http to this machine only)\n"
           "  --account-ca FILE   trust the certificates in FILE (PEM) for an https test server\n"
           "  --help              this text\n"
           "Type 'help' at the prompt for the commands.\n";
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives
// /data/pelmora/store.sqlite3; with only HOME=/home/u it is
// /home/u/.local/share/pelmora/store.sqlite3. With neither, the result is empty and the caller has
// to handle that.
std::string defaultStorePath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/pelmora/store.sqlite3";
}

}  // namespace pelmora
