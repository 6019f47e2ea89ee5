// Mesa's software GL driver keeps a few allocations for the life of the process and is unloaded
// before LeakSanitizer looks, so those allocations show up as nameless leaks that no suppression
// can match. Loading the driver once more with RTLD_NODELETE keeps it mapped to the end; its
// allocations then carry its name and tests/lsan.supp lets them be.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
} keepGlDriverLoaded;
}  // namespace
#endif
