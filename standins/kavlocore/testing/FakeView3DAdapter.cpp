/*
 * Carries out scene operations on a tree of nodes, with a stack of open nodes whose top receives
 * new children, attributes and geometry. Opening or creating a node pushes it and closing pops it;
 * StartConstruction and EndConstruction nest, and the outermost pair empties the stack and opens
 * or closes the top node, which notifies the view. Deletion looks at the number of parents, so
 * that a shared node outlives the loss of one of them. Recorded operations log their name before
 * doing their work, also when one calls another, so a single request can leave several entries.
 */
#include "kavlocore/testing/FakeView3DAdapter.h"

#include "kavlocore/Attribute.h"
#include "kavlocore/Debug.h"
#include "kavlocore/IView3D.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"

#include <algorithm>
#include <stdexcept>

namespace KavloCore {
namespace Testing {

namespace {
const unsigned long long kRootId = 1;
const char* const kNonPositiveId = "Cannot renumber HOOPS segment to non-positive value";
} // namespace

FakeView3DAdapter::FakeView3DAdapter()
    : constructionDepth_(0)
{
    rootNode = Node::CreateRoot();
}

FakeView3DAdapter::~FakeView3DAdapter()
{
    delete rootNode;
    // The pointer is a base class member, so it is cleared to leave nothing dangling for the base
    // destructor.
    rootNode = nullptr;
}

void FakeView3DAdapter::record(const char* name)
{
    calls_.emplace_back(name);
}

void FakeView3DAdapter::push(GeoNode* node)
{
    openNodes.push_back(node);
}

std::string FakeView3DAdapter::GetName() const
{
    return kName;
}

// Only the change from 0 to 1 acts. Two starts followed by two ends give depths 1, 2, 1, 0, so the
// top node is opened once and closed once. The node argument is ignored.
void FakeView3DAdapter::StartConstruction(Node*)
{
    record(kCallStartConstruction);
    if (++constructionDepth_ == 1) {
        // The stack is emptied before the view is told, because OpenNode and CreateNode treat id 1
        // as the root only while nothing is open.
        CloseAllOpenNodes();
        OpenTopNode();
    }
}

void FakeView3DAdapter::EndConstruction()
{
    record(kCallEndConstruction);
    if (--constructionDepth_ == 0) {
        CloseAllOpenNodes();
        CloseTopNode();
    }
}

void FakeView3DAdapter::OpenTopNode()
{
    record(kCallOpenTopNode);
    if (IView3D* view = GetView3D()) {
        view->OnOpenTopNode();
    }
}

void FakeView3DAdapter::CloseTopNode()
{
    record(kCallCloseTopNode);
    if (IView3D* view = GetView3D()) {
        view->OnCloseTopNode();
    }
}

// With an empty stack, id 1 names the root; otherwise the id is looked up among the children of
// the current open node. When nothing is found, the stack stays as it was.
bool FakeView3DAdapter::OpenNode(const unsigned long long& id)
{
    record(kCallOpenNode);
    GeoNode* node = nullptr;
    if (id == kRootId && openNodes.empty()) {
        node = rootNode;
    } else {
        // The cast gives null for a leaf as well as for a null pointer, so both end as not found.
        const Node* parent = dynamic_cast<const Node*>(GetCurrentOpenNode());
        node = parent != nullptr ? parent->GetChild(id) : nullptr;
    }
    if (node == nullptr) {
        return false;
    }
    push(node);
    // An existing child with id 0 is refused only after it was pushed: the whole stack is emptied
    // and the top node closed first, then GetAllowThrow decides between an exception and false.
    // The caller's earlier open nodes are closed in both cases.
    if (id == 0) {
        CloseAllOpenNodes();
        CloseTopNode();
        if (GetAllowThrow()) {
            throw std::invalid_argument(kNonPositiveId);
        }
        return false;
    }
    return true;
}

// Pushes nodes along the path and returns how many of its entries were found. What was pushed
// stays open on a partial match: for path 1, 5, 7 on an empty stack, where 5 has no child 7, the
// root and 5 stay open and the result is 2, so OpenNodes answers false.
int FakeView3DAdapter::fillNodeStackFromRenderId(const RenderId& path)
{
    int count = 0;
    const int length = path.Length();
    if (length == 0) {
        return 0;
    }
    // If the root is not pushed here, count stays 0 and the whole path is read relative to the
    // current open node.
    if (path[0] == kRootId && openNodes.empty() && rootNode != nullptr) {
        push(rootNode);
        count = 1;
    }
    GeoNode* node = GetCurrentOpenNode();
    while (node != nullptr && count < length) {
        const Node* group = dynamic_cast<const Node*>(node);
        node = group != nullptr ? group->GetChild(path[count]) : nullptr;
        if (node == nullptr) {
            break;
        }
        push(node);
        ++count;
    }
    return count;
}

bool FakeView3DAdapter::OpenNodes(const RenderId& path)
{
    record(kCallOpenNodes);
    // Without segments, the path opens when every node it names was found.
    return !path.IsEmpty() && fillNodeStackFromRenderId(path) == path.Length();
}

void FakeView3DAdapter::CloseNode()
{
    record(kCallCloseNode);
    if (!openNodes.empty()) {
        openNodes.pop_back();
    }
}

void FakeView3DAdapter::CloseAllOpenNodes()
{
    record(kCallCloseAllOpenNodes);
    while (!openNodes.empty()) {
        // Going through CloseNode logs each step: three open nodes leave one CloseAllOpenNodes
        // entry and three CloseNode entries.
        CloseNode();
    }
}

// Descends through grouping nodes and calls OnOptimize on the leaves only. A leaf reached through
// two groups is called twice.
void FakeView3DAdapter::optimizeLeaves(GeoNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (const Node* group = dynamic_cast<const Node*>(node)) {
        for (const auto& entry : group->Children()) {
            optimizeLeaves(entry.second);
        }
    } else {
        node->OnOptimize();
    }
}

void FakeView3DAdapter::CloseNodeAndOptimize()
{
    record(kCallCloseNodeAndOptimize);
    // Must run before CloseNode, which takes the starting node off the stack.
    optimizeLeaves(GetCurrentOpenNode());
    CloseNode();
}

bool FakeView3DAdapter::CreateNode(const unsigned long long& id, const WideString& name)
{
    record(kCallCreateNode);
    // The root is reused if it exists, and the given name is not applied to it. It is created
    // again only after DeleteNode has removed it.
    if (id == kRootId && openNodes.empty()) {
        if (rootNode == nullptr) {
            rootNode = Node::CreateRoot();
        }
        push(rootNode);
        return true;
    }
    GeoNode* parent = GetCurrentOpenNode();
    GeoNode* child = parent != nullptr ? parent->CreateChildNode(id) : nullptr;
    if (child == nullptr) {
        return false;
    }
    child->SetName(name);
    push(child);
    return true;
}

// Has no root case, unlike CreateNode: a parent must be open and must accept the child, or the
// stack stays unchanged and the result is false.
bool FakeView3DAdapter::CreateGeoNode(const unsigned long long& id, const WideString& name)
{
    record(kCallCreateGeoNode);
    GeoNode* parent = GetCurrentOpenNode();
    GeoNode* child = parent != nullptr ? parent->CreateChildGeoNode(id) : nullptr;
    if (child == nullptr) {
        return false;
    }
    child->SetName(name);
    push(child);
    return true;
}

bool FakeView3DAdapter::DeleteNode(const RenderId& path)
{
    record(kCallDeleteNodeByPath);
    GeoNode* node = GetNode(path);
    if (node == nullptr) {
        return false;
    }
    if (!node->HasParent()) {
        // The pointer is cleared before the node is deleted, so that a later CreateNode can build
        // a new root.
        if (node == rootNode) {
            rootNode = nullptr;
        }
        // Nodes on the open-node stack must not dangle.
        openNodes.erase(std::remove(openNodes.begin(), openNodes.end(), node), openNodes.end());
        delete node;
        return true;
    }
    if (path.Length() > 1) {
        // The path without its last entry tells which parent to detach from: for 1, 5, 7 that is
        // the node at 1, 5. A node with more parents is only released from this one.
        RenderId parentPath = path;
        parentPath.SetLength(path.Length() - 1);
        if (Node* parent = dynamic_cast<Node*>(GetNode(parentPath))) {
            if (node->Parents().size() > 1) {
                refCountDelete(parent, node);
            } else {
                parent->DeleteChildById(node->Id());
            }
        }
    }
    return true;
}

bool FakeView3DAdapter::AddReference(const RenderId& path)
{
    record(kCallAddReference);
    // As a back-end does: only a grouping node that already has a parent can be shared.
    const Node* target = dynamic_cast<const Node*>(GetNode(path));
    // The qualified call reaches the base version; an unqualified one would call this override
    // again without end.
    return target != nullptr && target->HasParent() && AView3DAdapter::AddReference(path);
}

bool FakeView3DAdapter::OpenLibrary(const std::string&)
{
    record(kCallOpenLibrary);
    return false;
}

void FakeView3DAdapter::CloseLibrary()
{
    record(kCallCloseLibrary);
}

bool FakeView3DAdapter::AddLibraryReference(const unsigned long long&, const std::string&, const unsigned long long&)
{
    record(kCallAddLibraryReference);
    return false;
}

// Takes over the attribute: it is deleted here if the open node refuses it, so the caller must not
// use the pointer after a refusal.
void FakeView3DAdapter::SetAttribute(Attribute* attribute)
{
    record(kCallSetAttribute);
    GeoNode* open = GetCurrentOpenNode();
    if (open == nullptr || !open->SetAttribute(attribute)) {
        delete attribute;
    }
}

AGeometryItemFactory* FakeView3DAdapter::GetGeometryItemFactory()
{
    record(kCallGetGeometryItemFactory);
    return nullptr;
}

void FakeView3DAdapter::AddGeometryItem(AGeometryItem* item)
{
    record(kCallAddGeometryItem);
    if (GeoNode* open = GetCurrentOpenNode()) {
        open->AttachGeometry(item);
    }
}

bool FakeView3DAdapter::DeleteGeometry(const RenderId&)
{
    record(kCallDeleteGeometry);
    return false;
}

// Empties the root but keeps the root itself and its child with kKeptChildId. That child is set
// aside before ClearChildren drops the list and is added back afterwards. The id counts only
// directly below the root; deeper down it is cleared like the rest.
void FakeView3DAdapter::clearModels()
{
    if (rootNode == nullptr) {
        return;
    }
    std::vector<GeoNode*> kept;
    for (const auto& entry : rootNode->Children()) {
        if (entry.first == kKeptChildId) {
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

// Works from the bottom up, so a group's children are dealt with before the group may be deleted.
// A shared group loses its children even when it survives this call because another parent still
// holds it.
void FakeView3DAdapter::clearNode(Node* parent, GeoNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (node->IsGroupNode()) {
        Node* group = static_cast<Node*>(node);
        for (const auto& entry : group->Children()) {
            clearNode(group, entry.second);
        }
        group->ClearChildren();
    }
    refCountDelete(parent, node);
}

// Deletes the node when one parent is left, otherwise only takes the given parent away. A node
// without parents, such as the root, is left alone.
void FakeView3DAdapter::refCountDelete(Node* parent, GeoNode* node)
{
    if (parent == nullptr || node == nullptr || !node->HasParent()) {
        return;
    }
    if (node->Parents().size() == 1) {
        delete node;
    } else {
        node->RemoveFromParents(parent);
    }
}

void FakeView3DAdapter::ClearAll()
{
    record(kCallClearAll);
    // Nodes on the stack may be deleted by clearModels, so the stack has to be emptied first. The
    // view is told last and finds the tree already cleared.
    CloseAllOpenNodes();
    clearModels();
    if (IView3D* view = GetView3D()) {
        view->OnClearAll();
    }
}

// The options belong to the adapter, so the pointer is valid only while the adapter lives. This
// call is not logged.
RenderingOptions* FakeView3DAdapter::GetDisplayOptions()
{
    return &options_;
}

// Leaves the output arguments untouched, as do the other picks and GetBox.
bool FakeView3DAdapter::PickPointOnModel(int, int, float&, float&, float&)
{
    record(kCallPickPointOnModel);
    return false;
}

bool FakeView3DAdapter::PickVisual(const Ray&, RenderId&)
{
    record(kCallPickVisualRay);
    return false;
}

bool FakeView3DAdapter::PickVisual(const int&, const int&, RenderId&)
{
    record(kCallPickVisualPixel);
    return false;
}

void FakeView3DAdapter::Highlight(const std::vector<RenderId>&)
{
    record(kCallHighlightList);
}

void FakeView3DAdapter::Highlight(const RenderId&)
{
    record(kCallHighlight);
}

void FakeView3DAdapter::UnHighlight()
{
    record(kCallUnHighlightAll);
}

void FakeView3DAdapter::UnHighlight(const RenderId&)
{
    record(kCallUnHighlight);
}

void FakeView3DAdapter::Select(const RenderId&)
{
    record(kCallSelect);
}

void FakeView3DAdapter::UnSelect()
{
    record(kCallUnSelectAll);
}

void FakeView3DAdapter::UnSelect(const RenderId&)
{
    record(kCallUnSelect);
}

bool FakeView3DAdapter::GetBox(const EntityId&, VizBox&)
{
    record(kCallGetBoxByEntity);
    return false;
}

bool FakeView3DAdapter::GetBox(const RenderId&, VizBox&)
{
    record(kCallGetBoxByRenderId);
    return false;
}

const std::vector<std::string>& FakeView3DAdapter::Calls() const
{
    return calls_;
}

// Compares whole names, so counting "UnHighlight" does not include "UnHighlightAll".
int FakeView3DAdapter::Count(const std::string& name) const
{
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}

// Clears only the log; open nodes and the construction depth stay.
void FakeView3DAdapter::ResetCalls()
{
    calls_.clear();
}

int FakeView3DAdapter::ConstructionDepth() const
{
    return constructionDepth_;
}

} // namespace Testing
} // namespace KavloCore
