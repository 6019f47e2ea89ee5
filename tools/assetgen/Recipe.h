// How the asset generator knows what to make: each recipe names one output file, the text that
// determines its content (its parameters), and the function that writes it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace assetgen {

struct Recipe {
    std::string file;  // output path relative to the assets folder ("Sheep_body.png", "fonts/arial.ttf")
    std::string key;   // parameters of the recipe; a change of key (or of its source file) regenerates it
    std::function<bool(const std::string& fullPath)> make;  // writes the file; false on failure
    int width = 0, height = 0;  // pixel size of a picture, checked by the tests (0: not a picture)
    bool straightAlpha = false;  // a picture for other programs (icons): not premultiplied, not on a page
};

using Provider = std::function<void(std::vector<Recipe>&)>;

// Registers a provider of recipes; `source` is the file it lives in (its text is part of every key).
bool registerProvider(const char* source, Provider provider);

// Runs a program with arguments (no shell, so names with spaces or quotes are safe). True on exit 0.
bool runProgram(const std::vector<std::string>& argv);

// The source tree and the output folder, as given on the command line.
const std::string& sourceDir();
const std::string& outputDir();

// The text of a file of the source tree (path relative to it), read once per run; empty when it
// cannot be read. For providers, which run one after another before any file is made.
const std::string& sourceText(const std::string& relPath);

// Makes recipes out[from..] depend on shared code too: the text of `files` (relative to the source
// tree) joins their keys, so a change there remakes them.
void dependOn(std::vector<Recipe>& out, size_t from, std::initializer_list<const char*> files);

}  // namespace assetgen

// Put one of these at namespace scope in each recipe source file.
#define ASSETGEN_PROVIDER(fn) static const bool assetgen_registered_##fn = assetgen::registerProvider(__FILE__, fn)
