/*
 * Keeps one count for the process, which Join raises and Leave lowers, reporting when it reaches
 * zero.
 */
#include "filters/StyleLibraryUsers.h"

namespace KavloHoops {

namespace {
int liveUsers = 0;
} // namespace

void StyleLibraryUsers::Join()
{
    ++liveUsers;
}

bool StyleLibraryUsers::Leave()
{
    if (liveUsers == 0) {
        return false;
    }
    --liveUsers;
    return liveUsers == 0;
}

int StyleLibraryUsers::Count()
{
    return liveUsers;
}

} // namespace KavloHoops
