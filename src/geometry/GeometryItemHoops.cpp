#include "geometry/GeometryItemHoops.h"

#include "bridge/AllowThrow.h"
#include "bridge/KeyStatus.h"
#include "hoops/hc.h"

#include <stdexcept>

namespace KavloHoops {

namespace {

const char* const kLocalScope = "local";
const char* const kUnableToRenumber = "Unable to renumber key";
const char* const kGeometryColorTypes = "geometry";
const char* const kColorSpace = "RGB";

// -1 is the graphics library's "failed" and 0 is never a key.
bool isUsableKey(long long k)
{
    return k != 0 && k != -1;
}

} // namespace

GeometryItemHoops::~GeometryItemHoops()
{
    // Insertion keys are the library's own (negative) keys, which resolve in any context; geometry
    // that went with its segment reports an invalid status and is left alone.
    if (isUsableKey(key) && KeyIsValid(key)) {
        HC_Delete_By_Key(key);
    }
    key = -1;
}

long long GeometryItemHoops::GetKey() const
{
    return key;
}

bool GeometryItemHoops::renumberKey(const unsigned long long& id)
{
    const HC_KEY renumbered = HC_Renumber_Key(key, static_cast<HC_KEY>(id), kLocalScope);
    // A failed renumbering answers -1, which must not pass for an identifier of all bits set.
    if (renumbered > 0 && static_cast<unsigned long long>(renumbered) == id) {
        return true;
    }
    ThrowIfAllowed<std::runtime_error>(kUnableToRenumber);
    return false;
}

void GeometryItemHoops::setInsertedKey(long long inserted)
{
    key = isUsableKey(inserted) ? inserted : 0;
}

void GeometryItemHoops::keepRenumbered(long long inserted, const unsigned long long& id)
{
    setInsertedKey(inserted);
    if (hasGeometry()) {
        renumberKey(id);
    }
}

bool GeometryItemHoops::hasGeometry() const
{
    return isUsableKey(key);
}

void GeometryItemHoops::colorOpenSegmentGeometry(const float* rgb)
{
    HC_Set_Color_By_Value(kGeometryColorTypes, kColorSpace, static_cast<double>(rgb[0]),
                          static_cast<double>(rgb[1]), static_cast<double>(rgb[2]));
}

} // namespace KavloHoops
