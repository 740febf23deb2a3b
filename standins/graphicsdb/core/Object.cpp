#include "core/Object.h"

namespace graphicsdb {

namespace {
// Literals, so each view ends in a NUL as well.
constexpr std::string_view kTypeTexts[kKindCount] = {"invalid", "segment", "include", "style", "shell",
                                                     "polyline", "polygon", "marker", "text"};
}

std::string_view kindTypeName(Kind kind) { return kTypeTexts[static_cast<int>(kind)]; }

const char *kindTypeText(Kind kind) { return kindTypeName(kind).data(); }

UserData &Object::ensureUserData()
{
    if (!userData_)
        userData_ = std::make_unique<UserData>();
    return *userData_;
}

} // namespace graphicsdb
