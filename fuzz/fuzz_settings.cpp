// The settings file: whatever is on disk is read, changed and written back, and read again.
#include "engine/io/Settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::scratchFolder() + "/settings.json";
    std::filesystem::remove(path + ".bad");
    fuzzsupport::writeFile(path, fuzzsupport::asText(data, size));
    {
        engine::Settings s(path);
        (void)s.getBool("IsLocalAppLanguage");
        (void)s.getInt("MyMultiLanguageID", -1);
        s.setInt("sound_UI", int(size));
        s.flush();
    }
    engine::Settings again(path);
    if (again.getInt("sound_UI", -1) != int(size)) __builtin_trap();  // the write-back was lost
    return 0;
}
