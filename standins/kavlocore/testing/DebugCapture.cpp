/*
 * Installs its own buffer through SetDebugStreamBuffer and puts the saved one back on destruction,
 * so nested captures must end in reverse order.
 */
#include "kavlocore/testing/DebugCapture.h"

#include "kavlocore/Debug.h"

namespace KavloCore {
namespace Testing {

DebugCapture::DebugCapture()
    : previous_(SetDebugStreamBuffer(&buffer_))
{
}

DebugCapture::~DebugCapture()
{
    SetDebugStreamBuffer(previous_);
}

std::string DebugCapture::Text() const
{
    return buffer_.str();
}

void DebugCapture::Clear()
{
    buffer_.str(std::string());
}

} // namespace Testing
} // namespace KavloCore
