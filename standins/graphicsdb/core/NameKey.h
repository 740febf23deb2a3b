#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace graphicsdb {

// Segment names compare ignoring ASCII case and exactly for bytes of 0x80 and above.
inline char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct FoldedHash {
    static constexpr std::size_t kBasis = 1469598103934665603ull;
    // The hash of a name one byte longer, given that byte already folded.
    static std::size_t step(std::size_t h, char folded)
    {
        return (h ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
    }
    std::size_t operator()(std::string_view s) const
    {
        std::size_t h = kBasis;
        for (char c : s)
            h = step(h, foldAscii(c));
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
