/*
 * Maintains a segment's item list together with what is derived from it: the child names, the
 * counts per kind and the list of style references. Attaching and detaching have to go through
 * here, or these drift apart. The reverse links, from includes and styles that point at this
 * segment, are registered separately by addIncluder and addStyler. Attributes, links and merged
 * settings are separate blocks made on first use, so the getters have to cope with their absence.
 */
#include "core/Segment.h"

#include "core/Include.h"
#include "core/NameKey.h"
#include "core/StyleRef.h"

#include <algorithm>

namespace graphicsdb {

namespace {
// Shared empty containers, so that the link getters can return a reference without allocating
// Links for a segment that has none.
const std::unordered_set<Include *> kNoIncluders;
const std::vector<StyleRef *> kNoStylers;
const std::vector<StyleRef *> kNoStyles;
// Rough per-node cost of a hash-map entry, for the statistics.
constexpr long long kMapNodeBytes = 48;
} // namespace

long long Segment::geometryCount() const
{
    return count(Kind::Shell) + count(Kind::Polyline) + count(Kind::Polygon) + count(Kind::Marker) +
           count(Kind::Text);
}

Segment *Segment::child(std::string_view name) const
{
    return children_.find(name);
}

Segment *Segment::child(std::string_view name, std::size_t nameHash) const { return children_.find(name, nameHash); }

Object *Segment::localItem(HC_KEY key) const { return localKeys_.find(key); }

void Segment::attach(Object &item)
{
    if (item.isSegment()) {
        auto &child = static_cast<Segment &>(item);
        return attachChild(child, FoldedHash()(child.name()));
    }
    items_.pushBack(item, *this);
    ++counts_[static_cast<int>(item.kind())];
    // Recorded at the end here as in the item list, which keeps styles() in item order.
    if (item.kind() == Kind::Style)
        links().styles.push_back(static_cast<StyleRef *>(&item));
}

void Segment::attachChild(Segment &child, std::size_t nameHash)
{
    // The name first: should its table fail to grow, the child is nowhere yet.
    children_.insert(child, nameHash);
    items_.pushBack(child, *this);
    ++counts_[static_cast<int>(Kind::Segment)];
}

void Segment::attachNewChild(Segment &child, std::size_t nameHash)
{
    children_.insertAbsent(child, nameHash);   // first, as in attachChild
    items_.pushBack(child, *this);
    ++counts_[static_cast<int>(Kind::Segment)];
}

// The item must be attached to this segment: its count is unsigned and would wrap below zero. A
// subsegment is found by its current name, so the name must still be the one it was attached
// under.
void Segment::detach(Object &item)
{
    if (item.isSegment()) {
        children_.erase(static_cast<Segment &>(item).name_);
    } else if (item.kind() == Kind::Style && links_) {
        auto &styles = links_->styles;
        // Closes the gap without reordering, since the order of the styles has to stay that of the
        // items.
        styles.erase(std::remove(styles.begin(), styles.end(), static_cast<StyleRef *>(&item)), styles.end());
        dropLinksIfEmpty();
    }
    --counts_[static_cast<int>(item.kind())];
    items_.remove(item);
}

bool Segment::bindLocalKey(HC_KEY key, Object &item) { return localKeys_.bind(key, item); }

void Segment::unbindLocalKey(HC_KEY key) { localKeys_.unbind(key); }

AttributeSet &Segment::editAttributes()
{
    if (!attributes_)
        attributes_ = std::make_unique<AttributeSet>();
    return *attributes_;
}

// May free the set, after which attributes() is null and a reference taken from editAttributes is
// dead.
void Segment::clearAttributesIfEmpty()
{
    if (attributes_ && attributes_->empty())
        attributes_.reset();
}

Segment::Links &Segment::links()
{
    if (!links_)
        links_ = std::make_unique<Links>();
    return *links_;
}

void Segment::dropLinksIfEmpty()
{
    // All three containers must be empty: a segment that has lost its last style may still be
    // included somewhere.
    if (links_ && links_->empty())
        links_.reset();
}

const std::vector<StyleRef *> &Segment::styles() const { return links_ ? links_->styles : kNoStyles; }

const std::unordered_set<Include *> &Segment::includers() const
{
    return links_ ? links_->includers : kNoIncluders;
}

const std::vector<StyleRef *> &Segment::stylers() const { return links_ ? links_->stylers : kNoStylers; }

bool Segment::isStyledBy(const StyleRef &ref) const
{
    const std::vector<StyleRef *> &all = stylers();
    // The index alone proves nothing, because a removed reference keeps its old one. Only finding
    // this very reference in that slot does.
    return ref.stylerIndex() < all.size() && all[ref.stylerIndex()] == &ref;
}

void Segment::addIncluder(Include &ref) { links().includers.insert(&ref); }
void Segment::addStyler(StyleRef &ref)
{
    std::vector<StyleRef *> &all = links().stylers;
    // The index is taken before the push, when the size is the slot that the reference is about to
    // fill.
    ref.setStylerIndex(all.size());
    all.push_back(&ref);
}

// Can free the links, so a reference obtained from includers() must not be used across this call.
void Segment::removeIncluder(Include &ref)
{
    if (links_) {
        links_->includers.erase(&ref);
        dropLinksIfEmpty();
    }
}

void Segment::removeStyler(StyleRef &ref)
{
    if (!isStyledBy(ref))
        return;
    std::vector<StyleRef *> &all = links_->stylers;
    const std::size_t at = ref.stylerIndex();
    // Constant-time removal: taking A from {A, B, C} moves C to slot 0, gives it index 0 and drops
    // the last slot, leaving {C, B}. When the reference is itself the last, it is written onto
    // itself and then dropped.
    all[at] = all.back();
    all[at]->setStylerIndex(at);
    all.pop_back();
    // The links stay: a segment used as a style is used again (hidden and filter styles are styled on
    // and off all the time), and there are few of them.
}

void Segment::setMergedCache(AttributeSet merged, std::uint64_t stamp)
{
    // An existing block is overwritten in place, so refreshing the cache does not allocate another
    // one.
    if (!merged_)
        merged_ = std::make_unique<Merged>(Merged{std::move(merged), stamp});
    else
        *merged_ = Merged{std::move(merged), stamp};
}

bool Segment::dropMergedCache()
{
    bool had = merged_ != nullptr;
    merged_.reset();
    return had;
}

// An estimate: the merged settings and the view and cache slots count only as the pointers within
// sizeof(Segment).
long long Segment::bytes() const
{
    long long total = static_cast<long long>(sizeof(Segment));
    if (name_.capacity() > 15)
        total += static_cast<long long>(name_.capacity()) + 1;
    total += children_.bytes();
    total += localKeys_.bytes();
    if (attributes_)
        total += static_cast<long long>(sizeof(AttributeSet));
    if (links_)
        total += static_cast<long long>(sizeof(Links) +
                                        (links_->styles.capacity() + links_->stylers.capacity()) * sizeof(void *) +
                                        links_->includers.size() * kMapNodeBytes);
    return total;
}

} // namespace graphicsdb
