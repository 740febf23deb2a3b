#pragma once

#include "bridge/SegmentManager.h"
#include "bridge/SegmentScope.h"

namespace KavloHoops {

// Opens the picture and the segment of path below it, runs work there when the path opened, and closes
// everything again, picture included. Answers the open's failure, or else what work answers. Should a
// step throw, nothing above the picture stays open behind the caller's back.
template <typename Work>
bool InPictureSegment(SegmentManager& manager, const KavloCore::RenderId& path, Work&& work)
{
    manager.OpenPicture();
    // No picture set, or its key no longer opens: nothing to work in, and no bracket to close (closing
    // an empty one throws, and the host would get the exception).
    if (manager.NOpenSegments() == 0) {
        return false;
    }
    SegmentScope scope(manager);
    bool ok = manager.OpenSegment(path);
    if (ok) {
        ok = work();
    }
    manager.CloseAllOpenSegments();
    manager.ClosePicture();
    return ok;
}

} // namespace KavloHoops
