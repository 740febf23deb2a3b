// A node path read onto the open-node stack: value 0 is the root's id when nothing is open, every
// further value the id of a child of the node before it.
#include "bridge/View3DAdapterHoops.h"

#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"

using namespace KavloCore;

namespace KavloHoops {

namespace {
constexpr unsigned long long kRootId = 1;
} // namespace

int View3DAdapterHoops::fillNodeStackFromRenderId(const RenderId& path)
{
    const int length = path.Length();
    if (length == 0) {
        return 0;
    }
    int count = 0;
    if (path[0] == kRootId && openNodes.empty() && rootNode != nullptr) {
        push(rootNode);
        count = 1;
    }
    GeoNode* node = GetCurrentOpenNode();
    while (node != nullptr && count < length) {
        auto* group = dynamic_cast<Node*>(node);
        GeoNode* child = group != nullptr ? group->GetChild(path[count]) : nullptr;
        if (child == nullptr) {
            break;
        }
        push(child);
        ++count;
        node = child;
    }
    return count;
}

} // namespace KavloHoops
