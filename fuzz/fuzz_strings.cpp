// The string table, through the game's own lookup: the bytes become "MultiLanguage.plist" in an
// asset folder of their own, and every key is looked up in a few device languages.
#include "MultiLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    engine::FileUtils::instance().setSearchPaths({fuzzsupport::scratchFolder()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = fuzzsupport::asText(data, size);
    fuzzsupport::writeFile(fuzzsupport::scratchFolder() + "/" + multilang::kStringTable, bytes);
    engine::PropertyList table = engine::PropertyList::parse(bytes, "fuzz.plist");
    for (const char* code : {"en", "zh", "hr", "xx"}) {
        multilang::setRunLanguages(code, "");
        multilang::applyEffectiveLanguage();  // forgets the table read before
        (void)QelMultiLanguageString("Awesome");
        for (size_t i = 0; i < table.root.size() && i < 32; ++i) (void)QelMultiLanguageString(table.root.keyAt(i));
    }
    return 0;
}
