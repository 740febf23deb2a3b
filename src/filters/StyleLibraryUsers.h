#pragma once

#include "KavloHoopsExport.h"

namespace KavloHoops {

// Counts the live users of the style library. The library is one segment by name for the whole
// process, so several adapters (each with its own filter manager) share it: only the last user may
// delete it, or the other adapters would lose their filter styles and their hidden style. Host
// thread only, like every other call of this library.
class KAVLOHOOPS_API StyleLibraryUsers {
public:
    StyleLibraryUsers() = delete;

    static void Join();
    // Unregisters a user; true when it was the last (it then deletes the library). A call without
    // a matching Join changes nothing and answers false.
    static bool Leave();
    // Number of live users.
    static int Count();
};

} // namespace KavloHoops
