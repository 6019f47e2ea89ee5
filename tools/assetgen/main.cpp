// The asset generator: makes every picture, sound, skeleton, particle file, font and string table
// from the recipes compiled into it. Only recipes whose key or source changed are made again.
//
//   assetgen --out DIR --src SOURCE_DIR [--jobs N] [--force] [--only SUBSTRING] [--list] [--list-sizes]
//   assetgen --sheet DIR
//
// --list prints every output file; --list-sizes prints "file WxH" for every picture recipe.
// After the recipes, <out>/contact-sheet.png shows every PNG of the output folder with its name.
// --sheet makes only that picture, of any folder of PNGs, in bigger cells (the demo tour's
// screenshots, for ./scripts/play).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_set>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cairo.h>

#include "Recipe.h"
#include "pack/Pages.h"
#include "pack/Png.h"

extern char** environ;

namespace assetgen {
namespace fs = std::filesystem;

namespace {
struct Registered {
    std::string source;
    Provider provider;
};
// The list is created on first use, so providers can register while globals of other source files
// are still being initialised, in whatever order that happens.
std::vector<Registered>& registry() {
    static std::vector<Registered> r;
    return r;
}
std::string g_src, g_out;

// Passing an earlier result as h continues that hash, so fnv1a(b, fnv1a(a)) equals the hash of a
// and b joined together. Changing either constant changes the stored hashes and makes every recipe
// run again.
uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A file that cannot be opened gives an empty string. The check in main relies on this: a missing
// hash file never equals a hash of 16 digits.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string hex(uint64_t v) {
    // Sixteen zero-padded digits and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
    return buf;
}
}  // namespace

bool registerProvider(const char* source, Provider provider) {
    registry().push_back({source, std::move(provider)});
    return true;
}

const std::string& sourceDir() { return g_src; }
const std::string& outputDir() { return g_out; }

// References stay valid while the cache grows, because a std::map does not move its entries. The
// cache has no lock, so call this from one thread at a time; main does so before it starts the
// workers. A text is read once per run, and later edits to the file are not noticed.
const std::string& sourceText(const std::string& relPath) {
    static std::map<std::string, std::string> cache;
    auto it = cache.find(relPath);
    if (it == cache.end()) it = cache.emplace(relPath, readAll(g_src + "/" + relPath)).first;
    return it->second;
}

// A recipe file in the source tree. The compiler's __FILE__ may be absolute or relative to
// wherever it ran (a compiler cache that rewrites paths makes it relative to the build folder),
// so the path is taken from "tools/assetgen/" on, under the source folder.
// Where the source folder has no such file (a generator run over a folder of tables only), the
// path as compiled stands.
std::string recipeSource(const std::string& file) {
    const size_t at = file.rfind("tools/assetgen/");
    if (at == std::string::npos) return file;
    std::string inSource = g_src + "/" + file.substr(at);
    return fs::exists(inSource) ? inSource : file;
}

// Chains the texts of the files into one hash and appends it to the keys, which main hashes in
// turn, so an edit to one of the files makes these recipes run again. The order of the files
// counts. With from = 3 and five recipes, only the last two are changed.
void dependOn(std::vector<Recipe>& out, size_t from, std::initializer_list<const char*> files) {
    uint64_t h = fnv1a("");
    for (const char* f : files) h = fnv1a(sourceText(f), h);
    for (size_t i = from; i < out.size(); ++i) out[i].key += " code:" + hex(h);
}

// Runs a program found through PATH and waits for it to end. argv must hold at least the program
// name, and its strings must stay alive during the call because args only points into them.
bool runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Drops the standard output of the child; its error messages still reach the terminal.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        std::fprintf(stderr, "assetgen: cannot run %s\n", args[0]);
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // A program ended by a signal counts as failed, like one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every PNG under the output folder, scaled into a grid of cells with its name underneath.
// With `topOnly`, the PNGs of the folder itself (not of its subfolders).
bool makeContactSheet(const std::string& outDir, int cell = 160, int cols = 12, bool topOnly = false) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(outDir, ec)) {
        std::fprintf(stderr, "assetgen: %s is not a folder\n", outDir.c_str());
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(outDir); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& e = *it;
        if (topOnly && it.depth() > 0) continue;
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        std::string rel = fs::relative(e.path(), outDir).string();
        if (rel == "contact-sheet.png" || rel.rfind(".hashes", 0) == 0 || rel.rfind("atlas/", 0) == 0) continue;
        files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    const int label = 26;
    int rows = std::max<int>(1, int((files.size() + cols - 1) / cols));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.82, 0.84, 0.86);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < files.size(); ++i) {
        double x = double(i % cols) * cell, y = double(i / cols) * (cell + label);
        // A checker behind each picture so transparency and white shapes both show.
        for (int cy = 0; cy < cell; cy += 16)
            for (int cx = 0; cx < cell; cx += 16) {
                bool dark = ((cx + cy) / 16) % 2;
                cairo_set_source_rgb(cr, dark ? 0.72 : 0.78, dark ? 0.74 : 0.80, dark ? 0.76 : 0.82);
                cairo_rectangle(cr, x + cx, y + cy, 16, 16);
                cairo_fill(cr);
            }
        cairo_surface_t* img = loadPngSurface(outDir + "/" + files[i]);
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            double k = std::min(1.0, std::min(double(cell - 8) / w, double(cell - 8) / h));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
            cairo_rectangle(cr, x + 4, y + 4, cell - 8, cell - 8);
            cairo_fill(cr);
        }
        cairo_surface_destroy(img);
        // The name, shrunk to fit the cell.
        std::string name = files[i];
        double size = 11;
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, name.c_str(), &ext);
        if (ext.x_advance > cell - 4) {
            size *= (cell - 4) / ext.x_advance;
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, name.c_str(), &ext);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, x, y + cell, cell, label);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, x + (cell - ext.x_advance) / 2, y + cell + label * 0.65);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, (outDir + "/contact-sheet.png").c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write the contact sheet\n");
    return ok;
}

}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    namespace fs = std::filesystem;
    int jobs = int(std::thread::hardware_concurrency());
    bool force = false, list = false, listSizes = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) { std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str()); std::exit(2); }
            return argv[++i];
        };
        if (a == "--out") g_out = next();
        else if (a == "--src") g_src = next();
        else if (a == "--jobs") jobs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--force") force = true;
        else if (a == "--only") only = next();
        else if (a == "--list") list = true;
        else if (a == "--list-sizes") listSizes = true;
        else if (a == "--sheet") return makeContactSheet(next(), 320, 6, true) ? 0 : 1;
        else { std::fprintf(stderr, "assetgen: unknown option %s\n", a.c_str()); return 2; }
    }
    if (listSizes) {
        for (auto& reg : registry()) {
            std::vector<Recipe> recipes;
            reg.provider(recipes);
            for (auto& r : recipes)
                if (r.width > 0 && r.height > 0) std::printf("%s %dx%d\n", r.file.c_str(), r.width, r.height);
        }
        return 0;
    }
    if (g_out.empty() || g_src.empty()) {
        std::fprintf(stderr, "usage: assetgen --out DIR --src SOURCE_DIR [--jobs N] [--force] [--only TEXT] [--list] [--list-sizes]\n");
        return 2;
    }
    fs::create_directories(g_out);
    fs::create_directories(g_out + "/.hashes");

    struct Job {
        Recipe recipe;
        std::string hash;
    };
    std::vector<Job> work;
    std::vector<PageGroup> groups;  // the pictures of each file under pictures/, for the atlas pages
    std::unordered_set<std::string> seen;
    std::vector<std::string> pictures;  // every picture file, for the list of opaque ones
    size_t total = 0;
    // Pictures also change when the shared drawing kit does.
    std::string kitText = sourceText("tools/assetgen/draw/Draw.h") + sourceText("tools/assetgen/draw/Draw.cpp");
    for (auto& reg : registry()) {
        std::string srcText = readAll(recipeSource(reg.source));
        std::vector<Recipe> recipes;
        reg.provider(recipes);
        fs::path src(reg.source);
        PageGroup* group = nullptr;
        if (src.parent_path().filename() == "pictures") group = &groups.emplace_back(PageGroup{src.stem().string(), {}});
        for (auto& r : recipes) {
            ++total;
            if (!seen.insert(r.file).second) {
                std::fprintf(stderr, "assetgen: %s is made by two recipes (%s)\n", r.file.c_str(), reg.source.c_str());
                return 1;
            }
            if (list) { std::printf("%s\n", r.file.c_str()); continue; }
            if (r.width > 0 && r.file.size() > 4 && r.file.compare(r.file.size() - 4, 4, ".png") == 0) pictures.push_back(r.file);
            std::string hash = hex(fnv1a(r.key, fnv1a(srcText)));
            if (r.width > 0) hash = hex(fnv1a(kitText, fnv1a(hash)));
            if (group && !r.straightAlpha && fitsOnPage(r.width, r.height)) group->pictures.push_back({r.file, r.width, r.height, hash});
            if (!only.empty() && r.file.find(only) == std::string::npos) continue;
            std::string hashFile = g_out + "/.hashes/" + hex(fnv1a(r.file));
            if (!force && fs::exists(g_out + "/" + r.file) && readAll(hashFile) == hash) continue;
            work.push_back({std::move(r), hash});
        }
    }
    if (list) return 0;

    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    std::mutex outMutex;
    auto worker = [&]() {
        for (size_t i; (i = next++) < work.size();) {
            auto& job = work[i];
            std::string full = g_out + "/" + job.recipe.file;
            fs::create_directories(fs::path(full).parent_path());
            bool ok = false;
            try {
                ok = job.recipe.make(full);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(outMutex);
                std::fprintf(stderr, "assetgen: %s: %s\n", job.recipe.file.c_str(), e.what());
            }
            if (ok) {
                std::ofstream(g_out + "/.hashes/" + hex(fnv1a(job.recipe.file)), std::ios::binary) << job.hash;
            } else {
                ++failed;
                std::lock_guard<std::mutex> lock(outMutex);
                std::fprintf(stderr, "assetgen: failed to make %s\n", job.recipe.file.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    // The pages are made from the pictures on disk, so after them, and only from a complete set.
    if (!failed && !makePages(g_out, std::move(groups), jobs, force)) ++failed;
    if (!failed && !writeOpaqueList(g_out, pictures)) ++failed;
    if (only.empty() && (!work.empty() || !fs::exists(g_out + "/contact-sheet.png")))
        if (!makeContactSheet(g_out)) ++failed;
    std::printf("assetgen: %zu recipes, %zu made, %d failed\n", total, work.size(), failed.load());
    return failed ? 1 : 0;
}
