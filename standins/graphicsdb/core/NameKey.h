#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace graphicsdb {

// Segment names compare ignoring ASCII case and exactly for bytes of 0x80 and above.
inline char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct FoldedHash {
    std::size_t operator()(std::string_view s) const
    {
        std::size_t h = 1469598103934665603ull;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(foldAscii(c))) * 1099511628211ull;
        return h;
    }
};

struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (foldAscii(a[i]) != foldAscii(b[i]))
                return false;
        return true;
    }
};

std::string foldedCopy(std::string_view s);

} // namespace graphicsdb
