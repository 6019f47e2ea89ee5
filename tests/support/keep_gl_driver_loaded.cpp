// Mesa's software GL driver keeps a few allocations for the life of the process and is unloaded
// before LeakSanitizer looks, so those allocations show up as nameless leaks that no suppression
// can match. Loading the driver once more with RTLD_NODELETE keeps it mapped to the end; its
// allocations then carry its name and tests/lsan.supp lets them be.
// g++ says AddressSanitizer is on with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PF_KEEP_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_KEEP_GL_DRIVER 1
#endif
#endif

#if defined(PF_KEEP_GL_DRIVER)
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
