#pragma once

#include <limits>

namespace KavloHoops {

// The shell insertion takes a face list's length as an int; a list that would be longer cannot be
// inserted, and its length overflows the int products that would make it.
inline const char* const kFaceListTooLong = "faceListLength > INT_MAX";

// Whether faceCount faces of entriesPerFace entries each (the vertex count, then the indices) make a
// face list the insertion can take.
constexpr bool FaceListFits(int faceCount, int entriesPerFace)
{
    return faceCount <= std::numeric_limits<int>::max() / entriesPerFace;
}

} // namespace KavloHoops
