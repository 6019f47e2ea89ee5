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

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names the game uses, the asset file the generator copies and the Debian font behind it.
struct KnownFont {
    const char* name;
    const char* system;
};
constexpr KnownFont kKnownFonts[] = {
    {"arial", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"magicschooltwo", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"},
};

// Fallbacks for scripts the game's Latin fonts do not hold.
struct Fallback {
    Script script;
    const char* asset;
    const char* system;
};
constexpr Fallback kFallbacks[] = {
    {Script::Han, "fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    {Script::Hiragana, "fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    {Script::Hangul, "fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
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

struct FontKey {
    std::string path;
    int size;
    bool operator<(const FontKey& o) const { return std::tie(path, size) < std::tie(o.path, o.size); }
};

struct FontStore {
    std::map<FontKey, TTF_Font*> open;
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
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("fonts: cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

TTF_Font* openFont(const std::string& path, int size) {
    if (!ensureTtf()) return nullptr;
    auto& st = store();
    FontKey key{path, size};
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        if (st.failed.insert(path).second) log("fonts: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    st.open.emplace(key, font);
    return font;
}

}  // namespace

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
    // The asset generator copies the fonts into fonts/ under the game's names.
    for (const std::string& candidate : {fontName, low})
        for (const char* ext : {".ttf", ".otf"})
            if (auto p = fu.fullPath("fonts/" + candidate + ext); !p.empty()) return p;
    for (const KnownFont& k : kKnownFonts)
        if (low == k.name && fileExists(k.system)) return k.system;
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

Image renderText(const std::string& text, const std::string& fontName, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return {};
    Script script = detectScript(text);
    std::string path = fontFileFor(fontName, script);
    if (path.empty()) {
        if (store().failed.insert("name:" + fontName).second) log("fonts: no font file for '%s'", fontName.c_str());
        return {};
    }
    TTF_Font* font = openFont(path, style.pixelSize);
    if (!font) return {};
    TTF_SetFontScriptName(font, scriptTag(script));
    TTF_SetFontDirection(font, isRightToLeft(script) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    int align = style.align == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : style.align == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(0, style.wrapWidth)));
    if (!surf) return {};  // only whitespace, or nothing the font can draw
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return {};
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.data() + size_t(y) * rgba->w * 4, static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    img.premultiply();
    return img;
}

void closeAll() { store().close(); }

}  // namespace engine::fonts
