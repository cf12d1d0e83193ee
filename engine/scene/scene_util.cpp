/*
 * Turns strings and numbers into JSON text for scene dumps.
 */
#include "engine/scene/scene_util.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>

namespace engine {

std::string jsonQuote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The explicit length keeps embedded zero bytes, which the writer escapes.
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.4f", v);
        // Trailing zeros say nothing.
        std::string s(buf);
        while (!s.empty() && s.back() == '0') s.pop_back();
        // The loop stops at the point, so 99.99999 goes from 100.0000 to 100. and then to 100,
        // keeping its whole-part zeros.
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    return buf;
}

}  // namespace engine
