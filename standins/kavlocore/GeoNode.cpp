/*
 * A node of the scene tree that owns its geometry items and attributes and knows its parents, of
 * which a shared node has several. Links to parents are undone through the parent's unlinkChild,
 * which keeps both sides in step. The node stores at most one attribute of a type through
 * SetAttribute. As a leaf it refuses to create children.
 */
#include "kavlocore/GeoNode.h"

#include "kavlocore/AGeometryItem.h"
#include "kavlocore/Attribute.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"

#include <algorithm>

namespace KavloCore {

GeoNode::GeoNode(const unsigned long long& id)
    : id_(id), optimizeCount_(0)
{
}

GeoNode::~GeoNode()
{
    // A Node has already left its parents in its own destructor; a leaf leaves them here.
    while (!parents_.empty()) {
        // The loop relies on unlinkChild taking that parent out of parents_.
        parents_.back()->unlinkChild(this);
    }
    deleteContents();
}

void GeoNode::deleteContents()
{
    // Items first, in list order: their destructors remove the graphics geometry.
    std::vector<AGeometryItem*> items;
    // Swapped out first, so that an item's destructor that looks at the node finds an empty list,
    // not pointers to deleted items.
    items.swap(geometry_);
    for (AGeometryItem* item : items) {
        delete item;
    }
    std::vector<Attribute*> attributes;
    attributes.swap(attributes_);
    for (Attribute* attribute : attributes) {
        delete attribute;
    }
}

unsigned long long GeoNode::Id() const
{
    return id_;
}

void GeoNode::SetName(const WideString& name)
{
    name_ = name;
}

const WideString& GeoNode::GetName() const
{
    return name_;
}

const std::vector<Node*>& GeoNode::Parents() const
{
    return parents_;
}

bool GeoNode::HasParent() const
{
    return !parents_.empty();
}

bool GeoNode::RemoveFromParents(Node* parent)
{
    // Only a current parent is accepted; null or another node gives false and changes nothing.
    if (parent == nullptr || std::find(parents_.begin(), parents_.end(), parent) == parents_.end()) {
        return false;
    }
    parent->unlinkChild(this);
    return true;
}

// The caller owns the returned path. A shared node has several paths, and this one follows the
// first parent at each level.
RenderId* GeoNode::GetRenderId() const
{
    std::vector<unsigned long long> ids;
    // AddChild refuses cycles, so the chain of first parents ends at a node without a parent.
    for (const GeoNode* node = this; node != nullptr;
         node = node->parents_.empty() ? nullptr : node->parents_.front()) {
        ids.push_back(node->id_);
    }
    // Gathered from the node upwards, 9, 5, 1 becomes 1, 5, 9, the root-first order that
    // AView3DAdapter's GetNode reads.
    std::reverse(ids.begin(), ids.end());
    return new RenderId(ids, RenderId::OriginDefault);
}

std::vector<AGeometryItem*>& GeoNode::Geometry()
{
    return geometry_;
}

std::vector<Attribute*>* GeoNode::Attributes()
{
    return &attributes_;
}

// The node takes ownership and deletes a stored attribute of the same type, so pointers to the old
// one become invalid. Setting the stored object again changes nothing. Null gives false.
bool GeoNode::SetAttribute(Attribute* attribute)
{
    if (attribute == nullptr) {
        return false;
    }
    const auto sameType = std::find_if(attributes_.begin(), attributes_.end(), [&](const Attribute* stored) {
        return stored != nullptr && stored->GetType() == attribute->GetType();
    });
    if (sameType == attributes_.end()) {
        attributes_.push_back(attribute);
    } else if (*sameType != attribute) {
        delete *sameType;
        *sameType = attribute;
    }
    return true;
}

bool GeoNode::DeleteAttribute(AttributeType type)
{
    const auto found = std::find_if(attributes_.begin(), attributes_.end(), [&](const Attribute* stored) {
        return stored != nullptr && stored->GetType() == type;
    });
    if (found == attributes_.end()) {
        return false;
    }
    Attribute* attribute = *found;
    // Taken out of the list before the delete, so the node never holds a dead pointer.
    attributes_.erase(found);
    delete attribute;
    return true;
}

// The attribute stays owned by the node; null if there is none of the type.
Attribute* GeoNode::GetAttribute(AttributeType type) const
{
    const auto found = std::find_if(attributes_.begin(), attributes_.end(), [&](const Attribute* stored) {
        return stored != nullptr && stored->GetType() == type;
    });
    return found != attributes_.end() ? *found : nullptr;
}

bool GeoNode::IsGroupNode() const
{
    return false;
}

bool GeoNode::AttachGeometry(AGeometryItem* item)
{
    // A duplicate is refused because deleteContents would delete the item twice. Once attached,
    // the item belongs to the node.
    if (item == nullptr || std::find(geometry_.begin(), geometry_.end(), item) != geometry_.end()) {
        return false;
    }
    geometry_.push_back(item);
    return true;
}

void GeoNode::OnOptimize()
{
    ++optimizeCount_;
}

// A leaf has no children, so both creation calls return null and callers must check the result.
GeoNode* GeoNode::CreateChildNode(const unsigned long long&)
{
    return nullptr;
}

GeoNode* GeoNode::CreateChildGeoNode(const unsigned long long&)
{
    return nullptr;
}

} // namespace KavloCore
