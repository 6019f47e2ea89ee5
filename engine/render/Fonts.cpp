#include "engine/render/Fonts.h"

// The browser build draws text through the page's 2D canvas (FontsCanvas.cpp) in place of
// FreeType and HarfBuzz; the font names and fallbacks below serve both.
#ifndef PENNYFIELD_TEXT_CANVAS
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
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
[[maybe_unused]] const char* scriptTag(Script s) {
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
[[maybe_unused]] char32_t nextCodePoint(const std::string& s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

#ifndef PENNYFIELD_TEXT_CANVAS
// One font file opened at one pixel size, as FreeType and HarfBuzz see it, with the line metrics
// the layout uses (whole pixels: ascent above the baseline, descent below it as a negative number,
// the height of a line's box and the distance between baselines).
struct Face {
    // A glyph as 8-bit coverage, with its offset from the pen position (top up from the baseline).
    struct Glyph {
        bool ok = false;
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;
    };
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    std::shared_ptr<const std::string> bytes;  // FreeType reads the file from here while the face is open
    int ascent = 0, descent = 0, height = 0, lineSkip = 0;
    std::unordered_map<unsigned, Glyph> glyphs;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (hb) hb_font_destroy(hb);
        if (ft) FT_Done_Face(ft);
    }
    bool has(char32_t c) const { return FT_Get_Char_Index(ft, FT_ULong(c)) != 0; }
    // The glyph hinted and rendered with anti-aliasing, once.
    const Glyph& glyph(unsigned index) {
        auto [it, fresh] = glyphs.try_emplace(index);
        Glyph& g = it->second;
        if (!fresh) return g;
        if (FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return g;
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.rows > 0) return g;
        g.ok = true;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.coverage.resize(size_t(g.width) * size_t(g.rows));
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x)
                g.coverage[size_t(y) * g.width + x] =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
        }
        return g;
    }
};

// FreeType's 26.6 fixed point to whole pixels.
int floor26(FT_Pos v) { return int((v & -64) / 64); }
int ceil26(FT_Pos v) { return int(((v + 63) & -64) / 64); }

struct FontKey {
    std::string path;
    // Part of the key because a TTF_Font is opened at one size; the same file at two sizes is two
    // entries.
    int size;
    bool operator<(const FontKey& o) const { return std::tie(path, size) < std::tie(o.path, o.size); }
};

struct FontStore {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    // The bytes of each font file, shared by the faces made from them.
    std::map<std::string, std::shared_ptr<const std::string>> files;
    std::map<FontKey, std::unique_ptr<Face>> open;
    std::set<std::string> failed;
    ~FontStore() {
        close();
        if (library) FT_Done_FreeType(library);
    }
    void close() {
        open.clear();
        files.clear();
    }
};

FontStore& store() {
    static FontStore s;
    return s;
}

bool ensureFreeType() {
    auto& st = store();
    if (st.library) return true;
    if (st.libraryFailed) return false;
    if (FT_Error e = FT_Init_FreeType(&st.library)) {
        st.libraryFailed = true;
        st.library = nullptr;
        logFormat("fonts: cannot start FreeType (error %d)", int(e));
        return false;
    }
    return true;
}

Face* openFont(const std::string& path, int size) {
    if (!ensureFreeType()) return nullptr;
    auto& st = store();
    FontKey key{path, size};
    if (auto it = st.open.find(key); it != st.open.end()) return it->second.get();
    if (st.failed.count(path)) return nullptr;
    auto fail = [&](const std::string& why) -> Face* {
        if (st.failed.insert(path).second) logFormat("fonts: cannot open font '%s': %s", path.c_str(), why.c_str());
        return nullptr;
    };
    std::shared_ptr<const std::string> bytes;
    if (auto f = st.files.find(path); f != st.files.end()) {
        bytes = f->second;
    } else {
        auto read = readWholeFile(path);
        if (!read) return fail("cannot read the file");
        bytes = std::make_shared<const std::string>(std::move(*read));
        st.files.emplace(path, bytes);
    }
    auto face = std::make_unique<Face>();
    face->bytes = bytes;
    if (FT_Error e = FT_New_Memory_Face(st.library, reinterpret_cast<const FT_Byte*>(bytes->data()), FT_Long(bytes->size()), 0,
                                        &face->ft)) {
        face->ft = nullptr;
        return fail("not a font FreeType reads (error " + std::to_string(int(e)) + ")");
    }
    if (!FT_IS_SCALABLE(face->ft)) return fail("not a scalable font");
    // The size in pixels is the em size at 72 dpi; the line box comes from the font's own
    // ascender, descender and line gap, rounded up to whole pixels.
    if (FT_Set_Char_Size(face->ft, 0, FT_F26Dot6(size) * 64, 0, 0) != 0)
        return fail("cannot be set to " + std::to_string(size) + " pixels");
    FT_Fixed scale = face->ft->size->metrics.y_scale;
    face->ascent = ceil26(FT_MulFix(face->ft->ascender, scale));
    face->descent = ceil26(FT_MulFix(face->ft->descender, scale));
    face->height = ceil26(FT_MulFix(face->ft->ascender - face->ft->descender, scale));
    face->lineSkip = ceil26(FT_MulFix(face->ft->height, scale));
    face->hb = hb_ft_font_create(face->ft, nullptr);
    hb_ft_font_set_load_flags(face->hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    return st.open.emplace(key, std::move(face)).first->second.get();
}

#endif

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

std::string fontFileFor(const std::string& fontName, Script script) {
    for (const Fallback& f : kFallbacks) {
        if (f.script != script) continue;
        if (auto p = FileUtils::instance().fullPath(f.asset); !p.empty()) return p;
        if (fileExists(f.system)) return f.system;
    }
    return resolveFontFile(fontName);
}

#ifndef PENNYFIELD_TEXT_CANVAS
namespace {

bool isRtlChar(char32_t c) { return (c >= 0x0590 && c < 0x0900) || (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00); }
// Digits count as neutral too. The range test comes first because std::isalpha is defined only for
// unsigned char values and EOF.
bool isNeutral(char32_t c) { return c < 0x80 && !std::isalpha(int(c)); }
// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) { return c >= 0x2E80 && !(c >= 0xAC00 && c < 0xD7B0); }

// The fonts a string is drawn with: the named font, and the fallback that holds its script.
struct FontSet {
    Face* primary = nullptr;
    Face* script = nullptr;
    const char* scriptTag = "Latn";
};

// A stretch of one line drawn with one font in one direction.
struct Run {
    Face* font = nullptr;
    bool rtl = false;
    const char* tag = "Latn";
    std::string text;
};

Face* fontFor(const FontSet& fs, char32_t c) {
    bool primaryHas = fs.primary && fs.primary->has(c);
    bool scriptHas = fs.script && fs.script->has(c);
    // Fallback fonts often lack Latin digits and letters ("第 3 关"), so they only take what the named font lacks
    // or what belongs to their script.
    if (scriptHas && (!primaryHas || c >= 0x0590)) return fs.script;
    if (primaryHas || !fs.script) return fs.primary ? fs.primary : fs.script;
    return fs.script;
}

std::vector<Run> splitRuns(const FontSet& fs, const std::u32string& line) {
    std::vector<Run> runs;
    for (char32_t c : line) {
        // Spaces and punctuation stay with the run before them when its font has them.
        if (!runs.empty() && isNeutral(c) && runs.back().font->has(c)) {
            appendUtf8(runs.back().text, c);
            continue;
        }
        Face* f = fontFor(fs, c);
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

// One run shaped by HarfBuzz: each glyph's pen position in 26.6 pixels (x from the run's start, y
// down from the top of the font's line box), and the box the glyph pictures and the pen's advance
// cover in whole pixels.
struct ShapedRun {
    struct Placed {
        unsigned index;
        FT_Pos x, y;
    };
    std::vector<Placed> glyphs;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int width() const { return maxX - minX; }
};

ShapedRun shape(const Run& r) {
    ShapedRun out;
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_set_direction(buf, r.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, hb_script_from_string(r.tag, -1));
    hb_buffer_add_utf8(buf, r.text.data(), int(r.text.size()), 0, int(r.text.size()));
    hb_shape(r.font->hb, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    FT_Pos x = 0, y = 0;
    const FT_Pos baseline = FT_Pos(r.font->ascent) * 64;
    out.maxY = r.font->height;
    for (unsigned i = 0; i < n; ++i) {
        const Face::Glyph& g = r.font->glyph(info[i].codepoint);
        FT_Pos gx = x + pos[i].x_offset, gy = y + baseline - pos[i].y_offset;
        x += pos[i].x_advance;
        y += pos[i].y_advance;
        if (!g.ok) continue;
        out.glyphs.push_back({info[i].codepoint, gx, gy});
        int left = floor26(gx) + g.left, top = floor26(gy) - g.top;
        out.minX = std::min(out.minX, left);
        out.maxX = std::max(out.maxX, left + g.width);
        out.minY = std::min(out.minY, top);
        out.maxY = std::max(out.maxY, top + g.rows);
    }
    // The pen's end counts too: trailing spaces and a last glyph narrower than its advance keep their room.
    out.maxX = std::max(out.maxX, floor26(x));
    hb_buffer_destroy(buf);
    return out;
}

int runWidth(const Run& r) { return shape(r).width(); }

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

// Draws white glyphs (straight alpha) of one run into `dst`: the run's box has its left edge at x
// and its top at y (a glyph reaching above the line box moves the run down with it). Where the
// run's own glyphs overlap their coverage combines bitwise; over what is already there it blends.
void blitRun(const Run& r, Image& dst, int x, int y) {
    ShapedRun s = shape(r);
    const int w = s.width(), h = s.maxY - s.minY;
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> alpha(size_t(w) * size_t(h), 0);
    const int x0 = -s.minX, y0 = -s.minY;
    for (const auto& p : s.glyphs) {
        const Face::Glyph& g = r.font->glyph(p.index);
        int gx = x0 + floor26(p.x) + g.left, gy = y0 + floor26(p.y) - g.top;
        for (int row = 0; row < g.rows; ++row) {
            int ty = gy + row;
            if (ty < 0 || ty >= h) continue;
            for (int col = 0; col < g.width; ++col) {
                int tx = gx + col;
                if (tx < 0 || tx >= w) continue;
                alpha[size_t(ty) * w + tx] |= g.coverage[size_t(row) * g.width + col];
            }
        }
    }
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            unsigned a = alpha[size_t(sy) * w + sx];
            if (!a) continue;
            unsigned under = dst.pixel(x + sx, y + sy) & 0xff;
            unsigned out = a + under * (255 - a) / 255;
            dst.setPixel(x + sx, y + sy, 255, 255, 255, uint8_t(out));
        }
    }
}

}  // namespace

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
        if (primaryPath.empty() && store().failed.insert("name:" + fontName).second)
            logFormat("fonts: no font file for '%s'", fontName.c_str());
        return {};
    }

    // Decode, split into paragraphs at '\n', wrap each.
    std::vector<std::u32string> lines;
    std::u32string para;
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

    const Face* base = fs.primary ? fs.primary : fs.script;
    int ascent = base->ascent, lineSkip = base->lineSkip, height = base->height;
    if (fs.script && fs.primary) {
        ascent = std::max(ascent, fs.script->ascent);
        int descent = std::max(fs.primary->height - fs.primary->ascent, fs.script->height - fs.script->ascent);
        height = ascent + descent;
        lineSkip = std::max(lineSkip, std::max(fs.script->lineSkip, height));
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
    Image img(maxWidth, lineSkip * int(lines.size() - 1) + height);
    for (size_t li = 0; li < laid.size(); ++li) {
        int x = style.align == TextHAlignment::Center  ? (maxWidth - widths[li]) / 2
                : style.align == TextHAlignment::Right ? maxWidth - widths[li]
                                                       : 0;
        int top = lineSkip * int(li);
        auto& runs = laid[li];
        // Right-to-left lines show their runs last first; each run keeps its own direction inside.
        if (rtlParagraphs) std::reverse(runs.begin(), runs.end());
        for (const Run& r : runs) {
            blitRun(r, img, x, top + ascent - r.font->ascent);
            x += runWidth(r);
        }
    }
    img.premultiply();
    return img;
}

void closeAll() { store().close(); }

#endif

}  // namespace engine::fonts
