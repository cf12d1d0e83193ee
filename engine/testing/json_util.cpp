/*
 * Turns numbers, strings, raw fragments and engine Values into JSON through a writer that the
 * caller owns and has already placed where a value or key may stand. The Value writer recurses
 * through vectors and maps and hands its leaves to the number and string writers, so the same
 * rounding applies at every depth.
 */
#include "engine/testing/json_util.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/utf8.h"

namespace engine::testing_detail {

void writeNumber(JsonWriter& w, double v) {
    if (!std::isfinite(v)) {
        w.Null();
        return;
    }
    double r = std::round(v);
    // 2.0000004 is written as 2, while 1.23456 goes on to become 1.2346. The 9e15 bound lies just
    // under 2^53, where doubles still hold each integer exactly.
    if (std::fabs(v - r) < 1e-6 && std::fabs(r) < 9e15) {
        w.Int64(static_cast<std::int64_t>(r));
        return;
    }
    double four = std::round(v * 10000.0) / 10000.0;
    w.Double(four);
}

void writeRaw(JsonWriter& w, const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        log("dump: field value is not JSON: %s", json.c_str());
        writeString(w, json);
        return;
    }
    // Replaying the parsed document rather than copying its text drops line breaks and spacing, so
    // the dump stays on one line.
    doc.Accept(w);
}

void writeString(JsonWriter& w, const std::string& s) {
    // The explicit length keeps embedded zero bytes, which a C string would cut at.
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

void writeBytes(JsonWriter& w, const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8SequenceLength(s + i, bytes.size() - i);
        // A bad byte moves the scan on by one only, so 61 FF 62 gives "a", U+FFFD, "b" and the
        // valid byte after it is kept.
        if (n == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(bytes, i, n);
            i += n;
        }
    }
    writeString(w, text);
}

void writeValue(JsonWriter& w, const Value& v) {
    switch (v.getType()) {
        case Value::Type::NONE:
            w.Null();
            break;
        case Value::Type::BOOLEAN:
            w.Bool(v.asBool());
            break;
        case Value::Type::INTEGER:
            w.Int(v.asInt());
            break;
        case Value::Type::DOUBLE:
            writeNumber(w, v.asDouble());
            break;
        case Value::Type::STRING:
            writeString(w, v.asString());
            break;
        case Value::Type::VECTOR:
            w.StartArray();
            for (const Value& item : v.asValueVector()) writeValue(w, item);
            w.EndArray();
            break;
        case Value::Type::MAP:
            w.StartObject();
            for (const auto& [key, item] : v.asValueMap()) {
                writeString(w, key);
                writeValue(w, item);
            }
            w.EndObject();
            break;
    }
}

}  // namespace engine::testing_detail
