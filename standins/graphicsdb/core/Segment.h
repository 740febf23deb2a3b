#pragma once

#include "core/AttributeSet.h"
#include "core/ChildNames.h"
#include "core/Extension.h"
#include "core/ItemList.h"
#include "core/LocalKeys.h"
#include "core/NameKey.h"
#include "core/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace graphicsdb {

class Include;
class StyleRef;

// A node of the segment tree: a name, the items it owns in order (subsegments included), its local
// attributes, its style references and the references that point at it.
class Segment : public Object {
public:
    Segment(HC_KEY native, std::string name) : Object(Kind::Segment, native), name_(std::move(name)) {}

    const std::string &name() const { return name_; }
    bool isRoot() const { return owner() == nullptr; }
    // Bytes of the absolute pathname ("/a/b" is 4); 0 for the root.
    int pathLength() const { return pathLength_; }
    void setPathLength(int length) { pathLength_ = length; }

    ItemList &items() { return items_; }
    const ItemList &items() const { return items_; }
    // Number of items of one kind.
    long long count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
    long long geometryCount() const;

    // Child lookup by name (case-folded); null when absent.
    Segment *child(std::string_view name) const;
    // As child, given the name's FoldedHash (NameKey.h).
    Segment *child(std::string_view name, std::size_t nameHash) const;
    // Item lookup by local key; null when absent.
    Object *localItem(HC_KEY key) const;

    // Appends / removes an item; keeps the name and local-key maps and the counts up to date.
    void attach(Object &item);
    // As attach, for a subsegment whose name's FoldedHash is known.
    void attachChild(Segment &child, std::size_t nameHash);
    // As attachChild, for a new subsegment whose name no child has (its maker has just looked it up).
    void attachNewChild(Segment &child, std::size_t nameHash);
    void detach(Object &item);
    bool bindLocalKey(HC_KEY key, Object &item);   // false on a clash with another item
    void unbindLocalKey(HC_KEY key);
    std::size_t localKeyCount() const { return localKeys_.size(); }
    std::size_t childMapSize() const { return children_.size(); }

    // Local attributes; created on first write.
    const AttributeSet *attributes() const { return attributes_.get(); }
    AttributeSet &editAttributes();
    void clearAttributesIfEmpty();

    // Local modelling matrix; null when unset.
    const Matrix *matrix() const { return matrix_ ? &*matrix_ : nullptr; }
    void setMatrix(const Matrix &matrix) { matrix_ = matrix; }
    void clearMatrix() { matrix_.reset(); }

    // Style references of this segment, in item order.
    const std::vector<StyleRef *> &styles() const;
    // References that point at this segment.
    const std::unordered_set<Include *> &includers() const;
    // In no particular order: taking one away moves the last into its place.
    const std::vector<StyleRef *> &stylers() const;
    bool isStyledBy(const StyleRef &ref) const;
    void addIncluder(Include &ref);
    void removeIncluder(Include &ref);
    void addStyler(StyleRef &ref);
    void removeStyler(StyleRef &ref);

    // Stamp of the last change of this segment's own attributes or items (Database::changeCounter).
    std::uint64_t changeStamp() const { return changeStamp_; }
    void setChangeStamp(std::uint64_t stamp) { changeStamp_ = stamp; }

    // Slots for other modules: the view of the viewing model, and caches (boxes, merged settings).
    std::unique_ptr<Extension> &view() { return view_; }
    std::unique_ptr<Extension> &cache() { return cache_; }

    // Merged settings of styles and local attributes, with the change counter at which they were made;
    // null when none are cached.
    const AttributeSet *mergedCache() const { return merged_ ? &merged_->settings : nullptr; }
    std::uint64_t mergedStamp() const { return merged_ ? merged_->stamp : 0; }
    void setMergedCache(AttributeSet merged, std::uint64_t stamp);
    bool dropMergedCache();

    long long bytes() const;

private:
    // Rarely needed links, allocated on first use to keep plain node segments small.
    struct Links {
        std::vector<StyleRef *> styles;
        std::unordered_set<Include *> includers;
        std::vector<StyleRef *> stylers;   // each reference knows its place (StyleRef::stylerIndex)
        bool empty() const { return styles.empty() && includers.empty() && stylers.empty(); }
    };
    struct Merged {
        AttributeSet settings;
        std::uint64_t stamp;
    };
    Links &links();
    void dropLinksIfEmpty();

    // Ordered for the queries that walk owner chains (boxes, transforms, key resolution): the matrix
    // fills the line after the object's own, and its engaged flag shares the next with the box cache and
    // the local keys; names and items, for building and walking, come after.
    // In place: nearly every node segment of a model has one, and a separate block would cost an
    // allocation each.
    std::optional<Matrix> matrix_;
    std::unique_ptr<Extension> cache_;
    LocalKeys localKeys_;
    std::unique_ptr<Extension> view_;
    std::unique_ptr<AttributeSet> attributes_;
    std::unique_ptr<Links> links_;
    std::string name_;
    ItemList items_;
    std::unique_ptr<Merged> merged_;
    ChildNames children_;
    std::uint64_t changeStamp_ = 0;
    int pathLength_ = 0;
    std::uint32_t counts_[kKindCount] = {};
};

} // namespace graphicsdb
