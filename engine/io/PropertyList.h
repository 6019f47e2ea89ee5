// Property lists (the XML plist format): a value tree of dictionaries, arrays, strings, numbers
// and booleans, read from text or from an asset. Particle definitions and string tables use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };

    // A None value (what failed lookups return).
    PlistValue() = default;
    // Values of each kind, for building trees by hand.
    static PlistValue dict();
    static PlistValue array();
    static PlistValue string(std::string s);
    static PlistValue integer(int64_t i);
    static PlistValue real(double r);
    static PlistValue boolean(bool b);

    // The kind of value; the is* tests below ask for one kind each.
    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }
    // True for integers and reals.
    bool isNumber() const { return isInteger() || isReal(); }

    // Number of entries of a dictionary or items of an array; 0 for anything else.
    size_t size() const { return items_.size(); }
    // Whether a dictionary holds the key.
    bool has(std::string_view key) const;
    // The value under a key, or a None value when it is missing or this is no dictionary.
    const PlistValue& get(std::string_view key) const;
    // Item i of an array (or entry i of a dictionary, in file order), or None when out of range.
    const PlistValue& at(size_t i) const;
    // Key of entry i of a dictionary, in file order (empty when out of range).
    const std::string& keyAt(size_t i) const;

    // The text of a string; numbers and booleans as text; `fallback` for the rest.
    std::string asString(const std::string& fallback = {}) const;
    // Integers (clamped to int), reals (truncated), decimal text and booleans (0/1); else `fallback`.
    int asInt(int fallback = 0) const;
    // The full 64-bit form of asInt.
    int64_t asInt64(int64_t fallback = 0) const;
    // Numbers, numeric text and booleans (0/1); else `fallback`.
    float asFloat(float fallback = 0.0f) const;
    // The double-precision form of asFloat.
    double asDouble(double fallback = 0.0) const;
    // Booleans; numbers (non-zero is true); "true"/"yes"/"1" and "false"/"no"/"0" text; else `fallback`.
    bool asBool(bool fallback = false) const;

    // Appends to an array.
    void push(PlistValue v);
    // Sets a dictionary entry; a key already present keeps its place and takes the new value.
    void set(const std::string& key, PlistValue v);

private:
    bool toInt64(int64_t& out) const;

    Type type_ = Type::None;
    int64_t int_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    std::string str_;
    std::vector<std::string> keys_;  // dictionaries: keys_[i] names items_[i]
    std::vector<PlistValue> items_;
};

// A parsed property list: its root value, or an error naming the file and the line.
struct PropertyList {
    PlistValue root;
    std::string error;  // empty when it loaded

    // Whether it loaded.
    bool isValid() const { return error.empty(); }

    // Parses plist XML; `fileName` is only for messages. A failure logs exactly one line.
    static PropertyList parse(std::string_view text, const std::string& fileName);
    // Reads an asset by name through FileUtils and parses it. A missing file logs one line.
    static PropertyList load(const std::string& name);
};

}  // namespace engine
