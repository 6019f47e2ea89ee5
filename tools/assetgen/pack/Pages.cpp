#include "pack/Pages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "pack/Png.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxPage = 2048;  // what every GLES2 device can hold in one texture
constexpr int kPad = 2;         // edge pixels repeated round each picture, so filtering never bleeds
constexpr const char* kFormat = "pages v2";  // bump when the packing or the files change

struct Placed {
    const PagePicture* picture;
    int x = 0, y = 0;  // top left of the picture itself (inside its padding)
};

struct Page {
    int width = 0, height = 0;
    std::vector<Placed> placed;
};

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Shelves, tallest pictures first: rows of pictures left to right, a new page when one is full.
std::vector<Page> pack(const std::vector<PagePicture>& pictures) {
    std::vector<const PagePicture*> order;
    double area = 0;
    int widest = 0;
    for (auto& p : pictures) {
        order.push_back(&p);
        area += double(p.width + 2 * kPad) * (p.height + 2 * kPad);
        widest = std::max(widest, p.width + 2 * kPad);
    }
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) {
        return a->height != b->height ? a->height > b->height : a->file < b->file;
    });
    // A page about as wide as it is tall, so small groups make small pages.
    int width = 256;
    while (width < kMaxPage && (double(width) * width < area * 1.1 || width < widest)) width *= 2;
    std::vector<Page> pages(1);
    pages[0].width = width;
    int x = 0, y = 0, shelf = 0;
    for (auto* p : order) {
        int w = p->width + 2 * kPad, h = p->height + 2 * kPad;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > kMaxPage) {
            pages.back().height = y;
            pages.emplace_back().width = width;
            x = y = shelf = 0;
        }
        pages.back().placed.push_back({p, x + kPad, y + kPad});
        x += w;
        shelf = std::max(shelf, h);
        pages.back().height = std::max(pages.back().height, y + shelf);
    }
    for (auto& pg : pages) pg.height = (pg.height + 3) / 4 * 4;
    return pages;
}

// Copies a picture onto the page and repeats its outermost pixels into the padding round it.
void blit(Pixels& page, const Pixels& pic, int x0, int y0) {
    for (int y = -kPad; y < pic.height + kPad; ++y) {
        int sy = std::clamp(y, 0, pic.height - 1);
        for (int x = -kPad; x < pic.width + kPad; ++x) {
            int sx = std::clamp(x, 0, pic.width - 1);
            int px = x0 + x, py = y0 + y;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
            std::copy_n(pic.at(sx, sy), 4, page.at(px, py));
        }
    }
}

bool makeGroup(const std::string& outDir, const PageGroup& group, std::vector<std::string>& atlasFiles) {
    std::vector<Page> pages = pack(group.pictures);
    for (size_t n = 0; n < pages.size(); ++n) {
        const Page& pg = pages[n];
        std::string base = "atlas/" + group.name + "-" + std::to_string(n);
        Pixels page;
        page.width = pg.width;
        page.height = std::max(4, pg.height);
        page.rgba.assign(size_t(page.width) * page.height * 4, 0);
        std::ostringstream index;
        index << base << ".png\nsize: " << page.width << "," << page.height << "\npma: true\n";
        for (const Placed& pl : pg.placed) {
            Pixels pic;
            if (!readPremultipliedPng(outDir + "/" + pl.picture->file, pic) || pic.width != pl.picture->width ||
                pic.height != pl.picture->height) {
                std::fprintf(stderr, "assetgen: %s cannot go on its page (unreadable or not %dx%d)\n",
                             pl.picture->file.c_str(), pl.picture->width, pl.picture->height);
                return false;
            }
            blit(page, pic, pl.x, pl.y);
            index << pl.picture->file << "\n  xy: " << pl.x << ", " << pl.y << "\n  size: " << pic.width << ", "
                  << pic.height << "\n";
        }
        if (!writePremultipliedPng(outDir + "/" + base + ".png", page)) return false;
        std::ofstream(outDir + "/" + base + ".atlas", std::ios::binary) << index.str();
        atlasFiles.push_back(base + ".atlas");
    }
    return true;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool allOpaque(const Pixels& p) {
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255) return false;
    return !p.rgba.empty();
}

}  // namespace

bool writeOpaqueList(const std::string& outDir, const std::vector<std::string>& pictures) {
    // The remembered answers: "<seconds> <bytes> <0|1> <file>" a line.
    const std::string cacheFile = outDir + "/.hashes/opaque-pictures";
    std::map<std::string, std::string> remembered;  // file → "<seconds> <bytes> <0|1>"
    {
        std::istringstream in(readAll(cacheFile));
        for (std::string line; std::getline(in, line);) {
            size_t third = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
            if (third != std::string::npos) remembered[line.substr(third + 1)] = line.substr(0, third);
        }
    }
    std::vector<std::string> opaque;
    std::string cache;
    for (const std::string& file : pictures) {
        std::error_code ec;
        const std::string path = outDir + "/" + file;
        auto size = fs::file_size(path, ec);
        if (ec) continue;
        auto time = fs::last_write_time(path, ec).time_since_epoch().count();
        std::string stamp = std::to_string(time) + " " + std::to_string(size);
        bool isOpaque;
        auto it = remembered.find(file);
        if (it != remembered.end() && it->second.rfind(stamp + " ", 0) == 0) {
            isOpaque = it->second.back() == '1';
        } else {
            Pixels pic;
            isOpaque = readPremultipliedPng(path, pic) && allOpaque(pic);
        }
        cache += stamp + (isOpaque ? " 1 " : " 0 ") + file + "\n";
        if (isOpaque) opaque.push_back(file);
    }
    std::sort(opaque.begin(), opaque.end());
    std::string list;
    for (auto& f : opaque) list += f + "\n";
    std::ofstream(cacheFile, std::ios::binary) << cache;
    if (readAll(outDir + "/opaque.txt") != list) std::ofstream(outDir + "/opaque.txt", std::ios::binary) << list;
    return true;
}

bool fitsOnPage(int width, int height) {
    // Small props are what a page is for: many of them on one screen, each a draw call of its own
    // otherwise. Larger pictures are often alternatives of which a screen shows one at a time
    // (outfits, titles in each language), and a page would keep them all in memory.
    return width > 0 && height > 0 && width <= 512 && height <= 512 && width * height <= 256 * 256;
}

bool makePages(const std::string& outDir, std::vector<PageGroup> groups, int jobs, bool force) {
    fs::create_directories(outDir + "/atlas");
    std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.name < b.name; });
    struct Work {
        const PageGroup* group;
        std::string key, keyFile;
        std::vector<std::string> atlasFiles;
        bool ok = true;
    };
    std::vector<Work> work;
    for (auto& g : groups) {
        if (g.pictures.empty()) continue;
        std::sort(g.pictures.begin(), g.pictures.end(), [](auto& a, auto& b) { return a.file < b.file; });
        std::string text = kFormat;
        for (auto& p : g.pictures) text += "\n" + p.file + " " + p.hash;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)fnv1a(text));
        work.push_back({&g, hex, outDir + "/.hashes/page-" + g.name, {}});
    }
    // A group whose pictures are all unchanged keeps its pages; the list of them is in its key file.
    std::vector<Work*> todo;
    for (auto& w : work) {
        std::string saved = readAll(w.keyFile);
        std::istringstream in(saved);
        std::string key, file;
        std::getline(in, key);
        bool fresh = !force && key == w.key;
        while (fresh && std::getline(in, file))
            if (!file.empty()) {
                w.atlasFiles.push_back(file);
                fresh = fs::exists(outDir + "/" + file);
            }
        if (!fresh) {
            w.atlasFiles.clear();
            todo.push_back(&w);
        }
    }
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            Work& w = *todo[i];
            // The group's old pages go first: it may now need fewer.
            for (auto& e : fs::directory_iterator(outDir + "/atlas")) {
                std::string name = e.path().filename().string();
                std::string stem = w.group->name + "-";
                if (name.rfind(stem, 0) == 0 && name.find_first_not_of("0123456789", stem.size()) == name.rfind('.'))
                    fs::remove(e.path());
            }
            w.ok = makeGroup(outDir, *w.group, w.atlasFiles);
            if (!w.ok) continue;
            std::string saved = w.key + "\n";
            for (auto& f : w.atlasFiles) saved += f + "\n";
            std::ofstream(w.keyFile, std::ios::binary) << saved;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, std::min<int>(jobs, int(todo.size()))); ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    bool ok = true;
    std::string list;
    for (auto& w : work) {
        ok = ok && w.ok;
        for (auto& f : w.atlasFiles) list += f + "\n";
    }
    // Written only when it changes, so an unchanged build leaves the folder untouched.
    if (readAll(outDir + "/atlas/pages.txt") != list) std::ofstream(outDir + "/atlas/pages.txt", std::ios::binary) << list;
    if (!todo.empty()) std::printf("assetgen: %zu of %zu atlas groups packed\n", todo.size(), work.size());
    return ok;
}

}  // namespace assetgen
