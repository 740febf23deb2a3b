#pragma once

#include <string>

namespace KavloCore {

// Names, texts and report values are 16-bit strings.
using WideChar = char16_t;
using WideString = std::u16string;

} // namespace KavloCore
