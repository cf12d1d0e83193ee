/*
 * Copies, converts and compares a tagged value whose scalars sit side by side while its two
 * container kinds live behind owning pointers. type_ decides which member counts, and whatever
 * sets it to VECTOR or MAP also fills the matching pointer, which operator== and the non-const
 * accessors rely on when they dereference without a check. The const readers leave the value alone
 * and fall back to zero, empty or false; the non-const container accessors may change its type.
 */
#include "engine/base/value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

Value::Value(ValueVector v) : type_(Type::VECTOR), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

// Containers are copied in depth, each element through this same constructor, so two values never
// share one.
Value::Value(const Value& o) : type_(o.type_), b_(o.b_), i_(o.i_), d_(o.d_), s_(o.s_) {
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

Value::Value(Value&& o) noexcept
    : type_(o.type_), b_(o.b_), i_(o.i_), d_(o.d_), s_(std::move(o.s_)), vec_(std::move(o.vec_)),
      map_(std::move(o.map_)) {
    // The containers have moved out, so the source must stop claiming one: left at VECTOR, its
    // next comparison would dereference a null pointer.
    o.type_ = Type::NONE;
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before anything here changes, so a failed allocation leaves the old
        // value intact, and o may be an element of this value's own container.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        b_ = o.b_;
        i_ = o.i_;
        d_ = o.d_;
        s_ = std::move(o.s_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    type_ = Type::NONE;
    b_ = false;
    i_ = 0;
    d_ = 0;
    s_.clear();
    vec_.reset();
    map_.reset();
}

int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    // Casting a double outside the int range is undefined, so the limits are tested before the
    // cast.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

int textToInt(const char* text) {
    const long long n = std::strtoll(text, nullptr, 10);  // saturates at the long long limits
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

int Value::asInt() const {
    switch (type_) {
        case Type::BOOLEAN: return b_ ? 1 : 0;
        case Type::INTEGER: return i_;
        case Type::DOUBLE: return clampToInt(d_);
        case Type::STRING: return textToInt(s_.c_str());
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN: return b_ ? 1 : 0;
        case Type::INTEGER: return i_;
        case Type::DOUBLE: return d_;
        case Type::STRING: return std::atof(s_.c_str());
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN: return b_;
        case Type::INTEGER: return i_ != 0;
        case Type::DOUBLE: return d_ != 0;
        // Only these exact spellings count as words; other text is true when its leading number is
        // not zero, so "2x" is true while "yes" and "0.0" are false.
        case Type::STRING: return s_ == "true" || s_ == "YES" || std::atof(s_.c_str()) != 0;
        default: return false;
    }
}

std::string Value::asString() const {
    char buf[64];
    switch (type_) {
        case Type::BOOLEAN: return b_ ? "true" : "false";
        case Type::INTEGER: std::snprintf(buf, sizeof buf, "%d", i_); return buf;
        // Seventeen significant digits let any double be read back unchanged, at the price of
        // longer text: 0.1 becomes 0.10000000000000001.
        case Type::DOUBLE: std::snprintf(buf, sizeof buf, "%.17g", d_); return buf;
        case Type::STRING: return s_;
        default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    return vec_ ? *vec_ : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}

ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        reset();
        type_ = Type::VECTOR;
        vec_ = std::make_unique<ValueVector>();
    }
    return *vec_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        reset();
        type_ = Type::MAP;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // Nothing is converted for a comparison: the integer 1 and the double 1.0 differ.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE: return true;
        case Type::BOOLEAN: return b_ == o.b_;
        case Type::INTEGER: return i_ == o.i_;
        case Type::DOUBLE: return d_ == o.d_;
        case Type::STRING: return s_ == o.s_;
        case Type::VECTOR: return *vec_ == *o.vec_;
        case Type::MAP: return *map_ == *o.map_;
    }
    return false;
}

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // The result refers into the map itself, so it must not be used after that entry is erased.
    return it == map.end() ? Value::Null : it->second;
}

}  // namespace engine
