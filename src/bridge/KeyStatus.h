#pragma once

#include "hoops/hc.h"

namespace KavloHoops {

// Whether the graphics library knows key where it is asked: the status text it writes for a key it does
// not know begins with 'i'.
inline bool KeyIsValid(long long key)
{
    // Larger than any status text.
    constexpr int kStatusCapacity = 128;
    constexpr char kInvalidStatusInitial = 'i';
    // Only the first character is read: it alone needs a value should nothing be written.
    char status[kStatusCapacity];
    status[0] = '\0';
    HC_Show_Key_Status(key, status);
    return status[0] != kInvalidStatusInitial;
}

} // namespace KavloHoops
