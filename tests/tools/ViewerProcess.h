#pragma once

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

// One run of the kavlo-view program, started directly (no shell) in a working folder.
struct ViewerRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Whether the program was built into this test run (it needs the Open Asset Import Library and libpng).
bool ViewerAvailable();
ViewerRun RunViewer(const std::vector<std::string>& arguments, const std::string& folder);

} // namespace Testing
} // namespace KavloHoops
