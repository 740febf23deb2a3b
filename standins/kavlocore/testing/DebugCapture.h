#pragma once

#include <sstream>
#include <streambuf>
#include <string>

namespace KavloCore {
namespace Testing {

// Points dbg at a string buffer while it lives, then restores the previous buffer.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Everything written to dbg since construction or the last Clear.
    std::string Text() const;
    void Clear();

private:
    std::stringbuf buffer_;
    std::streambuf* previous_;
};

} // namespace Testing
} // namespace KavloCore
