/*
 * Turns XML text into a tree of nodes in one forward pass by recursive descent. parseXml runs a
 * Parser whose run() steps over what surrounds the document element, while element() calls itself
 * for child elements; they and their helpers all move one shared cursor, pos_. Failure travels
 * upwards as a false return: the first fail() fixes the message and offset, and run() copies them
 * into the document. skipMarkup returns false both for an error and for nothing skipped, so its
 * callers must look at failed_ afterwards.
 */
#include "engine/io/internal/XmlTree.h"

#include <cstdint>

#include "engine/base/Utf8.h"

namespace engine::io_internal {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameStart(char c) {
    // Bytes from 0x80 up pass, so non-ASCII UTF-8 names are accepted without decoding. The cast
    // matters because plain char may be signed, and 0xC3 would then compare as -61.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (unsigned char)c >= 0x80;
}
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

class Parser {
public:
    Parser(std::string_view text, int maxDepth) : s_(text), maxDepth_(maxDepth) {
        // A UTF-8 byte order mark is passed by moving the cursor, not by cutting the view, so
        // error offsets still count from the first byte given.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    XmlDocument run() {
        XmlDocument doc;
        bool haveRoot = false;
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size()) break;
            if (s_[pos_] != '<') {
                fail(haveRoot ? "text after the document element" : "text before the document element");
                break;
            }
            if (skipMarkup()) continue;
            // Must follow skipMarkup: an unclosed comment also returns false, and without this
            // test it would be read as an element.
            if (failed_) break;
            if (haveRoot) {
                fail("more than one document element");
                break;
            }
            if (!element(doc.root, 0)) break;
            haveRoot = true;
        }
        if (!failed_ && !haveRoot) fail("No document element found", 0);
        doc.ok = !failed_;
        doc.error = error_;
        doc.errorOffset = errorAt_;
        return doc;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
    int maxDepth_;
    bool failed_ = false;
    std::string error_;
    size_t errorAt_ = 0;

    bool fail(const std::string& why) { return fail(why, pos_); }
    // Only the first error is kept, since later ones are consequences of it. The result is false
    // in every case, so callers can write "return fail(...)". The offset is held to the text's
    // length.
    bool fail(const std::string& why, size_t at) {
        if (!failed_) failed_ = true, error_ = why, errorAt_ = at < s_.size() ? at : s_.size();
        return false;
    }
    bool startsWith(std::string_view w) const { return s_.substr(pos_, w.size()) == w; }
    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }
    // Skips until after `end`; false (and an error) when the text ends first.
    bool skipPast(std::string_view end, const char* what) {
        // On failure pos_ has not moved, so the reported offset is where the unclosed piece
        // begins.
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) return fail(std::string("unclosed ") + what);
        pos_ = at + end.size();
        return true;
    }
    // Comments, processing instructions and the DOCTYPE at `pos_` (a '<'): true when one was skipped.
    bool skipMarkup() {
        if (startsWith("<!--")) return skipPast("-->", "comment");
        if (startsWith("<?")) return skipPast("?>", "processing instruction");
        if (startsWith("<!DOCTYPE")) {
            // The internal subset in brackets may hold '>' of its own.
            int brackets = 0;
            // Starts after the nine characters of "<!DOCTYPE". In "<!DOCTYPE p [<!ELEMENT a
            // ANY>]>" the first '>' is met with brackets at 1 and passed over; the last is met at
            // 0 and ends the skip.
            for (size_t i = pos_ + 9; i < s_.size(); ++i) {
                if (s_[i] == '[') ++brackets;
                else if (s_[i] == ']') --brackets;
                else if (s_[i] == '>' && brackets <= 0) {
                    pos_ = i + 1;
                    return true;
                }
            }
            return fail("unclosed DOCTYPE");
        }
        return false;
    }
    bool name(std::string& out) {
        if (pos_ >= s_.size() || !isNameStart(s_[pos_])) return fail("a name was expected");
        size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        out.assign(s_.substr(start, pos_ - start));
        return true;
    }
    // Text up to the next '<' (or the end), entities replaced and line ends made '\n'.
    std::string text(size_t end) {
        std::string out;
        // The caller fixes `end` before any entity is replaced, so "&lt;" can put a '<' into the
        // value without ending the text.
        while (pos_ < end) {
            char c = s_[pos_];
            if (c == '\r') {
                out += '\n';
                // "\r\n" is consumed as a pair and a lone '\r' singly; either way one '\n' comes
                // out.
                pos_ += pos_ + 1 < end && s_[pos_ + 1] == '\n' ? 2 : 1;
            } else if (c == '&') {
                entity(out, end);
            } else {
                out += c;
                ++pos_;
            }
        }
        return out;
    }
    // Appends what the reference at pos_ stands for and moves past its ';'. Whatever it can't
    // resolve is no error: only the '&' is consumed and the rest follows as plain text, so "&foo;"
    // comes out unchanged.
    void entity(std::string& out, size_t end) {
        size_t semi = s_.find(';', pos_);
        // Up to 11 characters may stand between '&' and ';'; "&#x10FFFF;" needs 8.
        if (semi == std::string_view::npos || semi >= end || semi - pos_ > 12) {
            out += '&';  // not a reference: kept as written
            ++pos_;
            return;
        }
        std::string_view ref = s_.substr(pos_ + 1, semi - pos_ - 1);
        static constexpr std::pair<std::string_view, char> named[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (auto [n, ch] : named) {
            if (ref == n) {
                out += ch;
                pos_ = semi + 1;
                return;
            }
        }
        if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x' || ref[1] == 'X';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            uint32_t c = 0;
            bool good = !digits.empty();
            for (char d : digits) {
                int v = d >= '0' && d <= '9' ? d - '0'
                        : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
                // Testing c before it is multiplied keeps it within 32 bits: at worst 0x10FFFF *
                // 16 + 15. A last digit that goes over the limit is caught by the range test
                // below.
                if (v < 0 || c > 0x10FFFF) {
                    good = false;
                    break;
                }
                c = c * (hex ? 16 : 10) + uint32_t(v);
            }
            // Zero, surrogates and values past the end of Unicode are not characters, so they fall
            // through and stay as written. "&#65;" passes with c going 6, then 65, and gives 'A'.
            if (good && c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000)) {
                engine::appendUtf8(out, char32_t(c));
                pos_ = semi + 1;
                return;
            }
        }
        out += '&';
        ++pos_;
    }
    // On success pos_ rests on '>' or '/', which element() relies on to read s_[pos_] without a
    // bounds test.
    bool attributes() {
        for (;;) {
            size_t before = pos_;
            skipSpace();
            if (pos_ >= s_.size()) return fail("unclosed start tag");
            if (s_[pos_] == '>' || s_[pos_] == '/') return true;
            // In a="1"b="2" no space was skipped after the first value, so the cursor has not
            // moved since the loop began.
            if (pos_ == before) return fail("a space was expected before an attribute");
            std::string ignored;
            if (!name(ignored)) return false;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') return fail("'=' was expected after an attribute name");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail("a quoted attribute value was expected");
            // The value ends at the same quote that opened it, so "it's" may hold an apostrophe.
            size_t close = s_.find(s_[pos_], pos_ + 1);
            if (close == std::string_view::npos) return fail("unclosed attribute value");
            if (s_.substr(pos_ + 1, close - pos_ - 1).find('<') != std::string_view::npos) return fail("'<' in an attribute value");
            pos_ = close + 1;
        }
    }
    // The element at `pos_` (a '<' followed by a name) with everything inside it.
    bool element(XmlNode& out, int depth) {
        // The document element has depth 0, so a maxDepth of 2 admits three levels and fails on
        // the fourth. This is what bounds the recursion.
        if (depth > maxDepth_) return fail("nesting deeper than " + std::to_string(maxDepth_));
        out.kind = XmlNode::Kind::Element;
        out.offset = pos_;
        ++pos_;
        if (!name(out.name) || !attributes()) return false;
        if (s_[pos_] == '/') {
            if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '>') return fail("'>' was expected after '/'");
            pos_ += 2;
            return true;
        }
        ++pos_;  // '>'
        for (;;) {
            if (pos_ >= s_.size()) return fail("<" + out.name + "> is never closed");
            if (s_[pos_] != '<') {
                size_t lt = s_.find('<', pos_);
                size_t end = lt == std::string_view::npos ? s_.size() : lt;
                XmlNode t;
                t.kind = XmlNode::Kind::Text;
                t.offset = pos_;
                t.value = text(end);
                out.children.push_back(std::move(t));
                continue;
            }
            // Has to be tested before the "<!" check below, which would refuse it. Entities are
            // not replaced here, so "&amp;" stays five characters.
            if (startsWith("<![CDATA[")) {
                XmlNode c;
                c.kind = XmlNode::Kind::CData;
                c.offset = pos_;
                size_t end = s_.find("]]>", pos_ + 9);
                if (end == std::string_view::npos) return fail("unclosed CDATA section");
                c.value.assign(s_.substr(pos_ + 9, end - pos_ - 9));
                pos_ = end + 3;
                out.children.push_back(std::move(c));
                continue;
            }
            if (startsWith("</")) {
                // Remembers the '<' of the end tag, so that a mismatch is reported there and not
                // after the name.
                size_t at = pos_;
                pos_ += 2;
                std::string closing;
                if (!name(closing)) return false;
                skipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') return fail("'>' was expected in an end tag");
                if (closing != out.name) return fail("Start-end tags mismatch: <" + out.name + "> closed by </" + closing + ">", at);
                ++pos_;
                break;
            }
            // A comment between two pieces of text leaves them as two Text nodes, not one joined
            // node.
            if (skipMarkup()) continue;
            if (failed_) return false;
            if (startsWith("<!")) return fail("unknown markup");
            XmlNode child;
            if (!element(child, depth + 1)) return false;
            out.children.push_back(std::move(child));
        }
        // Text made of spaces alone is kept only when it is the element's one child.
        if (out.children.size() > 1) {
            // In "<a> <b/> </a>" both blanks go and only b remains, while "<a> </a>" keeps its
            // space as the value. CDATA stays even when blank.
            std::erase_if(out.children, [](const XmlNode& n) {
                if (n.kind != XmlNode::Kind::Text) return false;
                for (char c : n.value)
                    if (!isSpace(c)) return false;
                return true;
            });
        }
        return true;
    }
};

}  // namespace

// Nodes copy their strings, so `text` needs to live only as long as this call.
XmlDocument parseXml(std::string_view text, int maxDepth) { return Parser(text, maxDepth).run(); }

}  // namespace engine::io_internal
