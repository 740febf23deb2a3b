// Node construction: grouping nodes become segments named by their id and renumbered to it, inside the
// segment of the grouping node above; leaves push a node but no segment.
#include "bridge/View3DAdapterHoops.h"

#include "bridge/AllowThrow.h"
#include "bridge/SegmentManager.h"
#include "hoops/hc.h"
#include "kavlocore/Debug.h"
#include "kavlocore/IView3D.h"
#include "kavlocore/Node.h"

#include <array>
#include <climits>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>

using namespace KavloCore;

namespace KavloHoops {

namespace {

const char* const kRootSegmentName = "ROOT";
const char* const kNonPositiveId = "Cannot renumber HOOPS segment to non-positive value";
const char* const kSceneGraphMismatch = "HOOPS scene graph != kavlocore scenegraph";
const char* const kCannotCreateChild = "Cannot create child node for GeoNode.";
const char* const kCannotCreateNode = "Cannot create node";
const char* const kOptimizeOptions = "collapse matrices = on, merge shells = on, discard user data = on";
constexpr unsigned long long kRootId = 1;

// A node's name as the segment manager takes it, each 16-bit unit keeping its low 8 bits: written into
// a buffer on the stack while it is short, as nearly every name is, so that opening a group node's
// segment makes no string; a longer name goes into a string of its own.
class NarrowName {
public:
    explicit NarrowName(const WideString& name)
    {
        char* out = local_.data();
        if (name.size() >= local_.size()) {
            long_.resize(name.size());
            out = &long_[0];
        }
        for (const WideChar unit : name) {
            *out++ = static_cast<char>(static_cast<unsigned char>(unit & 0xFF));
        }
        *out = '\0';
        text_ = name.size() >= local_.size() ? long_.c_str() : local_.data();
    }
    NarrowName(const NarrowName&) = delete;
    NarrowName& operator=(const NarrowName&) = delete;

    const char* c_str() const { return text_; }

private:
    static constexpr std::size_t kLocalLength = 64;   // with the terminator
    std::array<char, kLocalLength> local_;
    std::string long_;
    const char* text_ = nullptr;
};

// Ids at or above 2^63 cannot be keys: read as signed they would name native keys elsewhere.
bool isKeyRange(const unsigned long long& id)
{
    return id <= static_cast<unsigned long long>(LLONG_MAX);
}

void optimizeLeaves(GeoNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (auto* group = dynamic_cast<Node*>(node)) {
        for (const auto& entry : group->Children()) {
            optimizeLeaves(entry.second);
        }
        return;
    }
    node->OnOptimize();
}

// A parent that cannot make the child is told to the debug stream, and thrown when allowed.
void reportChildNotCreated()
{
    dbg << kCannotCreateChild << std::endl;
    ThrowIfAllowed<std::runtime_error>(kCannotCreateNode);
}

} // namespace

void View3DAdapterHoops::push(GeoNode* node)
{
    openNodes.push_back(node);
}

void View3DAdapterHoops::pop()
{
    if (!openNodes.empty()) {
        openNodes.pop_back();
    }
}

// Asked twice for every node built. A node of the host's group class itself is told by its type alone,
// a compare of two pointers; any other class (a leaf, a host's own subclass) takes the cast.
View3DAdapterHoops::NodeType View3DAdapterHoops::getNodeType(GeoNode* node)
{
    if (node != nullptr && typeid(*node) == typeid(Node)) {
        return Group;
    }
    return dynamic_cast<Node*>(node) != nullptr ? Group : Geo;
}

void View3DAdapterHoops::StartConstruction(Node*)
{
    renewHighlightStrategy();
    ++constructionDepth_;
    if (constructionDepth_ == 1) {
        CloseAllOpenNodes();
        OpenTopNode();
    }
}

void View3DAdapterHoops::EndConstruction()
{
    // An unmatched end must not push the depth below zero: every later build would skip its reset.
    if (constructionDepth_ == 0) {
        return;
    }
    --constructionDepth_;
    if (constructionDepth_ == 0) {
        CloseAllOpenNodes();
        CloseTopNode();
    }
}

void View3DAdapterHoops::OpenTopNode()
{
    if (IView3D* view = GetView3D()) {
        view->OnOpenTopNode();
    }
}

void View3DAdapterHoops::CloseTopNode()
{
    if (IView3D* view = GetView3D()) {
        view->OnCloseTopNode();
    }
}

bool View3DAdapterHoops::OpenNode(const unsigned long long& id)
{
    const bool rootOpening = id == kRootId && openNodes.empty();
    GeoNode* node = nullptr;
    if (rootOpening) {
        node = rootNode;
    } else {
        auto* parent = dynamic_cast<Node*>(GetCurrentOpenNode());
        if (parent == nullptr) {
            return false;
        }
        node = parent->GetChild(id);
    }
    if (node == nullptr) {
        return false;
    }
    push(node);
    if (id == 0) {
        CloseAllOpenNodes();
        CloseTopNode();
        ThrowIfAllowed<std::invalid_argument>(kNonPositiveId);
        return false;
    }
    if (rootOpening && segmentManager_->GetCurrentOpenSegment() == -1) {
        segmentManager_->OpenPicture();
    }
    if (getNodeType(node) == Group) {
        const auto key = static_cast<long long>(id);
        bool opened = false;
        if (rootOpening && !segmentManager_->IsValidKey(key)) {
            opened = segmentManager_->OpenSegmentAndRenumber(kRootSegmentName, id) >= 0;
        } else {
            opened = isKeyRange(id) && segmentManager_->OpenSegment(key);
        }
        if (!opened) {
            // The node stays pushed: the caller's CloseNode pops it without closing a segment.
            ThrowIfAllowed<std::invalid_argument>(kSceneGraphMismatch);
            return false;
        }
    }
    return true;
}

bool View3DAdapterHoops::OpenNodes(const RenderId& path)
{
    const bool opened = segmentManager_->OpenSegment(path);
    fillNodeStackFromRenderId(path);
    return opened;
}

bool View3DAdapterHoops::CreateNode(const unsigned long long& id, const WideString& name)
{
    if (id == kRootId && openNodes.empty()) {
        if (rootNode == nullptr) {
            rootNode = Node::CreateRoot();
        }
        push(rootNode);
        segmentManager_->OpenSegmentAndRenumber(kRootSegmentName, rootNode->Id());
        return true;
    }
    GeoNode* parent = GetCurrentOpenNode();
    if (parent == nullptr) {
        return false;
    }
    GeoNode* child = parent->CreateChildNode(id);
    if (child == nullptr) {
        reportChildNotCreated();
        return false;
    }
    child->SetName(name);
    push(child);
    if (getNodeType(child) == Group) {
        segmentManager_->OpenSegmentAndRenumber(NarrowName(name).c_str(), id);
    }
    return true;
}

bool View3DAdapterHoops::CreateGeoNode(const unsigned long long& id, const WideString& name)
{
    GeoNode* parent = GetCurrentOpenNode();
    if (parent == nullptr) {
        return false;
    }
    GeoNode* child = parent->CreateChildGeoNode(id);
    if (child == nullptr) {
        reportChildNotCreated();
        return false;
    }
    child->SetName(name);
    push(child);
    return true;
}

void View3DAdapterHoops::CloseNode()
{
    GeoNode* node = GetCurrentOpenNode();
    if (node == nullptr) {
        return;
    }
    const auto key = static_cast<long long>(node->Id());
    if (segmentManager_->GetCurrentOpenSegment() == key) {
        if (getNodeType(node) == Group) {
            segmentManager_->CloseSegment();
        } else if (segmentManager_->IsGeometryKey(key)) {
            segmentManager_->CloseGeometry();
        }
    }
    pop();
}

void View3DAdapterHoops::CloseAllOpenNodes()
{
    while (!openNodes.empty()) {
        CloseNode();
    }
    segmentManager_->CloseAllOpenSegments();
}

void View3DAdapterHoops::CloseNodeAndOptimize()
{
    GeoNode* node = GetCurrentOpenNode();
    if (node == nullptr) {
        return;
    }
    // Only the closing node's own segment is optimized. With a leaf, or a node whose segment is not the
    // open one, the open segment belongs to someone else (a parent, the picture), and merging its tree
    // would take the keys of items the host still names.
    const long long key = segmentManager_->GetCurrentOpenSegment();
    const bool ownSegment = getNodeType(node) == Group && key == static_cast<long long>(node->Id());
    optimizeLeaves(node);
    CloseNode();
    if (ownSegment) {
        HC_Optimize_Segment_Tree_By_Key(key, kOptimizeOptions);
    }
}

} // namespace KavloHoops
