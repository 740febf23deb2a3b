// A failure the viewer reports as one line on stderr before it exits without writing any output.
#pragma once

#include <stdexcept>
#include <string>

namespace KavloView {

class ViewerError : public std::runtime_error {
public:
    // usage: the command line itself is malformed (exit status 2 rather than 1).
    explicit ViewerError(const std::string& message, bool usage = false)
        : std::runtime_error(message), usage_(usage)
    {
    }
    bool IsUsage() const { return usage_; }

private:
    bool usage_;
};

} // namespace KavloView
