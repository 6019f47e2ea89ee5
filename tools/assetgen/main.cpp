// The asset generator: makes every picture, sound, skeleton, particle file, font and string table
// from the recipes compiled into it. Only recipes whose key or source changed are made again.
//
//   assetgen --out DIR --src SOURCE_DIR [--jobs N] [--force] [--only SUBSTRING] [--list]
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

#include "Recipe.h"

extern char** environ;

namespace assetgen {
namespace fs = std::filesystem;

namespace {
struct Registered {
    std::string source;
    Provider provider;
};
std::vector<Registered>& registry() {
    static std::vector<Registered> r;
    return r;
}
std::string g_src, g_out;

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string hex(uint64_t v) {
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

bool runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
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
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    namespace fs = std::filesystem;
    int jobs = int(std::thread::hardware_concurrency());
    bool force = false, list = false;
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
        else { std::fprintf(stderr, "assetgen: unknown option %s\n", a.c_str()); return 2; }
    }
    if (g_out.empty() || g_src.empty()) {
        std::fprintf(stderr, "usage: assetgen --out DIR --src SOURCE_DIR [--jobs N] [--force] [--only TEXT] [--list]\n");
        return 2;
    }
    fs::create_directories(g_out);
    fs::create_directories(g_out + "/.hashes");

    struct Job {
        Recipe recipe;
        std::string hash;
    };
    std::vector<Job> work;
    std::unordered_set<std::string> seen;
    size_t total = 0;
    for (auto& reg : registry()) {
        std::string srcText = readAll(reg.source);
        std::vector<Recipe> recipes;
        reg.provider(recipes);
        for (auto& r : recipes) {
            ++total;
            if (!seen.insert(r.file).second) {
                std::fprintf(stderr, "assetgen: %s is made by two recipes (%s)\n", r.file.c_str(), reg.source.c_str());
                return 1;
            }
            if (list) { std::printf("%s\n", r.file.c_str()); continue; }
            if (!only.empty() && r.file.find(only) == std::string::npos) continue;
            std::string hash = hex(fnv1a(r.key, fnv1a(srcText)));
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
    std::printf("assetgen: %zu recipes, %zu made, %d failed\n", total, work.size(), failed.load());
    return failed ? 1 : 0;
}
