// The label fonts, copied from the system's Debian font packages into fonts/ under their own
// names: Liberation Sans stands in for "arial"/"Arial", Comic Neue for "MagicSchoolTwo", Droid
// Sans Fallback draws Chinese and Japanese, KacstBook Arabic, Lohit Devanagari Hindi
// and Nanum Gothic Korean (the Droid fallback has no Hangul).
// The two fonts the labels ask for by name are copied once more under that name
// (fonts/arial.ttf, fonts/MagicSchoolTwo.otf), so the asset folder alone resolves them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Recipe.h"

namespace {
namespace fs = std::filesystem;

struct FontSource {
    const char* path;     // installed by the named Debian package
    const char* package;  // named in the error when the file is missing
    const char* asName;   // the game's own name for it, or nullptr
};

const FontSource kFonts[] = {
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "fonts-liberation", "arial.ttf"},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", "fonts-liberation", nullptr},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "fonts-comic-neue", "MagicSchoolTwo.otf"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "fonts-comic-neue", nullptr},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback", nullptr},
    {"/usr/share/fonts/truetype/kacst/KacstBook.ttf", "fonts-kacst", nullptr},
    {"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", "fonts-lohit-deva", nullptr},
    {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "fonts-nanum", nullptr},
};

bool copyFont(const FontSource& font, const std::string& out) {
    std::error_code ec;
    if (!fs::exists(font.path)) {
        std::fprintf(stderr, "assetgen: %s is missing (install the Debian package %s)\n", font.path, font.package);
        return false;
    }
    fs::copy_file(font.path, out, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", font.path, ec.message().c_str());
    return !ec;
}

void fontRecipes(std::vector<assetgen::Recipe>& out) {
    for (const FontSource& font : kFonts) {
        std::error_code ec;
        auto size = fs::file_size(font.path, ec);  // a missing font still gets a recipe, which then reports it
        std::string key = std::string(font.path) + " " + (ec ? std::string("missing") : std::to_string(size));
        out.push_back({"fonts/" + fs::path(font.path).filename().string(), key,
                       [&font](const std::string& path) { return copyFont(font, path); }});
        if (font.asName)
            out.push_back({std::string("fonts/") + font.asName, key,
                           [&font](const std::string& path) { return copyFont(font, path); }});
    }
}

}  // namespace

ASSETGEN_PROVIDER(fontRecipes);
