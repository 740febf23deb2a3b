#pragma once

#include "core/AttributeSet.h"

#include <string>

namespace graphicsdb {

class ErrorChannel;

// Rendering options: "attribute lock = color", "attribute lock = ( color = edges )", "no attribute lock",
// "ignore subsegment locks = color".
class LockOptions {
public:
    static void apply(const char *options, AttributeSet &target, ErrorChannel &errors);
    // "color=(faces,edges),visibility=(faces)" over the bits set.
    static std::string show(LockMask mask);
};

} // namespace graphicsdb
