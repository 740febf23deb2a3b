// Two doubles worked on at once (the compiler's vector extension: the two lanes of a 16-byte register).
// Each operation is the IEEE operation on one double, lane by lane, so results stay bit for bit those of
// the scalar code they stand for, as long as its order of operations is kept.
#pragma once

#include <cstdint>

namespace graphicsdb {

using Lanes = double __attribute__((vector_size(16)));
// A comparison's result: all bits set in a lane where it holds, none where it does not.
using LaneMask = std::int64_t __attribute__((vector_size(16)));

} // namespace graphicsdb
