#pragma once
// Helpers shared by the harness dumps: compact numbers and raw JSON fragments.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/base/value.h"

namespace engine::testing_detail {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Whole numbers as integers, others with at most four decimals, so that dumps stay readable
// and stable across float noise.
void writeNumber(JsonWriter& w, double v);
// Writes a fragment of JSON text; a fragment that does not parse is written as a string, so a
// faulty dump field never breaks the line.
void writeRaw(JsonWriter& w, const std::string& json);
void writeString(JsonWriter& w, const std::string& s);
// Writes bytes that need not be UTF-8 as a JSON string: valid UTF-8 stays as it is and each
// byte that is not part of a valid sequence becomes U+FFFD, so the text is always valid JSON.
void writeBytes(JsonWriter& w, const std::string& bytes);
void writeValue(JsonWriter& w, const Value& v);

}  // namespace engine::testing_detail
