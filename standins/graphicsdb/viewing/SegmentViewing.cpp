/*
 * Attaches windows and cameras to segments and finds the ones in force by climbing the owner
 * chain. Window and camera are separate optionals of one view, so each lookup climbs on its own
 * and the two may come from different segments. The net matrix is gathered on the same kind of
 * climb, and chainAt puts the three results together.
 */
#include "graphicsdb/viewing/SegmentViewing.h"

#include "core/Segment.h"
#include "graphicsdb/viewing/SegmentView.h"

namespace graphicsdb {
namespace {

SegmentView &ensureView(Segment &segment)
{
    std::unique_ptr<Extension> &slot = segment.view();
    if (!slot) {
        slot = std::make_unique<SegmentView>();
    }
    return static_cast<SegmentView &>(*slot);
}

const SegmentView *viewOf(const Segment &segment)
{
    // The slot is only ever filled by ensureView.
    return static_cast<const SegmentView *>(const_cast<Segment &>(segment).view().get());
}

} // namespace

void SegmentViewing::setWindow(Segment &segment, const WindowSize &window)
{
    ensureView(segment).window = window;
}

void SegmentViewing::setCamera(Segment &segment, const Camera &camera)
{
    ensureView(segment).camera = camera;
}

WindowSize SegmentViewing::windowAt(const Segment &segment)
{
    for (const Segment *s = &segment; s != nullptr; s = s->owner()) {
        const SegmentView *view = viewOf(*s);
        // A view that holds just a camera does not end the search for a window.
        if (view != nullptr && view->window) {
            return *view->window;
        }
    }
    return WindowSize();
}

Camera SegmentViewing::cameraAt(const Segment &segment)
{
    for (const Segment *s = &segment; s != nullptr; s = s->owner()) {
        const SegmentView *view = viewOf(*s);
        if (view != nullptr && view->camera) {
            return *view->camera;
        }
    }
    return Camera();
}

Matrix4 SegmentViewing::ownershipNet(const Segment &segment)
{
    Matrix4 net;
    bool first = true;
    for (const Segment *s = &segment; s != nullptr; s = s->owner()) {
        const Matrix *own = s->matrix();
        if (own != nullptr) {
            // Usually the only matrix of the chain: taken over rather than multiplied onto the identity.
            const Matrix4 m = Matrix4::fromFloats(own->data());
            // Points are row vectors and meet the innermost matrix first, so each owner's goes on
            // the right: A on the segment and B on its owner give A * B.
            net = first ? Matrix4::identityTimes(m) : net * m;
            first = false;
        }
    }
    return net;
}

ViewingChain SegmentViewing::chainAt(const Segment &segment)
{
    return ViewingChain(ownershipNet(segment), cameraAt(segment), windowAt(segment));
}

} // namespace graphicsdb
