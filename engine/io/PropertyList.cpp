/*
 * Turns XML property list text into a tree of PlistValue nodes and lets callers read values back
 * leniently, converting between kinds. Loading passes the bytes from FileUtils to parseXml, then a
 * Reader walks the XML nodes and builds the tree through set and push. The first problem stops the
 * walk and comes back as an error text that is also logged. Lookups hand out references and answer
 * a missing entry with a shared None value, so a chain such as get("a").at(0).asInt(5) needs no
 * checks in between. The number parsers serve both the strict integer and real elements and the
 * lenient conversion of strings.
 */
#include "engine/io/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/internal/XmlTree.h"

namespace engine {

// ---- values ----------------------------------------------------------------------------------

namespace {

// Lookups return references, so a miss needs an object that outlives the call; this one static
// value serves them all.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

std::string_view trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// Whole-text integer: optional sign, decimal digits or 0x-prefixed hex.
bool parseInteger(std::string_view s, int64_t& out) {
    // Traced for " -0x10 ": trimming and the sign leave "0x10", the prefix selects base 16, "10"
    // gives magnitude 16, and the result is -16.
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it stays decimal, parsing stops at the 'x'
    // and the text is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // One sign is already gone, so a second one ("--5") or one after the prefix ("0x-5") is
    // refused here.
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // Overflow of 64 bits and trailing characters ("12px") both fail, and out is left untouched.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    constexpr uint64_t maxPositive = uint64_t(std::numeric_limits<int64_t>::max());
    if (negative) {
        // The negative range reaches one further than the positive: magnitude 9223372036854775808
        // is valid with a minus sign. It is mapped to the minimum directly, because negating it as
        // an int64_t would overflow.
        if (magnitude > maxPositive + 1) return false;
        out = magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    } else {
        if (magnitude > maxPositive) return false;
        out = int64_t(magnitude);
    }
    return true;
}

// Whole-text real in the C locale's notation (also "inf", "nan", "+infinity").
bool parseReal(std::string_view s, double& out) {
    s = trim(s);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
#ifdef __EMSCRIPTEN__
    // The browser's C++ library has no from_chars for reals: strtod in the C locale (the only
    // one there), without the hexadecimal form from_chars refuses, out of range refused alike.
    if (s.find_first_of("xX") != std::string_view::npos || s.front() == ' ' || s.front() == '-' && s.size() > 1 && s[1] == ' ')
        return false;
    // strtod needs a terminating NUL, which a string_view does not promise, hence the copy. errno
    // is cleared beforehand because strtod sets it on an error but does not reset it on success.
    std::string text(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno != ERANGE && end == text.c_str() + text.size();
#else
    // On "1.5x" the number is stored in out before the end check refuses the text, so callers must
    // ignore out when this returns false.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
#endif
}

// The size check comes first because std::equal would otherwise read past a shorter b. The casts
// to unsigned char keep tolower defined for bytes above 127.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int clampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The factories set type_ and the one field that goes with it; the other fields keep their
// defaults and are not consulted for that type.
PlistValue PlistValue::dict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}
PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}
PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.str_ = std::move(s);
    return v;
}
PlistValue PlistValue::integer(int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}
PlistValue PlistValue::real(double r) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = r;
    return v;
}
PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

bool PlistValue::has(std::string_view key) const {
    return isDict() && std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// Keys are searched one by one, and the position found in keys_ is the index into items_, so both
// vectors must stay the same length and order. The reference points into this value's storage: a
// later set that adds an entry may leave it dangling.
const PlistValue& PlistValue::get(std::string_view key) const {
    if (!isDict()) return noneValue();
    auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? noneValue() : items_[size_t(it - keys_.begin())];
}

const PlistValue& PlistValue::at(size_t i) const { return i < items_.size() ? items_[i] : noneValue(); }

const std::string& PlistValue::keyAt(size_t i) const {
    static const std::string empty;
    return i < keys_.size() ? keys_[i] : empty;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String: return str_;
        case Type::Integer: return std::to_string(int_);
        case Type::Real: {
            // 17 significant digits are enough to read the same double back, at the price of texts
            // like "0.10000000000000001" for 0.1. The longest such text, with sign and exponent,
            // fits well within 32 bytes.
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", real_);
            return buf;
        }
        case Type::Bool: return bool_ ? "true" : "false";
        default: return fallback;
    }
}

// Shared by asInt and asInt64, which differ in the final clamp to int. Returning false means there
// is no usable number and the caller's fallback applies.
bool PlistValue::toInt64(int64_t& out) const {
    switch (type_) {
        case Type::Integer: out = int_; return true;
        case Type::Bool: out = bool_ ? 1 : 0; return true;
        case Type::Real: {
            // NaN passes through clamp unchanged, and casting it to an integer is undefined, so it
            // must be caught first.
            if (std::isnan(real_)) return false;
            // The largest doubles below +/-2^63, so the cast stays defined.
            out = int64_t(std::clamp(real_, -9.2233720368547758e18, 9.2233720368547748e18));
            return true;
        }
        case Type::String: {
            // Integer text is tried first because it is exact for all 64 bits and allows
            // hexadecimal. Otherwise the text is read as a real: "12.7" gives 12, and
            // "99999999999999999999", too big for an integer, is clamped near the top of the
            // range. The recursion goes one level deep, since the temporary is a Real.
            if (parseInteger(str_, out)) return true;
            double r;
            return parseReal(str_, r) && PlistValue::real(r).toInt64(out);
        }
        default: return false;
    }
}

int64_t PlistValue::asInt64(int64_t fallback) const {
    int64_t v;
    return toInt64(v) ? v : fallback;
}

int PlistValue::asInt(int fallback) const {
    int64_t v;
    return toInt64(v) ? clampToInt(v) : fallback;
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        // Integers beyond 2^53 in size may be rounded here; asInt64 returns them exactly.
        case Type::Integer: return double(int_);
        case Type::Real: return real_;
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        case Type::String: {
            double r;
            // Text goes straight to parseReal, which takes no hexadecimal: "0x10" yields the
            // fallback here but 16 from asInt.
            return parseReal(str_, r) ? r : fallback;
        }
        default: return fallback;
    }
}

float PlistValue::asFloat(float fallback) const { return float(asDouble(double(fallback))); }

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Integer: return int_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::String: {
            std::string_view s = trim(str_);
            if (equalsNoCase(s, "true") || equalsNoCase(s, "yes")) return true;
            if (equalsNoCase(s, "false") || equalsNoCase(s, "no")) return false;
            double r;
            // "1" and "0" are handled here as numbers, and so is "2.5", which is true. Text that
            // is no number, or "nan", gives the fallback.
            return parseReal(s, r) && !std::isnan(r) ? r != 0.0 : fallback;
        }
        default: return fallback;
    }
}

// Does nothing when this value is not an array.
void PlistValue::push(PlistValue v) {
    if (isArray()) items_.push_back(std::move(v));
}

// Ignored on anything but a dictionary. A new key is appended to both vectors together, which
// keeps keys_[i] paired with items_[i].
void PlistValue::set(const std::string& key, PlistValue v) {
    if (!isDict()) return;
    auto it = std::find(keys_.begin(), keys_.end(), key);
    if (it != keys_.end()) {
        items_[size_t(it - keys_.begin())] = std::move(v);
        return;
    }
    keys_.push_back(key);
    items_.push_back(std::move(v));
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

// Deeper nesting than this is refused rather than walked (it would only come from a broken file).
constexpr int kMaxDepth = 128;

using io_internal::XmlNode;

// Converts the XML tree by recursive descent: value picks the handler by element name, and dict
// and array call value again for their children. The functions return false as soon as something
// fails, with the reason left in error.
class Reader {
public:
    // The text must be the same one the XML tree was parsed from, since node offsets are turned
    // into line numbers by counting in it. The view does not own it, so it must outlive the
    // Reader.
    explicit Reader(std::string_view text) : text_(text) {}

    std::string error;

    size_t lineAt(size_t offset) const {
        // The offset is capped at the text's length, so an error reported past the end names the
        // last line.
        size_t end = std::min(offset, text_.size());
        return size_t(std::count(text_.begin(), text_.begin() + ptrdiff_t(end), '\n')) + 1;
    }

    // Returns false so that callers can record the error and leave in one statement.
    bool fail(const XmlNode& at, const std::string& why) {
        error = std::to_string(lineAt(at.offset)) + ": " + why;
        return false;
    }

    // The document's one value: inside <plist>, or a bare value element.
    bool root(const XmlNode& top, PlistValue& out) {
        if (top.name != "plist") return value(top, out, 0);
        const XmlNode* only = nullptr;
        for (const XmlNode& child : top.children) {
            if (!skippable(child)) {
                if (child.kind != XmlNode::Kind::Element) return fail(child, "text outside a value");
                if (only) return fail(child, "more than one value in <plist>");
                only = &child;
            }
        }
        if (!only) return fail(top, "<plist> holds no value");
        return value(*only, out, 0);
    }

private:
    std::string_view text_;

    // Indentation between elements arrives as text nodes of pure whitespace; these are passed
    // over, while other stray text is an error.
    static bool skippable(const XmlNode& n) { return n.kind == XmlNode::Kind::Text && trim(n.value).empty(); }

    // Joins the pieces of text directly inside the element; nested elements are left out together
    // with their content.
    static std::string textOf(const XmlNode& n) {
        std::string s;
        for (const XmlNode& child : n.children)
            if (child.kind != XmlNode::Kind::Element) s += child.value;
        return s;
    }

    bool value(const XmlNode& n, PlistValue& out, int depth) {
        // The outermost value has depth 0, so depth 128 is still accepted and 129 is refused. This
        // bounds the recursion.
        if (depth > kMaxDepth) return fail(n, "nesting deeper than " + std::to_string(kMaxDepth));
        std::string_view name = n.name;
        if (name == "dict") return dict(n, out, depth);
        if (name == "array") return array(n, out, depth);
        if (name == "string" || name == "data" || name == "date") {
            out = PlistValue::string(textOf(n));
            return true;
        }
        if (name == "integer") {
            int64_t i;
            std::string t = textOf(n);
            if (!parseInteger(t, i)) return fail(n, "bad integer '" + std::string(trim(t)) + "'");
            out = PlistValue::integer(i);
            return true;
        }
        if (name == "real") {
            double r;
            std::string t = textOf(n);
            if (!parseReal(t, r)) return fail(n, "bad real '" + std::string(trim(t)) + "'");
            out = PlistValue::real(r);
            return true;
        }
        if (name == "true" || name == "false") {
            out = PlistValue::boolean(name == "true");
            return true;
        }
        if (name == "key") return fail(n, "<key> outside a <dict>");
        return fail(n, "unknown element <" + std::string(name) + ">");
    }

    // Children must alternate between key and value. pendingKey holds the key that waits for its
    // value and is null when a key is due next.
    bool dict(const XmlNode& n, PlistValue& out, int depth) {
        out = PlistValue::dict();
        const XmlNode* pendingKey = nullptr;
        for (const XmlNode& child : n.children) {
            if (skippable(child)) continue;
            if (child.kind != XmlNode::Kind::Element) return fail(child, "text inside a <dict>");
            bool isKey = child.name == "key";
            if (!pendingKey) {
                if (!isKey) return fail(child, "value without a <key> in <dict>");
                pendingKey = &child;
                continue;
            }
            // Two keys in a row: the error points at the first one, which is the one lacking a
            // value.
            if (isKey) return fail(*pendingKey, "<key> '" + textOf(*pendingKey) + "' has no value");
            PlistValue v;
            if (!value(child, v, depth + 1)) return false;
            // A repeated key goes through set, so the last value wins and the first position is
            // kept.
            out.set(textOf(*pendingKey), std::move(v));
            pendingKey = nullptr;
        }
        // The dictionary ended right after a key.
        if (pendingKey) return fail(*pendingKey, "<key> '" + textOf(*pendingKey) + "' has no value");
        return true;
    }

    bool array(const XmlNode& n, PlistValue& out, int depth) {
        out = PlistValue::array();
        for (const XmlNode& child : n.children) {
            if (skippable(child)) continue;
            if (child.kind != XmlNode::Kind::Element) return fail(child, "text inside an <array>");
            PlistValue v;
            if (!value(child, v, depth + 1)) return false;
            out.push(std::move(v));
        }
        return true;
    }
};

// Builds a fresh result, so a partly filled tree never reaches the caller. The error reads like
// "items.plist:7: bad integer 'x'".
PropertyList failure(const std::string& fileName, const std::string& where) {
    PropertyList result;
    result.error = fileName + ":" + where;
    engine::logFormat("plist: %s", result.error.c_str());
    return result;
}

}  // namespace

PropertyList PropertyList::parse(std::string_view text, const std::string& fileName) {
    // The reader refuses the depth itself (naming the line); the XML layer only stops runaway nesting.
    io_internal::XmlDocument doc = io_internal::parseXml(text, kMaxDepth + 2);
    // Created before the XML check because its lineAt is also needed to place the XML parser's own
    // errors.
    Reader reader(text);
    if (!doc.ok) return failure(fileName, std::to_string(reader.lineAt(doc.errorOffset)) + ": " + doc.error);
    PropertyList result;
    if (!reader.root(doc.root, result.root)) return failure(fileName, reader.error);
    return result;
}

PropertyList PropertyList::load(const std::string& name) {
    std::optional<std::string> bytes = FileUtils::instance().readFile(name);
    if (!bytes) {
        // Does not go through failure, because a missing file has no line to name.
        PropertyList result;
        result.error = name + ": missing file";
        engine::logFormat("plist: %s", result.error.c_str());
        return result;
    }
    return parse(*bytes, name);
}

}  // namespace engine
