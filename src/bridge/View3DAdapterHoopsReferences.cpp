// References, deletion and clearing. A node shared by several parents has its segment under the first
// parent and an include, renumbered to the node id, under every other parent.
#include "bridge/View3DAdapterHoops.h"

#include "bridge/KeyPathParts.h"
#include "bridge/SegmentManager.h"
#include "bridge/SegmentScope.h"
#include "hoops/hc.h"
#include "kavlocore/IView3D.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace KavloCore;

namespace KavloHoops {

namespace {

const char* const kLocalScope = "local";
constexpr unsigned long long kKeptTopLevelChild = 60000;
constexpr long long kNoNativeKey = 0;

// The native key of the segment that an include names, found through the included segment's owner so
// that its local key resolves.
long long nativeKeyOfIncludeTarget(const long long& include)
{
    std::vector<char> target(HC_TEXT_MAX, '\0');
    std::vector<char> owner(HC_TEXT_MAX, '\0');
    HC_Show_Include_Segment(include, target.data());
    if (target[0] == '\0') {
        return kNoNativeKey;
    }
    HC_Show_Owner(target.data(), owner.data());
    if (owner[0] == '\0' || HC_Open_Segment(owner.data()) == -1) {
        return kNoNativeKey;
    }
    long long native = kNoNativeKey;
    const long long key = HC_Open_Segment(target.data());
    if (key != -1) {
        HC_Close_Segment();
        if (key > 0) {
            native = HC_Show_Original_Key(key);
        }
    }
    HC_Close_Segment();
    return native;
}

// Whether node is open, or lies above a node that is open: destroying it would leave the open-node
// stack pointing at freed nodes.
bool holdsOpenNode(const GeoNode* node, const std::vector<GeoNode*>& openNodes)
{
    const auto* group = dynamic_cast<const Node*>(node);
    for (const GeoNode* open : openNodes) {
        if (open == node || (group != nullptr && group->IsAncestorOf(open))) {
            return true;
        }
    }
    return false;
}

// A node that lives on under other parents while the segment it had is deleted with the parent, or
// the path, that let go of it: its segment, found by native key before the host lets go, is handed on.
struct KeptSegment {
    Node* node;
    long long native;
};

// The native key of the segment a node has under its first parent, or kNoNativeKey.
long long nativeKeyOfSegment(SegmentManager& segments, const Node& node)
{
    const std::unique_ptr<RenderId> path(node.GetRenderId());
    const long long id = static_cast<long long>(node.Id());
    if (!path || path->Length() < 1 || id <= 0) {
        return kNoNativeKey;
    }
    SegmentScope scope(segments);
    // A first parent that holds only an include: the segment lies elsewhere and stays.
    if (!segments.OpenSegment(segments.GetPictureKey()) || !segments.TryOpenSegment(OwnerPath(*path)) ||
        !segments.IsSegmentKey(id) || segments.IsIncludeKey(id)) {
        return kNoNativeKey;
    }
    return HC_Show_Original_Key(id);
}

// What deleting node through a path whose owner is parent takes from the graphics that lives on: a
// shared node let go by its first parent, or, where the host destroys node, every node below whose
// first parent it destroys while another parent keeps the node. The host destroys a child once each
// of its parents has gone. None of the nodes found lies inside another's segment.
std::vector<KeptSegment> segmentsToKeep(SegmentManager& segments, GeoNode& node, const Node* parent)
{
    std::vector<Node*> kept;
    if (node.Parents().size() > 1) {
        if (node.Parents()[0] == parent) {
            if (auto* shared = dynamic_cast<Node*>(&node)) {
                kept.push_back(shared);
            }
        }
    } else {
        std::unordered_set<const GeoNode*> gone{&node};
        std::vector<const Node*> work;
        if (const auto* group = dynamic_cast<const Node*>(&node)) {
            work.push_back(group);
        }
        std::vector<Node*> candidates;
        while (!work.empty()) {
            const Node* group = work.back();
            work.pop_back();
            for (const auto& entry : group->Children()) {
                // Leaves have no segment of their own and are nobody's parent.
                auto* child = dynamic_cast<Node*>(entry.second);
                if (child == nullptr || gone.count(child) != 0) {
                    continue;
                }
                const std::vector<Node*>& parents = child->Parents();
                if (std::all_of(parents.begin(), parents.end(), [&](const Node* p) { return gone.count(p) != 0; })) {
                    gone.insert(child);
                    work.push_back(child);
                } else if (!parents.empty() && parents[0] == group) {
                    candidates.push_back(child);
                }
            }
        }
        for (Node* candidate : candidates) {
            if (gone.count(candidate) == 0) {
                kept.push_back(candidate);
            }
        }
    }
    std::vector<KeptSegment> found;
    for (Node* keptNode : kept) {
        const long long native = nativeKeyOfSegment(segments, *keptNode);
        if (native < -1) {
            found.push_back({keptNode, native});
        }
    }
    return found;
}

// Once the host has let go: the kept segment moves into the segment of its node's new first parent,
// where it takes the place, and the local key, of the include that stood for it there; the includes of
// its other parents keep showing it. Where that cannot be done everything stays as it was, and the
// segment is left to the deletion.
void handOn(SegmentManager& segments, const KeptSegment& kept)
{
    const Node& node = *kept.node;
    if (node.Parents().empty()) {
        return;
    }
    const std::unique_ptr<RenderId> ownerPath(node.Parents()[0]->GetRenderId());
    const long long id = static_cast<long long>(node.Id());
    SegmentScope scope(segments);
    if (!ownerPath || !segments.OpenSegment(segments.GetPictureKey()) || !segments.TryOpenSegment(*ownerPath) ||
        !segments.IsIncludeKey(id) || nativeKeyOfIncludeTarget(id) != kept.native) {
        return;
    }
    try {
        HC_Delete_By_Key(id);
        HC_Move_By_Key(kept.native, ".");
        if (segments.IsSegmentKey(id) && HC_Show_Original_Key(id) == kept.native) {
            return;
        }
    } catch (const std::exception&) {
        // Refused by an exception rather than an error: the same as below.
    }
    // Refused (the new owner already holds a segment of that name, or the segment is open): the include
    // comes back, and the segment is left to the deletion as before.
    if (segments.IsValidKey(id)) {
        return;
    }
    try {
        HC_Renumber_Key(segments.IncludeSegment(kept.native), id, kLocalScope);
    } catch (const std::exception&) {
        // Then the node shows no more under this parent either, as before the segment was handed on.
    }
}

} // namespace

bool View3DAdapterHoops::AddReference(const RenderId& path)
{
    if (path.IsEmpty()) {
        return false;
    }
    auto* shared = dynamic_cast<Node*>(GetNode(path));
    if (shared == nullptr || shared->Parents().empty()) {
        return false;
    }
    const std::unique_ptr<RenderId> firstParentPath(shared->Parents()[0]->GetRenderId());
    if (!firstParentPath) {
        return false;
    }
    auto* referencing = dynamic_cast<Node*>(GetCurrentOpenNode());
    if (!AView3DAdapter::AddReference(path)) {
        return false;
    }
    auto* opened = dynamic_cast<Node*>(GetCurrentOpenNode());
    if (opened == nullptr) {
        return false;
    }
    if (opened->Parents().size() <= 1) {
        return true;
    }

    // The host reference is taken back when the graphics side cannot follow, so that both trees agree.
    const auto takeBack = [this, opened, referencing]() {
        opened->RemoveFromParents(referencing);
        pop();
        return false;
    };

    // The include goes into the open segment: where that is not the referencing node's own (a failed
    // OpenNodes closes the segments but leaves the nodes open), it would land under another node and
    // take the shared node's id there, and the two trees would stop agreeing.
    if (referencing == nullptr ||
        segmentManager_->GetCurrentOpenSegment() != static_cast<long long>(referencing->Id())) {
        return takeBack();
    }

    const long long last = LastKey(path);
    long long native = kNoNativeKey;
    {
        SegmentScope scope(*segmentManager_);
        if (!segmentManager_->OpenSegment(segmentManager_->GetPictureKey()) ||
            !segmentManager_->TryOpenSegment(*firstParentPath)) {
            return takeBack();
        }
        if (segmentManager_->IsIncludeKey(last)) {
            native = nativeKeyOfIncludeTarget(last);
        } else if (last > 0) {
            native = HC_Show_Original_Key(last);
        }
    }
    if (native >= -1) {
        return takeBack();
    }
    long long include = -1;
    try {
        include = segmentManager_->IncludeSegment(native);
    } catch (const std::exception&) {
        return takeBack();
    }
    if (HC_Renumber_Key(include, last, kLocalScope) != last) {
        HC_Delete_By_Key(include);
        return takeBack();
    }
    return true;
}

bool View3DAdapterHoops::DeleteNode(const RenderId& path)
{
    GeoNode* node = GetNode(path);
    if (node == nullptr || holdsOpenNode(node, openNodes)) {
        return false;
    }
    std::vector<KeptSegment> kept;
    if (node->HasParent()) {
        if (path.Length() > 1) {
            if (auto* parent = dynamic_cast<Node*>(GetNode(OwnerPath(path)))) {
                kept = segmentsToKeep(*segmentManager_, *node, parent);
                if (node->Parents().size() > 1) {
                    refCountDelete(parent, node);
                } else {
                    parent->DeleteChildById(node->Id());
                }
            }
        }
    } else {
        if (node == rootNode) {
            rootNode = nullptr;
        }
        delete node;
    }

    // Through its first parent's path the last value names a shared node's segment itself; a segment
    // that was handed on is no longer there for the deletion to find.
    for (const KeptSegment& segment : kept) {
        handOn(*segmentManager_, segment);
    }
    SegmentScope scope(*segmentManager_);
    // Without a picture the path would be read against whatever segment the caller has open.
    if (segmentManager_->OpenSegment(segmentManager_->GetPictureKey())) {
        segmentManager_->DeleteSegment(path);
    }
    return true;
}

bool View3DAdapterHoops::DeleteNode(const unsigned long long& id)
{
    auto* parent = dynamic_cast<Node*>(openNodes.empty() ? rootNode : GetCurrentOpenNode());
    if (parent != nullptr && holdsOpenNode(parent->GetChild(id), openNodes)) {
        return false;
    }
    return AView3DAdapter::DeleteNode(id);
}

Node* View3DAdapterHoops::GetRootNode()
{
    return rootNode;
}

GeoNode* View3DAdapterHoops::GetNode(const RenderId& path)
{
    return AView3DAdapter::GetNode(path);
}

void View3DAdapterHoops::AddGeometryItem(AGeometryItem* item)
{
    if (GeoNode* node = GetCurrentOpenNode()) {
        node->AttachGeometry(item);
    }
}

bool View3DAdapterHoops::DeleteGeometry(const RenderId&)
{
    return false;
}

void View3DAdapterHoops::ClearAll()
{
    // The nodes a build still has open are about to go: close them first, so that neither stack is left
    // naming them. With no node open, clearing stays host-side and the caller's segments stay open.
    if (GetCurrentOpenNode() != nullptr) {
        CloseAllOpenNodes();
    }
    clearModels();
    if (view_ != nullptr) {
        view_->OnClearAll();
    }
}

void View3DAdapterHoops::clearModels()
{
    if (rootNode == nullptr) {
        return;
    }
    std::vector<GeoNode*> kept;
    for (const auto& entry : rootNode->Children()) {
        if (entry.first == kKeptTopLevelChild) {
            kept.push_back(entry.second);
        } else if (entry.second != nullptr) {
            clearNode(rootNode, entry.second);
        }
    }
    rootNode->ClearChildren();
    for (GeoNode* child : kept) {
        rootNode->AddChild(child);
    }
}

void View3DAdapterHoops::clearNode(Node* parent, GeoNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (node->IsGroupNode()) {
        if (auto* group = dynamic_cast<Node*>(node)) {
            for (const auto& entry : group->Children()) {
                clearNode(group, entry.second);
            }
            group->ClearChildren();
        }
    }
    refCountDelete(parent, node);
}

void View3DAdapterHoops::refCountDelete(Node* parent, GeoNode* node)
{
    if (parent == nullptr || node == nullptr || node->Parents().empty()) {
        return;
    }
    if (node->Parents().size() == 1) {
        delete node;
        return;
    }
    node->RemoveFromParents(parent);
}

} // namespace KavloHoops
