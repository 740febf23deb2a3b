/*
 * Finds nodes in a scene tree by paths of ids, edits the node opened last, and turns picked paths
 * into entities. GetNode resolves a path from rootNode, and AddReference, Clear and the conversion
 * build on it. The copying, transfer and colour calls work on the end of openNodes and do nothing
 * when it is empty. Convert uses entityConverter_ if one is set, else a rule that reads the entity
 * from the path's values and falls back on the kind of the item found in the tree.
 */
#include "kavlocore/AView3DAdapter.h"

#include "kavlocore/AFilterManager.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AGeometryItemVertex.h"
#include "kavlocore/Attribute.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/Node.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/SelectionHolder.h"
#include "kavlocore/Utils.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace KavloCore {

namespace {

const char* const kNodeLine = "Node";
const char* const kGeoNodeLine = "GeoNode";
const char* const kSharedSuffix = " shared";
const char* const kAttributeLine = "attribute";
const char* const kGeometryLine = "geometry";
const char* const kIndent = "  ";

// The entity type an item's kind stands for, or EntityTypeNone, by casts in a fixed order.
EntityType entityTypeByCasts(const AGeometryItem* item)
{
    if (dynamic_cast<const AGeometryItemVertex*>(item) != nullptr) {
        return EntityTypeVertex;
    }
    if (dynamic_cast<const AGeometryItemPolyline*>(item) != nullptr) {
        return EntityTypeEdge;
    }
    // A filled polyline derives from AGeometryItem directly, not from AGeometryItemPolyline, so
    // the edge test above does not catch it.
    if (dynamic_cast<const AGeometryItemTriangleSet*>(item) != nullptr
        || dynamic_cast<const AGeometryItemFilledPolyline*>(item) != nullptr) {
        return EntityTypeFace;
    }
    if (dynamic_cast<const AGeometryItemPointCloud*>(item) != nullptr) {
        return EntityTypePointCloud;
    }
    if (dynamic_cast<const AGeometryItemText*>(item) != nullptr) {
        return EntityTypeText;
    }
    return EntityTypeNone;
}

// The same, item not null. The casts' answer depends only on the item's dynamic type, and a pick converts
// many items of one kind in a row: the last answer is kept per thread, which spares the failing casts
// (the dearest part of a conversion).
EntityType entityTypeOfItem(const AGeometryItem* item)
{
    struct LastType {
        const std::type_info* type = nullptr;
        EntityType entity = EntityTypeNone;
    };
    thread_local LastType last;
    const std::type_info& type = typeid(*item);
    // Compares the type_info objects by value, since one type can have several of them across
    // shared libraries. Keeping the pointer is fine because type_info objects live until the
    // program ends.
    if (last.type == nullptr || *last.type != type) {
        last.entity = entityTypeByCasts(item);
        last.type = &type;
    }
    return last.entity;
}

// Searches the node's own list from the front and skips null entries; the first item with the id
// wins.
const AGeometryItem* findItem(GeoNode& node, unsigned long long id)
{
    const auto& items = node.Geometry();
    const auto found = std::find_if(items.begin(), items.end(), [&](const AGeometryItem* item) {
        return item != nullptr && item->ID() == id;
    });
    return found != items.end() ? *found : nullptr;
}

// Looks in the node and in its leaf children, whose geometry lies in the node's segment.
EntityType entityTypeOfItemIn(GeoNode* node, unsigned long long id)
{
    if (node == nullptr) {
        return EntityTypeNone;
    }
    if (const AGeometryItem* item = findItem(*node, id)) {
        return entityTypeOfItem(item);
    }
    const Node* group = dynamic_cast<const Node*>(node);
    if (group == nullptr) {
        return EntityTypeNone;
    }
    for (const auto& entry : group->ChildMap()) {
        GeoNode* child = entry.second;
        // The search goes one level down and passes over groups, so an item deeper in the tree
        // gives EntityTypeNone.
        if (child == nullptr || child->IsGroupNode()) {
            continue;
        }
        if (const AGeometryItem* item = findItem(*child, id)) {
            return entityTypeOfItem(item);
        }
    }
    return EntityTypeNone;
}

// The node as a group, or null: what dynamic_cast gives, without its search of the class tree when the
// node is a plain Node (as nearly all are), which node look-up meets at every level of every path.
const Node* asGroup(const GeoNode* node)
{
    // Only an exact match of the type makes the static_cast valid. A class derived from Node, a
    // leaf or a null takes the dynamic_cast below.
    if (node != nullptr && typeid(*node) == typeid(Node)) {
        return static_cast<const Node*>(node);
    }
    return dynamic_cast<const Node*>(node);
}

// Appends one line for the node, then its details one step further in, then its children depth
// first. A shared node is written out in full under each of its parents. At level 1 a leaf 12
// named pin with two parents gives two spaces and then: GeoNode 12 "pin" shared.
void appendStructure(GeoNode& node, int level, bool details, std::string& text)
{
    std::string indent;
    for (int i = 0; i < level; ++i) {
        indent += kIndent;
    }
    text += indent;
    text += node.IsGroupNode() ? kNodeLine : kGeoNodeLine;
    text += " " + std::to_string(node.Id()) + " \"" + Utils::ToUtf8(node.GetName()) + "\"";
    if (node.Parents().size() > 1) {
        text += kSharedSuffix;
    }
    text += "\n";
    if (details) {
        const std::string inner = indent + kIndent;
        for (const Attribute* attribute : *node.Attributes()) {
            if (attribute != nullptr) {
                text += inner + kAttributeLine + " " + std::to_string(static_cast<int>(attribute->GetType())) + "\n";
            }
        }
        for (const AGeometryItem* item : node.Geometry()) {
            if (item != nullptr) {
                text += inner + kGeometryLine + " " + std::to_string(item->ID()) + "\n";
            }
        }
    }
    if (const Node* group = dynamic_cast<const Node*>(&node)) {
        for (const auto& entry : group->Children()) {
            if (entry.second != nullptr) {
                appendStructure(*entry.second, level + 1, details, text);
            }
        }
    }
}

} // namespace

// The pointers that the destructor deletes start as null, so it also works for those that were
// never set.
AView3DAdapter::AView3DAdapter()
    : rootNode(nullptr),
      filterManager(nullptr),
      highlightStrategy(nullptr),
      hideStrategy(nullptr),
      view_(nullptr),
      selectionHolder_(new SelectionHolder())
{
}

// The adapter owns the filter manager, both strategies and the root, and they go in this order,
// the tree last. The view is not deleted here.
AView3DAdapter::~AView3DAdapter()
{
    delete filterManager;
    filterManager = nullptr;
    delete highlightStrategy;
    highlightStrategy = nullptr;
    delete hideStrategy;
    hideStrategy = nullptr;
    delete rootNode;
    rootNode = nullptr;
}

void AView3DAdapter::SetView3D(IView3D* view)
{
    view_ = view;
}

IView3D* AView3DAdapter::GetView3D()
{
    return view_;
}

// Puts a node that is already in the tree under the open group as well, so it gains a parent
// instead of being copied, and then opens it. False, with openNodes unchanged, if the path leads
// nowhere, no group is open or AddChild refuses.
bool AView3DAdapter::AddReference(const RenderId& path)
{
    GeoNode* target = GetNode(path);
    Node* parent = dynamic_cast<Node*>(GetCurrentOpenNode());
    if (target == nullptr || parent == nullptr || !parent->AddChild(target)) {
        return false;
    }
    openNodes.push_back(target);
    return true;
}

bool AView3DAdapter::DeleteNode(const unsigned long long& id)
{
    GeoNode* open = GetCurrentOpenNode();
    // With no open node the child is looked for under the root. An open leaf does not fall back to
    // the root: the cast gives null and the call returns false.
    Node* parent = open != nullptr ? dynamic_cast<Node*>(open) : rootNode;
    return parent != nullptr && parent->DeleteChildById(id);
}

Node* AView3DAdapter::GetRootNode()
{
    return rootNode;
}

GeoNode* AView3DAdapter::GetNode(const RenderId& path)
{
    // The first value must be the root's own id; each later one picks a child. With root 1, the
    // path 1, 5, 9 leads to child 9 of child 5.
    if (path.IsEmpty() || rootNode == nullptr || path[0] != rootNode->Id()) {
        return nullptr;
    }
    // The values read in place: every index is in range, and conversions look nodes up for every entry of
    // a pick.
    const std::vector<unsigned long long>& values = path.Values();
    GeoNode* current = rootNode;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const Node* group = asGroup(current);
        // A leaf before the end of the path has no children to search, so the path leads nowhere.
        current = group != nullptr ? group->GetChild(values[i]) : nullptr;
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

GeoNode* AView3DAdapter::GetCurrentOpenNode()
{
    return openNodes.empty() ? nullptr : openNodes.back();
}

void AView3DAdapter::CopyNodeAttributesFrom(GeoNode& source)
{
    GeoNode* open = GetCurrentOpenNode();
    // Copying a node onto itself would only replace its attributes with equal ones.
    if (open == nullptr || open == &source) {
        return;
    }
    // The node's own SetAttribute, not the adapter's: the back-end applies the attributes itself.
    for (const Attribute* attribute : *source.Attributes()) {
        if (attribute != nullptr) {
            // Cloned because each node deletes its own attributes. An attribute of the same type
            // on the open node is replaced; other types stay.
            open->SetAttribute(attribute->Clone());
        }
    }
}

void AView3DAdapter::TransferNodeGeometryFrom(GeoNode& source)
{
    GeoNode* open = GetCurrentOpenNode();
    // The test for the same node is needed: a vector must not insert its own range into itself,
    // and the clear below would drop every item.
    if (open == nullptr || open == &source) {
        return;
    }
    auto& items = source.Geometry();
    auto& target = open->Geometry();
    target.insert(target.end(), items.begin(), items.end());
    // The pointers now belong to the open node. Left in the source as well, they would be deleted
    // twice.
    items.clear();
}

void AView3DAdapter::SetColor(const RGBAColor& color)
{
    // Checked first so that no attribute is allocated when there is no node to take it.
    if (GetCurrentOpenNode() != nullptr) {
        SetAttribute(new AttributeColor(color, false));
    }
}

void AView3DAdapter::SetFilterId(const int& id)
{
    if (GeoNode* open = GetCurrentOpenNode()) {
        // Goes to the node's own SetAttribute, which takes ownership and replaces an earlier
        // filter.
        open->SetAttribute(new AttributeFilter(id));
    }
}

void AView3DAdapter::GetSceneStructure(std::string& text, bool flag)
{
    GetSceneGraphStructure(text, flag);
}

void AView3DAdapter::GetSceneGraphStructure(std::string& text, bool flag)
{
    // Cleared even without a root, so the caller never keeps the text of an earlier call.
    text.clear();
    if (rootNode != nullptr) {
        appendStructure(*rootNode, 0, flag, text);
    }
}

// Empties the node but keeps it and its attributes: first its children, through DeleteNode by
// path, then its geometry.
void AView3DAdapter::Clear(const RenderId& path)
{
    GeoNode* node = GetNode(path);
    if (node == nullptr) {
        return;
    }
    if (const Node* group = dynamic_cast<const Node*>(node)) {
        for (const auto& entry : group->Children()) {
            RenderId childPath = path;
            childPath.AddValue(entry.first);
            DeleteNode(childPath);
        }
    }
    // Look the node up again: an overridden DeleteNode may have changed the tree.
    node = GetNode(path);
    if (node == nullptr) {
        return;
    }
    std::vector<AGeometryItem*> items;
    // The list is taken out first, so the node holds no pointer to a deleted item while the item
    // destructors run.
    items.swap(node->Geometry());
    for (AGeometryItem* item : items) {
        delete item;
    }
}

bool AView3DAdapter::IsHighlighted(const RenderId& id)
{
    return GetSelectionHolder()->Contains(id);
}

void AView3DAdapter::Convert(const RenderId& path, EntityId& entity)
{
    // A set converter replaces the rule completely and receives the entity as the caller passed
    // it, not cleared.
    if (entityConverter_) {
        entityConverter_(path, entity);
        return;
    }
    convertByRule(path, entity);
}

// Reads the path from its end: the last value is the id, the one before it is skipped, and the
// next is the type if it matches a listed one, with the parent id before that. With T a listed
// type, 1, 7, T, 3, 42 gives id 42, type T and parent 7. In 1, 7, 3, 42, with 7 not a listed type,
// 7 is the parent and the type comes from the item.
void AView3DAdapter::convertByRule(const RenderId& path, EntityId& entity)
{
    entity.Clear();
    if (path.IsEmpty()) {
        return;
    }
    // The values read in place: every index used is in range.
    const std::vector<unsigned long long>& values = path.Values();
    // Signed, because last - 2 drops below zero for paths of one or two values; the tests on p
    // then leave type and parent empty.
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(values.size()) - 1;
    entity.id = values[static_cast<std::size_t>(last)];
    std::ptrdiff_t p = last - 2;
    if (p >= 0) {
        const EntityType type = EntityId::GetTypeFromInt(values[static_cast<std::size_t>(p)]);
        if (type != EntityTypeNone) {
            entity.type = type;
            --p;
        }
    }
    if (p >= 0) {
        entity.parentId = values[static_cast<std::size_t>(p)];
    }
    if (entity.type == EntityTypeNone) {
        // With the last value cut off, the path names the node to search: 1, 7, 3, 42 looks for
        // item 42 in the node at 1, 7, 3. If that node or the item is not found, the type stays
        // EntityTypeNone.
        RenderId owner = path;
        owner.SetLength(static_cast<int>(last));
        entity.type = entityTypeOfItemIn(GetNode(owner), entity.id);
    }
}

// The holder is made in the constructor and stays owned by the adapter.
SelectionHolder* AView3DAdapter::GetSelectionHolder()
{
    return selectionHolder_.get();
}

// May be null; the adapter keeps ownership and deletes it in its destructor, as with the two
// strategies below.
AFilterManager* AView3DAdapter::GetFilterManager() const
{
    return filterManager;
}

IViewDoUndoStrategy* AView3DAdapter::GetHighlightStrategy() const
{
    return highlightStrategy;
}

IViewDoUndoStrategy* AView3DAdapter::GetHideStrategy() const
{
    return hideStrategy;
}

} // namespace KavloCore
