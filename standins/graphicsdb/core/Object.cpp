#include "core/Object.h"

namespace graphicsdb {

namespace {
constexpr const char *kTypeTexts[kKindCount] = {"invalid", "segment", "include", "style", "shell",
                                                "polyline", "polygon", "marker", "text"};
}

const char *kindTypeText(Kind kind) { return kTypeTexts[static_cast<int>(kind)]; }

UserData &Object::ensureUserData()
{
    if (!userData_)
        userData_ = std::make_unique<UserData>();
    return *userData_;
}

} // namespace graphicsdb
