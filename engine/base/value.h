#pragma once
// A dynamically typed value as read from property lists and description files.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Ordered, so that everything built from a map (dumps, iteration) is deterministic.
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : type_(Type::BOOLEAN), b_(v) {}
    explicit Value(int v) : type_(Type::INTEGER), i_(v) {}
    explicit Value(float v) : type_(Type::DOUBLE), d_(v) {}
    explicit Value(double v) : type_(Type::DOUBLE), d_(v) {}
    explicit Value(const char* v) : type_(Type::STRING), s_(v ? v : "") {}
    explicit Value(std::string v) : type_(Type::STRING), s_(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }
    bool isNumber() const { return type_ == Type::INTEGER || type_ == Type::DOUBLE; }

    // Conversions never fail: text is read the way atoi/atof read it (leading blanks, an optional
    // sign, then digits; anything else gives 0), containers and null give 0 / "" / false.
    // asInt clamps a number or text beyond the int range to INT_MIN / INT_MAX, cuts the fraction
    // of a real towards 0 and gives 0 for NaN, so a caller's range check sees the value as out
    // of range instead of a wrapped one.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The container itself when the value is one, else a shared empty container.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts a non-vector value into an empty vector first
    ValueMap& asValueMap();        // converts a non-map value into an empty map first

    bool operator==(const Value& o) const;

    static const Value Null;

private:
    void reset();
    Type type_ = Type::NONE;
    bool b_ = false;
    int i_ = 0;
    double d_ = 0;
    std::string s_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

// The conversions asInt uses, for numbers read outside a Value.
int clampToInt(double d);
int textToInt(const char* text);

// Lookup helpers for maps read from data files: a missing key gives Value::Null.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
