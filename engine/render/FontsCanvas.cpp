// Text in the browser: the page's 2D canvas lays out and draws each string with the game's fonts,
// which the page loads from the game's data as web fonts, so the browser shapes Arabic,
// Devanagari, Korean and Chinese itself. The same contract as the FreeType rasteriser: white
// coverage in alpha, premultiplied; wrapped at the box's width; right to left where the script is.
#include <emscripten.h>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/Fonts.h"

namespace engine::fonts {
namespace {

// The family the page registers a font file under: "pf-" and the file's name, letters and digits only.
std::string familyFor(const std::string& path) {
    if (path.empty()) return {};
    std::string base = path.substr(path.find_last_of('/') + 1);
    base = base.substr(0, base.find_last_of('.'));
    std::string out = "pf-";
    for (char c : base)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') out += c;
    return out;
}

std::set<std::string>& failedNames() {
    static std::set<std::string> s;
    return s;
}

}  // namespace
}  // namespace engine::fonts

// Lays the text out on the page's canvas; returns 0 when nothing is drawn, else w in the low 16
// bits and h above (each at most 16384). The pixels wait in the page for pf_text_take.
EM_JS(int, pf_text_layout, (const char* text, const char* families, int px, int wrap, int align, int rtl), {
    return Module.pennyfieldText ? Module.pennyfieldText.layout(UTF8ToString(text), UTF8ToString(families), px, wrap, align, !!rtl) : 0;
});
EM_JS(void, pf_text_take, (unsigned char* out, int bytes), {
    if (Module.pennyfieldText) Module.pennyfieldText.take(HEAPU8.subarray(out, out + bytes));
});
EM_JS(void, pf_text_register, (const char* family, const char* path), {
    if (Module.pennyfieldText) Module.pennyfieldText.register(UTF8ToString(family), UTF8ToString(path));
});

namespace engine::fonts {

Image renderText(const std::string& text, const std::string& fontName, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return {};
    Script script = detectScript(text);
    std::string primary = resolveFontFile(fontName);
    std::string fallback = script == Script::Latin ? std::string() : fontFileFor(fontName, script);
    if (primary.empty() && fallback.empty()) {
        if (failedNames().insert(fontName).second) logFormat("fonts: no font file for '%s'", fontName.c_str());
        return {};
    }
    // The named font first; the script's fallback holds what it lacks.
    std::string families;
    for (const std::string& path : {primary, fallback}) {
        if (path.empty()) continue;
        std::string family = familyFor(path);
        pf_text_register(family.c_str(), path.c_str());
        families += "\"" + family + "\", ";
    }
    families += "sans-serif";
    int align = style.align == TextHAlignment::Center ? 1 : style.align == TextHAlignment::Right ? 2 : 0;
    int size = pf_text_layout(text.c_str(), families.c_str(), style.pixelSize, std::max(0, style.wrapWidth), align,
                              isRightToLeft(script) ? 1 : 0);
    int w = size & 0xffff, h = size >> 16;
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    pf_text_take(img.data(), w * h * 4);
    img.setPremultiplied(true);
    return img;
}

void closeAll() { failedNames().clear(); }

}  // namespace engine::fonts
