#pragma once

#include <streambuf>

namespace KavloCore {

// A stream buffer that accepts and discards everything.
class NullStreamBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize count) override;
};

} // namespace KavloCore
