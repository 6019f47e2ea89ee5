// The tests' own small data files (tests/data/FOLDER) on the file search path.
#pragma once

#include <algorithm>
#include <string>

#include "engine/io/FileUtils.h"

// Adds tests/data/`folder` to the search paths unless it is there already.
inline void useTestData(const std::string& folder) {
    auto& fu = engine::FileUtils::instance();
    std::string dir = std::string(PF_TEST_DATA) + "/" + folder + "/";  // as the search paths hold it
    const auto& paths = fu.searchPaths();
    if (std::find(paths.begin(), paths.end(), dir) == paths.end()) fu.addSearchPath(dir);
}
