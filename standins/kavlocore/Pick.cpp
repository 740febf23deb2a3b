/*
 * Carries one pick's index and window coordinates from construction, with an empty id and a zero
 * position that can be filled in later through SetRenderId and the writable GetPosition.
 */
#include "kavlocore/Pick.h"

namespace KavloCore {

Pick::Pick(int index_, float windowX_, float windowY_)
    : index(index_), windowX(windowX_), windowY(windowY_), renderId(), position{0.0, 0.0, 0.0}
{
}

const RenderId& Pick::GetRenderId() const
{
    return renderId;
}

void Pick::SetRenderId(const RenderId& id)
{
    renderId = id;
}

const double* Pick::GetPosition() const
{
    return position;
}

double* Pick::GetPosition()
{
    return position;
}

} // namespace KavloCore
