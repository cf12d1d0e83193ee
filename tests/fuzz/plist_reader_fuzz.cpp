// Fuzz target: the property-list reader over any bytes, then every value read as each kind and
// every text read as the geometry forms that sprite sheets use.
#include <cstddef>
#include <cstdint>

#include "engine/assets/plist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Value root = engine::parsePlistString(fuzz::textOf(data, size), "fuzz.plist");
    volatile long long sink = fuzz::touchAll(root);
    for (const auto& [key, value] : root.asValueMap()) {
        if (value.getType() != engine::Value::Type::STRING) continue;
        const std::string& text = value.asString();
        sink = sink + engine::parsePointText(text).has_value() + engine::parseSizeText(text).has_value() +
               engine::parseRectText(text).has_value();
    }
    (void)sink;
    return 0;
}
