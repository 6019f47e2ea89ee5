/*
 * Turns a text into one image of white glyphs, and picks the font files it needs. renderText
 * detects the script, resolves and opens a named font and perhaps a fallback, and decodes the text
 * into lines wrapped to a width. It then splits each line into runs of one font and direction,
 * measures them, and blits them onto a shared baseline. Open fonts live in a store shared by all
 * calls, keyed by path and size, until closeAll. Measuring and drawing both set direction and
 * script on these shared fonts first, so that step must come right before each use.
 */
#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine::fonts {
namespace {

// Accepts regular files only, so a directory with a font's name does not count. Used for absolute
// paths, which are checked on disk without FileUtils.
bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names the game's labels ask for, the free font that stands in for each (kept once in the asset
// folder under its own name) and the Debian file behind it.
struct KnownFont {
    // Must be lower case: resolveFontFile compares it with the lowered font name.
    const char* name;
    const char* asset;
    const char* system;
};
constexpr KnownFont kKnownFonts[] = {
    {"arial", "fonts/LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"magicschooltwo", "fonts/ComicNeue-Regular.otf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"},
};

// Fallbacks for scripts the game's Latin fonts do not hold.
struct Fallback {
    Script script;
    const char* asset;
    const char* system;
};
// Latin and Hebrew have no row, so fontFileFor hands those scripts straight to the named font.
constexpr Fallback kFallbacks[] = {
    {Script::Han, "fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    {Script::Hiragana, "fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    {Script::Hangul, "fonts/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"},
    {Script::Arabic, "fonts/KacstBook.ttf", "/usr/share/fonts/truetype/kacst/KacstBook.ttf"},
    {Script::Devanagari, "fonts/Lohit-Devanagari.ttf", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
};

// ISO 15924 tags HarfBuzz takes.
const char* scriptTag(Script s) {
    switch (s) {
        case Script::Han: return "Hani";
        case Script::Hiragana: return "Hira";
        case Script::Hangul: return "Hang";
        case Script::Arabic: return "Arab";
        case Script::Hebrew: return "Hebr";
        case Script::Devanagari: return "Deva";
        case Script::Latin: break;
    }
    return "Latn";
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    // Needs i < s.size(). The lead byte gives the number of bytes that follow, and the mask 0x3F
    // >> extra keeps its payload bits. Example: E7 AC AC has extra 2, so 7, then 0x1EC, then
    // U+7B2C.
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a cut-off sequence
        // does not swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

struct FontKey {
    std::string path;
    // Part of the key because a TTF_Font is opened at one size; the same file at two sizes is two
    // entries.
    int size;
    bool operator<(const FontKey& o) const { return std::tie(path, size) < std::tie(o.path, o.size); }
};

struct FontStore {
    std::map<FontKey, TTF_Font*> open;
    // Font paths, and names prefixed "name:", whose failure has been logged. It silences repeated
    // messages but does not stop another attempt to open, and close() leaves it as it is.
    std::set<std::string> failed;
    ~FontStore() { close(); }
    void close() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        open.clear();
    }
};

FontStore& store() {
    static FontStore s;
    return s;
}

bool ensureTtf() {
    // The static initialiser runs once, so a failed start is logged once and its result stays for
    // the life of the process. SDL_ttf already started elsewhere is accepted as it is.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        logFormat("fonts: cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Returns a font owned by the store: callers must not close it, and the pointer is dead after
// closeAll. Null when SDL_ttf or the file cannot be opened.
TTF_Font* openFont(const std::string& path, int size) {
    if (!ensureTtf()) return nullptr;
    auto& st = store();
    FontKey key{path, size};
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        if (st.failed.insert(path).second) logFormat("fonts: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    st.open.emplace(key, font);
    return font;
}

}  // namespace

// The first character inside one of the ranges decides for the whole text, so "Level 第" is Han,
// and Japanese that begins with a kanji is Han too. Characters outside the ranges, U+FFFD from
// malformed bytes among them, are passed over; a text without a match is Latin.
Script detectScript(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
        if (c < 0x0590) continue;  // Latin, Greek, Cyrillic and the common marks
        if (c < 0x0600) return Script::Hebrew;
        if (c < 0x0780 || (c >= 0x08A0 && c < 0x0900) || (c >= 0xFB50 && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00))
            return Script::Arabic;
        if (c >= 0x0900 && c < 0x0980) return Script::Devanagari;
        if ((c >= 0x1100 && c < 0x1200) || (c >= 0x3130 && c < 0x3190) || (c >= 0xAC00 && c < 0xD7B0))
            return Script::Hangul;
        if (c >= 0x3040 && c < 0x3100) return Script::Hiragana;
        if ((c >= 0x2E80 && c < 0x3040) || (c >= 0x3400 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) ||
            (c >= 0xFF00 && c < 0xFFF0) || c >= 0x20000)
            return Script::Han;
    }
    return Script::Latin;
}

bool isRightToLeft(Script s) { return s == Script::Arabic || s == Script::Hebrew; }

std::string resolveFontFile(const std::string& fontName) {
    if (fontName.empty()) return {};
    auto& fu = FileUtils::instance();
    std::string low = lower(fontName);
    bool isFile = low.size() > 4 && (low.ends_with(".ttf") || low.ends_with(".otf") || low.ends_with(".ttc"));
    if (isFile) {
        if (fontName[0] == '/' && fileExists(fontName)) return fontName;
        if (auto p = fu.fullPath(fontName); !p.empty()) return p;
        if (auto p = fu.fullPath("fonts/" + fontName); !p.empty()) return p;
        return {};
    }
    for (const std::string& candidate : {fontName, low})
        for (const char* ext : {".ttf", ".otf"})
            if (auto p = fu.fullPath("fonts/" + candidate + ext); !p.empty()) return p;
    // The names the game asks for, by their stand-ins.
    for (const KnownFont& k : kKnownFonts) {
        if (low != k.name) continue;
        if (auto p = fu.fullPath(k.asset); !p.empty()) return p;
        if (fileExists(k.system)) return k.system;
    }
    return {};
}

// Prefers the script's fallback, asset before system file. With neither present it returns the
// named font's own path, which renderText recognises by comparing the two paths.
std::string fontFileFor(const std::string& fontName, Script script) {
    for (const Fallback& f : kFallbacks) {
        if (f.script != script) continue;
        if (auto p = FileUtils::instance().fullPath(f.asset); !p.empty()) return p;
        if (fileExists(f.system)) return f.system;
    }
    return resolveFontFile(fontName);
}

namespace {

bool isRtlChar(char32_t c) { return (c >= 0x0590 && c < 0x0900) || (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00); }
// Digits count as neutral too. The range test comes first because std::isalpha is defined only for
// unsigned char values and EOF.
bool isNeutral(char32_t c) { return c < 0x80 && !std::isalpha(int(c)); }
// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) { return c >= 0x2E80 && !(c >= 0xAC00 && c < 0xD7B0); }

// The reverse of nextCodePoint, needed because SDL_ttf is given UTF-8 while wrapping works on
// whole code points. U+7B2C becomes E7 AC AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The fonts a string is drawn with: the named font, and the fallback that holds its script.
struct FontSet {
    TTF_Font* primary = nullptr;
    // Null for Latin and Hebrew text, or when the fallback cannot be opened or is the same file as
    // the primary.
    TTF_Font* script = nullptr;
    const char* scriptTag = "Latn";
};

// A stretch of one line drawn with one font in one direction.
struct Run {
    TTF_Font* font = nullptr;
    bool rtl = false;
    const char* tag = "Latn";
    std::string text;
};

// Needs at least one font in the set, which renderText ensures; the result is then not null. A
// character neither font holds goes to the primary when there is one.
TTF_Font* fontFor(const FontSet& fs, char32_t c) {
    bool primaryHas = fs.primary && TTF_GlyphIsProvided32(fs.primary, Uint32(c));
    bool scriptHas = fs.script && TTF_GlyphIsProvided32(fs.script, Uint32(c));
    // Fallback fonts often lack Latin digits and letters ("第 3 关"), so they only take what the named font lacks
    // or what belongs to their script.
    if (scriptHas && (!primaryHas || c >= 0x0590)) return fs.script;
    if (primaryHas || !fs.script) return fs.primary ? fs.primary : fs.script;
    return fs.script;
}

// Keeps characters in logical order; renderText reverses the runs for right-to-left text. A new
// run starts where the font or the direction changes.
std::vector<Run> splitRuns(const FontSet& fs, const std::u32string& line) {
    std::vector<Run> runs;
    for (char32_t c : line) {
        // Spaces and punctuation stay with the run before them when its font has them.
        if (!runs.empty() && isNeutral(c) && TTF_GlyphIsProvided32(runs.back().font, Uint32(c))) {
            appendUtf8(runs.back().text, c);
            continue;
        }
        TTF_Font* f = fontFor(fs, c);
        bool rtl = isRtlChar(c);
        if (runs.empty() || runs.back().font != f || runs.back().rtl != rtl) {
            Run r;
            r.font = f;
            r.rtl = rtl;
            r.tag = f == fs.script ? fs.scriptTag : (rtl ? "Hebr" : "Latn");
            runs.push_back(std::move(r));
        }
        appendUtf8(runs.back().text, c);
    }
    return runs;
}

// Script and direction are state kept in the TTF_Font, and runs of both directions can share one
// cached font. Without this call before measuring or drawing, a run would be shaped with the
// settings of the previous one.
void shapeFor(const Run& r) {
    TTF_SetFontScriptName(r.font, r.tag);
    TTF_SetFontDirection(r.font, r.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

// A run that cannot be measured counts as width 0.
int runWidth(const Run& r) {
    int w = 0, h = 0;
    shapeFor(r);
    if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int lineWidth(const FontSet& fs, const std::u32string& line) {
    int w = 0;
    for (const Run& r : splitRuns(fs, line)) w += runWidth(r);
    return w;
}

// Breaks one paragraph into lines no wider than `wrap` pixels (0: no limit), at spaces where it can.
std::vector<std::u32string> wrapParagraph(const FontSet& fs, const std::u32string& para, int wrap) {
    // An empty paragraph has width 0 and returns as one empty line, which is how blank lines in
    // the text keep their height.
    if (wrap <= 0 || lineWidth(fs, para) <= wrap) return {para};
    std::vector<std::u32string> lines;
    std::u32string line;
    size_t i = 0;
    while (i < para.size()) {
        // The next piece: a word with its trailing space, or one character of a script without spaces.
        size_t j = i;
        // Hangul syllables take the other branch, since Korean puts spaces between words.
        if (breaksAnywhere(para[j])) {
            ++j;
        } else {
            while (j < para.size() && para[j] != U' ' && !breaksAnywhere(para[j])) ++j;
        }
        while (j < para.size() && para[j] == U' ') ++j;
        std::u32string piece = para.substr(i, j - i);
        std::u32string trial = line + piece;
        // Spaces at the end do not count towards the width, so a word that just fits is not pushed
        // down by the space after it. For nothing but spaces, npos + 1 wraps to 0 and the result
        // is empty.
        std::u32string trimmed = trial.substr(0, trial.find_last_not_of(U' ') + 1);
        if (line.empty() || lineWidth(fs, trimmed) <= wrap) {
            line = trial;
            if (lineWidth(fs, trimmed) > wrap) {
                // A single word wider than the box: cut it where it stops fitting.
                std::u32string part;
                for (char32_t c : trimmed) {
                    // The test for an empty part puts at least one character on each line, even
                    // when a single glyph is wider than the box; otherwise empty lines would be
                    // pushed.
                    if (!part.empty() && lineWidth(fs, part + c) > wrap) {
                        lines.push_back(part);
                        part.clear();
                    }
                    part += c;
                }
                line = part;
            }
        } else {
            lines.push_back(line.substr(0, line.find_last_not_of(U' ') + 1));
            line = piece;
        }
        i = j;
    }
    if (!line.empty()) lines.push_back(line.substr(0, line.find_last_not_of(U' ') + 1));
    return lines;
}

// Draws white glyphs (straight alpha) of one run into `dst` with its left edge at x and its top at y.
void blitRun(const Run& r, Image& dst, int x, int y) {
    shapeFor(r);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return;
    // In RGBA32 the bytes lie in the order R, G, B, A on either endianness, so the alpha is byte 3
    // of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int sy = 0; sy < rgba->h; ++sy) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(sy) * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            unsigned a = row[sx * 4 + 3];
            if (!a) continue;
            unsigned under = dst.pixel(x + sx, y + sy) & 0xff;
            // Adds coverage where glyphs of neighbouring runs overlap instead of overwriting it.
            // With a = 128 over 128: 128 + 128 * 127 / 255 = 191. The sum cannot pass 255, so the
            // cast loses nothing.
            unsigned out = a + under * (255 - a) / 255;
            dst.setPixel(x + sx, y + sy, 255, 255, 255, uint8_t(out));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

// Returns an empty image for empty text, a size of 0 or less, no usable font, or lines without
// width.
Image renderText(const std::string& text, const std::string& fontName, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return {};
    Script script = detectScript(text);
    FontSet fs;
    std::string primaryPath = resolveFontFile(fontName);
    if (!primaryPath.empty()) fs.primary = openFont(primaryPath, style.pixelSize);
    if (script != Script::Latin && script != Script::Hebrew) {
        std::string scriptPath = fontFileFor(fontName, script);
        if (!scriptPath.empty() && scriptPath != primaryPath) fs.script = openFont(scriptPath, style.pixelSize);
        fs.scriptTag = scriptTag(script);
    }
    if (!fs.primary && !fs.script) {
        // A path that was found but did not open has been logged by openFont, so this message is
        // for names that led to no file.
        if (primaryPath.empty() && store().failed.insert("name:" + fontName).second)
            logFormat("fonts: no font file for '%s'", fontName.c_str());
        return {};
    }

    // Decode, split into paragraphs at '\n', wrap each.
    std::vector<std::u32string> lines;
    std::u32string para;
    // Runs one step past the end, where a made-up '\n' flushes the last paragraph and ++i ends the
    // loop. "a\n" therefore gives two lines, the second empty.
    for (size_t i = 0; i <= text.size();) {
        char32_t c = i < text.size() ? nextCodePoint(text, i) : (++i, U'\n');
        if (c == U'\r') continue;
        if (c != U'\n') {
            para += c;
            continue;
        }
        for (auto& l : wrapParagraph(fs, para, style.wrapWidth)) lines.push_back(std::move(l));
        para.clear();
    }

    TTF_Font* base = fs.primary ? fs.primary : fs.script;
    int ascent = TTF_FontAscent(base), lineSkip = TTF_FontLineSkip(base), height = TTF_FontHeight(base);
    // With two fonts a line must hold the higher ascent and the deeper descent, which may come
    // from different fonts. Ascent 20 of height 25 and ascent 23 of height 27 give 23 + 5 = 28,
    // more than either height.
    if (fs.script && fs.primary) {
        ascent = std::max(ascent, TTF_FontAscent(fs.script));
        int descent = std::max(TTF_FontHeight(fs.primary) - TTF_FontAscent(fs.primary),
                               TTF_FontHeight(fs.script) - TTF_FontAscent(fs.script));
        height = ascent + descent;
        lineSkip = std::max(lineSkip, std::max(TTF_FontLineSkip(fs.script), height));
    }
    const bool rtlParagraphs = isRightToLeft(script);
    std::vector<std::vector<Run>> laid;
    std::vector<int> widths;
    int maxWidth = 0;
    for (const auto& l : lines) {
        laid.push_back(splitRuns(fs, l));
        int w = 0;
        for (const Run& r : laid.back()) w += runWidth(r);
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    if (maxWidth <= 0) return {};  // nothing but spaces
    // The last line takes its full height, not the line skip: three lines with skip 20 and height
    // 24 need 64 rows.
    Image img(maxWidth, lineSkip * int(lines.size() - 1) + height);
    for (size_t li = 0; li < laid.size(); ++li) {
        // In an image 100 wide, a line of 70 starts at 15 when centred and at 30 when aligned
        // right.
        int x = style.align == TextHAlignment::Center  ? (maxWidth - widths[li]) / 2
                : style.align == TextHAlignment::Right ? maxWidth - widths[li]
                                                       : 0;
        int top = lineSkip * int(li);
        auto& runs = laid[li];
        // Right-to-left lines show their runs last first; each run keeps its own direction inside.
        if (rtlParagraphs) std::reverse(runs.begin(), runs.end());
        for (const Run& r : runs) {
            // Lowers a font with a smaller ascent so that baselines meet: with a line ascent of
            // 23, a font of ascent 20 starts 3 pixels down.
            blitRun(r, img, x, top + ascent - TTF_FontAscent(r.font));
            x += runWidth(r);
        }
    }
    // Must follow the last blitRun, which writes full white with straight alpha.
    img.premultiply();
    return img;
}

// Call it between renderText calls, not during one, as the font pointers in use would dangle.
// Later calls open their fonts again.
void closeAll() { store().close(); }

}  // namespace engine::fonts
