/*
 * Copies a name with ASCII capitals lowered and other bytes unchanged.
 */
#include "core/NameKey.h"

namespace graphicsdb {

std::string foldedCopy(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = foldAscii(c);
    return out;
}

} // namespace graphicsdb
