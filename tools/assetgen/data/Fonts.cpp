// The label fonts, copied once from the system's Debian font packages into fonts/ under their own
// names, each with its package's copyright notice beside it (fonts/<package>.copyright):
// Liberation Sans stands in for "arial"/"Arial" and Comic Neue for "MagicSchoolTwo" (the engine
// knows those names), Droid Sans Fallback draws Chinese and Japanese, KacstBook Arabic, Lohit
// Devanagari Hindi and Nanum Gothic Korean (the Droid fallback has no Hangul).
#include <algorithm>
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
};

const FontSource kFonts[] = {
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "fonts-liberation"},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", "fonts-liberation"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "fonts-comic-neue"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "fonts-comic-neue"},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback"},
    {"/usr/share/fonts/truetype/kacst/KacstBook.ttf", "fonts-kacst"},
    {"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", "fonts-lohit-deva"},
    {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "fonts-nanum"},
};

bool copyFile(const std::string& from, const std::string& package, const std::string& out) {
    std::error_code ec;
    if (!fs::exists(from)) {
        std::fprintf(stderr, "assetgen: %s is missing (install the Debian package %s)\n", from.c_str(), package.c_str());
        return false;
    }
    fs::copy_file(from, out, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

// A recipe copying `from`, keyed by its path and size (a missing file still gets a recipe, which
// then reports it).
assetgen::Recipe copyRecipe(const std::string& from, const std::string& package, const std::string& to) {
    std::error_code ec;
    auto size = fs::file_size(from, ec);
    std::string key = from + " " + (ec ? std::string("missing") : std::to_string(size));
    return {to, key, [from, package](const std::string& path) { return copyFile(from, package, path); }};
}

void fontRecipes(std::vector<assetgen::Recipe>& out) {
    std::vector<std::string> packages;  // each once, in the order the fonts name them
    for (const FontSource& font : kFonts) {
        out.push_back(copyRecipe(font.path, font.package, "fonts/" + fs::path(font.path).filename().string()));
        if (std::find(packages.begin(), packages.end(), font.package) == packages.end()) packages.push_back(font.package);
    }
    // The fonts' licences travel with them.
    for (const std::string& p : packages)
        out.push_back(copyRecipe("/usr/share/doc/" + p + "/copyright", p, "fonts/" + p + ".copyright"));
}

}  // namespace

ASSETGEN_PROVIDER(fontRecipes);
