#pragma once

#include "kavlocore/RenderId.h"

namespace KavloHoops {

// The two halves of a key path that names an object inside its owner. Neither takes an empty path.

// Every value but the last: the owner's key path.
inline KavloCore::RenderId OwnerPath(const KavloCore::RenderId& path)
{
    KavloCore::RenderId owner(path);
    owner.SetLength(path.Length() - 1);
    return owner;
}

// The last value, read as the object's key in its owner.
inline long long LastKey(const KavloCore::RenderId& path)
{
    return static_cast<long long>(path[path.Length() - 1]);
}

} // namespace KavloHoops
