// Segments and structure: opening, creating, closing, deleting, renumbering, including, moving,
// styling, optimizing, user data.
#include "core/Database.h"

#include "core/ChangeListener.h"
#include "core/Include.h"
#include "core/NameKey.h"
#include "core/Shell.h"
#include "core/StyleRef.h"
#include "options/KeywordOptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace graphicsdb {

namespace {

constexpr const char *kNullArgument = "null argument";
constexpr const char *kInvalidKey = "invalid key ";
constexpr const char *kWrongFrame = "a geometry or vertex is open; close it first";
constexpr const char *kNothingOpen = "close with nothing open";
constexpr const char *kCloseWrongFrame = "the innermost open frame is not a segment";
constexpr const char *kTooDeep = "too many open frames";
constexpr const char *kNoSuchSegment = "no such segment \"";
constexpr const char *kAboveRoot = "\"..\" above the root in \"";
constexpr const char *kPathTooLong = "a pathname would exceed 1023 bytes: \"";
constexpr const char *kNotASegment = "not a segment: key ";
constexpr const char *kGeometryKey = "a geometry key cannot be opened as a segment: key ";
constexpr const char *kRootUndeletable = "the root cannot be deleted or moved";
constexpr const char *kObjectOpen = "object is open or holds an open frame: key ";
constexpr const char *kBadKeyValue = "renumbered keys must lie between 1 and 2^63-1: ";
constexpr const char *kKeyInUse = "key already in use in this scope: ";
constexpr const char *kRootNoOwner = "the root has no owner for a local key";
constexpr const char *kCycle = "this would make a cycle of segments";
constexpr const char *kNameInUse = "the new owner already has a segment named \"";
constexpr const char *kKeyDropped = "the moved object's local key clashes in its new owner and was dropped: ";
constexpr const char *kNotIncludable = "only segments (or includes, standing for their target) can be included: key ";
constexpr const char *kNotStylable = "only segments can be used as styles: key ";
constexpr const char *kBadOwner = "the new owner is not a segment: key ";
constexpr const char *kBadUserDataSize = "user data size must be between 0 and 16 MiB: ";
constexpr const char *kNoUserData = "no user data at index ";
constexpr const char *kAliasNeedsAbsolute = "an alias needs a name and an absolute pathname: \"";
constexpr const char *kUserDataTruncated = "user data longer than the buffer; copied the first bytes of index ";

std::string keyText(HC_KEY key) { return std::to_string(key); }

// True for the object itself as well as for anything below the ancestor. Only owner links count,
// not includes.
bool within(const Object &object, const Object &ancestor)
{
    for (const Object *o = &object; o; o = o->owner())
        if (o == &ancestor)
            return true;
    return false;
}

// Frees memory and nothing else. Keys, references and listeners must have been dealt with before,
// as destroySubtree does.
void deleteTree(Segment *segment)
{
    for (Object *item = segment->items().first(); item;) {
        // Read before the item is deleted, because the link lives in the item.
        Object *next = item->next();
        if (item->isSegment())
            deleteTree(static_cast<Segment *>(item));
        else
            delete item;
        item = next;
    }
    delete segment;
}

// Segments of a subtree, the top one first.
std::vector<Segment *> subtreeSegments(Segment &top)
{
    // The result is also the work queue: the loop runs by index while push_back makes it longer,
    // which an iterator would not survive.
    std::vector<Segment *> out{&top};
    for (std::size_t i = 0; i < out.size(); ++i)
        for (Object *item = out[i]->items().first(); item; item = item->next())
            if (item->isSegment())
                out.push_back(static_cast<Segment *>(item));
    return out;
}

// A pathname that is one plain name (letters, digits, '_' and '-', as node segments are named), with
// its FoldedHash taken in the same pass; length 0 for anything that needs the resolver: separators,
// aliases, '.', spaces, quotes.
struct PlainName {
    // Also tells whether the name is plain: 0 means the hash has no meaning.
    std::size_t length;
    std::size_t hash;
};

// Each plain character as FoldedHash folds it; 0 for every other character.
constexpr std::array<char, 256> plainCharacters()
{
    std::array<char, 256> folded{};
    for (char c = 'a'; c <= 'z'; ++c)
        folded[static_cast<unsigned char>(c)] = c;
    // Capitals map to small letters, 'B' to 'b', so that names differing only in case get the same
    // hash.
    for (char c = 'A'; c <= 'Z'; ++c)
        folded[static_cast<unsigned char>(c)] = static_cast<char>(c - 'A' + 'a');
    // Digits map to their own character code, so '0' is stored as a nonzero value and does not
    // look like a character that is not plain.
    for (char c = '0'; c <= '9'; ++c)
        folded[static_cast<unsigned char>(c)] = c;
    folded['_'] = '_';
    folded['-'] = '-';
    return folded;
}
constexpr std::array<char, 256> kPlainFolded = plainCharacters();

// For "Node_1" this gives length 6 and the hash of "node_1". An empty string never enters the
// loop, comes out with length 0 and so goes to the resolver.
PlainName plainName(const char *pathname)
{
    std::size_t hash = FoldedHash::kBasis;
    std::size_t n = 0;
    for (; pathname[n] != '\0'; ++n) {
        // char may be signed; without the cast a byte above 127 could become a negative index.
        const char folded = kPlainFolded[static_cast<unsigned char>(pathname[n])];
        // A name of exactly kMaxNameLength characters passes. One more character gives length 0,
        // which leaves the name to the resolver.
        if (folded == 0 || n >= PathResolver::kMaxNameLength)
            return {0, 0};
        hash = FoldedHash::step(hash, folded);
    }
    return {n, hash};
}

} // namespace

// The root is the one segment without an owner and has an empty name. It gets its native key here
// because it does not go through newSegment.
Database::Database(ErrorChannel &errors) : errors_(errors), paths_(aliases_, errors_)
{
    root_ = new Segment(keys_.nextNative(), "");
    keys_.addNative(*root_);
}

// Frees the tree directly: listeners hear nothing and no keys are unbound one by one.
Database::~Database() { deleteTree(root_); }

// Native keys are -2 and below, renumbered ones 1 and above; 0 and -1 name nothing. If 7 is bound
// both locally in the context and globally, the local object wins.
Object *Database::resolve(HC_KEY key, const Segment &context) const
{
    if (key <= -2)
        return keys_.native(key);
    if (key >= 1) {
        if (Object *local = context.localItem(key))
            return local;
        return keys_.global(key);
    }
    return nullptr;
}

// Looks from the open segment, so a local key resolves only while the segment that holds it is the
// open one.
Object *Database::resolveReported(HC_KEY key)
{
    Object *object = resolve(key, current());
    if (!object)
        errors_.error(GRAPHICSDB_E_INVALID_KEY, kInvalidKey, key);
    return object;
}

// An empty frame stack passes as well: structure calls are refused only while the innermost frame
// is something other than a segment.
bool Database::requireSegmentFrame()
{
    const Frame *top = frames_.top();
    if (top && top->kind != FrameKind::Segment) {
        errors_.error(GRAPHICSDB_E_WRONG_FRAME, kWrongFrame);
        return false;
    }
    return true;
}

// Also true if a frame is open anywhere below the object, which is what makes deleting or moving a
// whole subtree refusable.
bool Database::anyFrameWithin(const Object &object) const
{
    for (const Frame &frame : frames_)
        if (within(*frame.object, object))
            return true;
    return false;
}

void Database::geometryChanged(Object &item)
{
    for (ChangeListener *listener : listeners_)
        listener->geometryChanged(item);
    if (item.owner())
        touch(*item.owner());
}

// Only the address is kept, so a listener must be removed before it is destroyed. Neither adding
// nor removing may happen inside a callback, because the notification loops run directly over
// listeners_.
void Database::addListener(ChangeListener &listener) { listeners_.push_back(&listener); }

void Database::removeListener(ChangeListener &listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

std::string Database::pathname(const Segment &segment) const
{
    if (segment.isRoot())
        return "/";
    std::vector<const Segment *> chain;
    for (const Segment *s = &segment; s && !s->isRoot(); s = s->owner())
        chain.push_back(s);
    std::string out;
    // newSegment and updatePathLengths keep this length in step with the names, so the string
    // normally needs a single allocation.
    out.reserve(static_cast<std::size_t>(segment.pathLength()));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out += "/" + (*it)->name();
    return out;
}

// Tries the cheap cases first: ".", a plain name, the last rooted path, and then the full
// resolver. create lets missing segments be made; report decides whether a failure goes to the
// error channel. Failure gives null either way.
Segment *Database::resolvePath(const char *pathname, bool create, bool report)
{
    if (!pathname) {
        if (report)
            errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return nullptr;
    }
    // "." is what queries on the open segment pass, many times per pick or box: no parsing for it.
    if (pathname[0] == '.' && pathname[1] == '\0')
        return &current();
    // One plain name below the open segment, what a scene builder opens for every node: no parsing.
    if (const PlainName plain = plainName(pathname); plain.length != 0) {
        const std::size_t length = plain.length;
        Segment &at = current();
        const std::string_view name(pathname, length);
        // The hash from plainName is passed on, so the name is not hashed a second time, neither
        // for this lookup nor for creating the child.
        if (Segment *child = at.child(name, plain.hash))
            return child;
        if (!create) {
            if (report)
                errors_.error(GRAPHICSDB_E_NO_SUCH_SEGMENT, kNoSuchSegment + std::string(pathname) + "\"");
            return nullptr;
        }
        // The new path is the owner's path, a slash and the name. With the limit of 1023 given in
        // the message, an owner path of 1020 bytes leaves room for a two-byte name (1020 + 1 + 2),
        // not for three.
        if (at.pathLength() + 1 + static_cast<int>(length) > PathResolver::kMaxPathLength) {
            if (report)
                errors_.error(GRAPHICSDB_E_PATH_TOO_LONG, kPathTooLong + std::string(pathname) + "\"");
            return nullptr;
        }
        return newSegment(at, std::string(name), plain.hash);
    }
    // Other paths depend on which segment is open, so the same text could mean another segment
    // next time.
    const bool remember = pathname[0] == '/' || pathname[0] == '?';
    // Equal text is not enough. After a change to the tree the saved pointer could name a deleted
    // segment, and after a change to the aliases the text could lead elsewhere.
    if (remember && lastPath_.segment != nullptr && lastPath_.changes == changeCounter_ &&
        lastPath_.aliases == aliases_.generation() && lastPath_.text == pathname)
        return lastPath_.segment;
    Segment *found = resolveSplit(pathname, create, report);
    // Stored after resolving because creating segments can itself change the tree; a counter read
    // earlier would be out of date at once. Failures are not remembered.
    if (remember && found != nullptr) {
        lastPath_.text = pathname;
        lastPath_.segment = found;
        lastPath_.changes = changeCounter_;
        lastPath_.aliases = aliases_.generation();
    }
    return found;
}

// Resolves in two passes over the components. With /a open, "new/../b" goes through the steps a;
// a, new; a; a, b.
Segment *Database::resolveSplit(const char *pathname, bool create, bool report)
{
    // Swallows the resolver's errors when the caller wants none reported.
    ErrorChannel quiet;
    const PathResolver resolver(aliases_, report ? errors_ : quiet);
    const auto spec = resolver.split(pathname);
    if (!spec)
        return nullptr;
    Segment *base = spec->absolute ? root_ : &current();

    // First pass: check everything, so that a failure creates nothing.
    struct Step {
        Segment *segment;   // null once the path runs into segments still to be created
        // Length of the path up to this step, kept for segments that do not exist yet too, so that
        // the limit can be checked before anything is made.
        int length;
    };
    std::vector<Step> steps{{base, base->pathLength()}};
    bool missing = false;
    for (const std::string &component : spec->components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (steps.size() > 1) {
                steps.pop_back();
                continue;
            }
            // Only the starting step is left, and it always holds a real segment, so at is not
            // null here. Going up replaces it by its owner.
            Segment *at = steps.back().segment;
            if (at->isRoot()) {
                if (report)
                    errors_.error(GRAPHICSDB_E_BAD_PATH, kAboveRoot + std::string(pathname) + "\"");
                return nullptr;
            }
            steps.back() = Step{at->owner(), at->owner()->pathLength()};
            continue;
        }
        // Nothing can exist below a segment that is still missing, so the steps after a null one
        // are null too, until ".." goes back past it.
        Segment *child = steps.back().segment ? steps.back().segment->child(component) : nullptr;
        if (child) {
            steps.push_back(Step{child, child->pathLength()});
            continue;
        }
        if (!create) {
            if (report)
                errors_.error(GRAPHICSDB_E_NO_SUCH_SEGMENT, kNoSuchSegment + std::string(pathname) + "\"");
            return nullptr;
        }
        const int length = steps.back().length + 1 + static_cast<int>(component.size());
        if (length > PathResolver::kMaxPathLength) {
            if (report)
                errors_.error(GRAPHICSDB_E_PATH_TOO_LONG, kPathTooLong + std::string(pathname) + "\"");
            return nullptr;
        }
        steps.push_back(Step{nullptr, length});
        // Not reset when ".." leaves the missing segment again: "new/.." with create still takes
        // the second pass, which makes new and ends where it began.
        missing = true;
    }
    if (!missing)
        return steps.back().segment;

    // Second pass: create the missing segments one component at a time.
    Segment *at = base;
    for (const std::string &component : spec->components) {
        if (component == ".")
            continue;
        if (component == "..") {
            // Cannot become null: the first pass has already refused any path that climbs above
            // the root.
            at = at->owner();
            continue;
        }
        // Looked up again because an earlier component may have just created it, as in
        // "new/../new", where the first pass saw new missing both times.
        Segment *child = at->child(component);
        at = child ? child : newSegment(*at, component);
    }
    return at;
}

// The hash must come from FoldedHash, the same function plainName follows, or later lookups with a
// ready hash would miss the child.
Segment *Database::newSegment(Segment &owner, const std::string &name)
{
    return newSegment(owner, name, FoldedHash()(name));
}

// Registers the key, links the segment into its owner and then gives up ownership to the tree.
// Name clashes and the path limit are for the caller to check first.
Segment *Database::newSegment(Segment &owner, std::string name, std::size_t nameHash)
{
    const int pathLength = owner.pathLength() + 1 + static_cast<int>(name.size());
    auto segment = std::make_unique<Segment>(keys_.nextNative(), std::move(name));
    segment->setPathLength(pathLength);
    keys_.addNative(*segment);
    try {
        owner.attachNewChild(*segment, nameHash);
    } catch (...) {
        // The key table holds a reference to the segment. It has to go before the exception lets
        // the unique_ptr free it, or the table would keep a dangling entry.
        keys_.removeNative(segment->nativeKey());
        throw;
    }
    touch(owner);
    return segment.release();
}

HC_KEY Database::openSegment(const char *pathname)
{
    if (!requireSegmentFrame())
        return -1;
    // Tested before the path is resolved, so an open that is refused for depth does not leave new
    // segments behind.
    if (frames_.full()) {
        errors_.error(GRAPHICSDB_E_TOO_DEEP, kTooDeep);
        return -1;
    }
    Segment *segment = resolvePath(pathname, true, true);
    if (!segment)
        return -1;
    frames_.pushSegment(*segment);
    return segment->publicKey();
}

// The key of an include or a style opens the segment it refers to, so edits made then show
// wherever that segment is used.
void Database::openSegmentByKey(HC_KEY key)
{
    if (!requireSegmentFrame())
        return;
    if (frames_.full()) {
        errors_.error(GRAPHICSDB_E_TOO_DEEP, kTooDeep);
        return;
    }
    Object *object = resolveReported(key);
    if (!object)
        return;
    Segment *segment = nullptr;
    if (object->isSegment())
        segment = static_cast<Segment *>(object);
    else if (object->kind() == Kind::Include)
        segment = &static_cast<Include *>(object)->target();
    else if (object->kind() == Kind::Style)
        segment = &static_cast<StyleRef *>(object)->style();
    if (!segment) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kGeometryKey + keyText(key));
        return;
    }
    frames_.pushSegment(*segment);
}

// Like openSegment but without opening a frame. If the segment already exists, its key is returned
// and no error raised.
HC_KEY Database::createSegment(const char *pathname)
{
    if (!requireSegmentFrame())
        return -1;
    Segment *segment = resolvePath(pathname, true, true);
    return segment ? segment->publicKey() : -1;
}

void Database::closeSegment()
{
    const Frame *top = frames_.top();
    if (!top) {
        errors_.error(GRAPHICSDB_E_NOTHING_OPEN, kNothingOpen);
        return;
    }
    if (top->kind != FrameKind::Segment) {
        errors_.error(GRAPHICSDB_E_WRONG_FRAME, kCloseWrongFrame);
        return;
    }
    frames_.pop();
}

// Must run while the object is still attached, since a local key is stored in its owner's table
// and is found through owner().
void Database::unbindKeys(Object &object)
{
    keys_.removeNative(object.nativeKey());
    if (object.scope() == Scope::Local && object.owner())
        object.owner()->unbindLocalKey(object.renumberedKey());
    else if (object.scope() == Scope::Global)
        keys_.unbindGlobal(object.renumberedKey());
}

// Takes the item off the list that its target keeps of includes or styles pointing at it. The item
// itself stays, and for other kinds nothing happens.
void Database::releaseReference(Object &item)
{
    if (item.kind() == Kind::Include)
        static_cast<Include &>(item).target().removeIncluder(static_cast<Include &>(item));
    else if (item.kind() == Kind::Style)
        static_cast<StyleRef &>(item).style().removeStyler(static_cast<StyleRef &>(item));
}

// For a single item without contents; a segment goes through destroySubtree. Listeners come first,
// while the item still has its keys, owner and target.
void Database::removeItem(Object &item)
{
    for (ChangeListener *listener : listeners_)
        listener->objectRemoved(item);
    releaseReference(item);
    unbindKeys(item);
    // Kept aside because the owner is still needed after the item has been detached.
    Segment *owner = item.owner();
    owner->detach(item);
    touch(*owner);
    delete &item;
}

// Deletes a segment with all below it, in an order that keeps every pointer valid until its last
// use: outside references, inside references, notices and keys, the link to the owner, and the
// memory last. The caller has made sure that it is not the root and that no frame is open inside.
void Database::destroySubtree(Segment &top)
{
    const std::vector<Segment *> segments = subtreeSegments(top);
    // References from outside into the subtree go first; they live in segments that stay.
    std::vector<Object *> external;
    for (Segment *segment : segments) {
        // Only collected here. removeItem takes the reference off this very list, which would
        // upset the loop running over it.
        for (Include *ref : segment->includers())
            if (!within(*ref, top))
                external.push_back(ref);
        for (StyleRef *ref : segment->stylers())
            if (!within(*ref, top))
                external.push_back(ref);
    }
    for (Object *ref : external)
        removeItem(*ref);
    // Then the references inside, before any target they name is destroyed.
    for (Segment *segment : segments)
        for (Object *item = segment->items().first(); item; item = item->next())
            if (item->isReference())
                releaseReference(*item);
    for (Segment *segment : segments) {
        for (Object *item = segment->items().first(); item; item = item->next()) {
            // A nested segment is skipped here because it is in the segments list itself and is
            // announced in its own round. Its keys are unbound here all the same, as an item of
            // its owner.
            if (!item->isSegment())
                for (ChangeListener *listener : listeners_)
                    listener->objectRemoved(*item);
            unbindKeys(*item);
        }
        for (ChangeListener *listener : listeners_)
            listener->objectRemoved(*segment);
    }
    Segment *owner = top.owner();
    // The top segment is an item of none of the listed segments, so the loop above has not unbound
    // its keys.
    unbindKeys(top);
    owner->detach(top);
    touch(*owner);
    deleteTree(&top);
}

void Database::deleteByKey(HC_KEY key)
{
    if (!requireSegmentFrame())
        return;
    Object *object = resolveReported(key);
    if (!object)
        return;
    if (object->isSegment()) {
        auto &segment = static_cast<Segment &>(*object);
        if (segment.isRoot()) {
            errors_.error(GRAPHICSDB_E_OBJECT_OPEN, kRootUndeletable);
            return;
        }
        // A frame left open inside the subtree would point at freed memory after the deletion.
        if (anyFrameWithin(segment)) {
            errors_.error(GRAPHICSDB_E_OBJECT_OPEN, kObjectOpen + keyText(key));
            return;
        }
        destroySubtree(segment);
        return;
    }
    if (frames_.holds(*object)) {
        errors_.error(GRAPHICSDB_E_OBJECT_OPEN, kObjectOpen + keyText(key));
        return;
    }
    removeItem(*object);
}

// Checks everything before it changes anything, so a refused call leaves the old key working. The
// native key stays valid beside the new one.
HC_KEY Database::renumberKey(HC_KEY key, HC_KEY newKey, const char *scope)
{
    if (!requireSegmentFrame())
        return -1;
    if (!scope) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    Object *object = resolveReported(key);
    if (!object)
        return -1;
    const auto wanted = KeywordOptions::scope(scope, errors_);
    if (!wanted)
        return -1;
    if (newKey < 1) {
        errors_.error(GRAPHICSDB_E_BAD_KEY_VALUE, kBadKeyValue, newKey);
        return -1;
    }
    // Already bound as asked: success, with no change marked.
    if (object->scope() == *wanted && object->renumberedKey() == newKey)
        return newKey;
    Segment *owner = object->owner();
    // Local keys need to be unique only within one owner, so 5 may be used in two segments. The
    // root has no owner and therefore no table to hold a local key.
    if (*wanted == Scope::Local) {
        if (!owner) {
            errors_.error(GRAPHICSDB_E_NO_OWNER, kRootNoOwner);
            return -1;
        }
        Object *other = owner->localItem(newKey);
        if (other && other != object) {
            errors_.error(GRAPHICSDB_E_KEY_IN_USE, kKeyInUse, newKey);
            return -1;
        }
    } else {
        Object *other = keys_.global(newKey);
        if (other && other != object) {
            errors_.error(GRAPHICSDB_E_KEY_IN_USE, kKeyInUse, newKey);
            return -1;
        }
    }
    // An object has at most one renumbered key, so the old one is taken out of the table it was
    // bound in, which may belong to the other scope.
    if (object->scope() == Scope::Local)
        owner->unbindLocalKey(object->renumberedKey());
    else if (object->scope() == Scope::Global)
        keys_.unbindGlobal(object->renumberedKey());
    object->clearRenumbered();
    if (*wanted == Scope::Local)
        owner->bindLocalKey(newKey, *object);
    else
        keys_.bindGlobal(newKey, *object);
    object->setRenumbered(newKey, *wanted);
    // The root has no owner to mark, so it is marked itself.
    touch(owner ? *owner : *root_);
    return newKey;
}

// Tells whether going down from one segment through subsegments and includes arrives at the other.
// It searches backwards, from to up through owners and across to the owners of includes. If A
// includes B and B contains C, the walk from C goes to B, then to A. Style links are not followed.
bool Database::reaches(const Segment &from, const Segment &to) const
{
    std::vector<const Segment *> work{&to};
    std::unordered_set<const Segment *> seen;
    while (!work.empty()) {
        const Segment *start = work.back();
        work.pop_back();
        for (const Segment *at = start; at; at = at->owner()) {
            // Also true when both are the same segment, which stops a segment from including
            // itself.
            if (at == &from)
                return true;
            // A segment seen before has had its includers queued and its owners walked already, so
            // the rest of this climb would repeat work.
            if (!seen.insert(at).second)
                break;
            for (const Include *ref : at->includers())
                work.push_back(ref->owner());
        }
    }
    return false;
}

// Puts a new item into the open segment, which then owns it.
void Database::adopt(std::unique_ptr<Object> item)
{
    Segment &owner = current();
    keys_.addNative(*item);
    try {
        owner.attach(*item);
    } catch (...) {
        keys_.removeNative(item->nativeKey());
        throw;
    }
    // Given up only after attaching has worked; until then the unique_ptr frees the item if
    // something throws.
    item.release();
    touch(owner);
}

HC_KEY Database::includeSegmentByKey(HC_KEY key)
{
    if (!requireSegmentFrame())
        return -1;
    Object *object = resolveReported(key);
    if (!object)
        return -1;
    // An include stands for its target, so the new include points at the real segment and not at
    // another include.
    Segment *target = object->isSegment() ? static_cast<Segment *>(object)
                      : object->kind() == Kind::Include ? &static_cast<Include *>(object)->target()
                                                        : nullptr;
    if (!target) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotIncludable + keyText(key));
        return -1;
    }
    // If the target already leads to the open segment, the include would close a loop. Example: B
    // lies in A and is open; including A there is refused.
    if (reaches(*target, current())) {
        errors_.error(GRAPHICSDB_E_CYCLE, kCycle);
        return -1;
    }
    Include &include = newItem<Include>(*target);
    // The target has to know its includers: destroySubtree removes them through this list, and
    // reaches climbs by it.
    target->addIncluder(include);
    return include.nativeKey();
}

HC_KEY Database::styleSegment(const char *style)
{
    if (!requireSegmentFrame())
        return -1;
    Segment *segment = resolvePath(style, false, true);
    // Paths are resolved without create here, so a mistyped style name is an error and does not
    // make an empty segment.
    if (!segment)
        return -1;
    StyleRef &ref = newItem<StyleRef>(*segment);
    segment->addStyler(ref);
    return ref.nativeKey();
}

HC_KEY Database::styleSegmentByKey(HC_KEY key)
{
    if (!requireSegmentFrame())
        return -1;
    Object *object = resolveReported(key);
    if (!object)
        return -1;
    Segment *segment = object->isSegment() ? static_cast<Segment *>(object)
                       : object->kind() == Kind::Include ? &static_cast<Include *>(object)->target()
                       : object->kind() == Kind::Style   ? &static_cast<StyleRef *>(object)->style()
                                                         : nullptr;
    if (!segment) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotStylable + keyText(key));
        return -1;
    }
    StyleRef &ref = newItem<StyleRef>(*segment);
    segment->addStyler(ref);
    return ref.nativeKey();
}

// The longest pathname in the subtree, the segment's own included; checkSegmentMove needs it
// because a move lengthens all of them by the same amount.
int Database::deepestPathLength(const Segment &segment) const
{
    int deepest = segment.pathLength();
    for (const Object *item = segment.items().first(); item; item = item->next())
        if (item->isSegment())
            deepest = std::max(deepest, deepestPathLength(static_cast<const Segment &>(*item)));
    return deepest;
}

void Database::updatePathLengths(Segment &segment)
{
    const int length = segment.owner()->pathLength() + 1 + static_cast<int>(segment.name().size());
    // The lengths below are built on this one, so if it has not changed they are still right and
    // the walk can stop here.
    if (length == segment.pathLength())
        return;
    segment.setPathLength(length);
    for (Object *item = segment.items().first(); item; item = item->next())
        if (item->isSegment())
            updatePathLengths(static_cast<Segment &>(*item));
}

// Makes all tests for moving a segment without changing anything, so that moveObject can go ahead
// without having to undo steps.
bool Database::checkSegmentMove(Segment &segment, Segment &newOwner)
{
    if (segment.isRoot()) {
        errors_.error(GRAPHICSDB_E_NO_OWNER, kRootUndeletable);
        return false;
    }
    if (anyFrameWithin(segment)) {
        errors_.error(GRAPHICSDB_E_OBJECT_OPEN, kObjectOpen + keyText(segment.nativeKey()));
        return false;
    }
    // within catches a move into the segment's own subtree; reaches also catches loops that pass
    // through an include.
    if (within(newOwner, segment) || reaches(segment, newOwner)) {
        errors_.error(GRAPHICSDB_E_CYCLE, kCycle);
        return false;
    }
    Segment *clash = newOwner.child(segment.name());
    // Finding the segment itself means that it is moved to the owner it already has, which is no
    // clash.
    if (clash && clash != &segment) {
        errors_.error(GRAPHICSDB_E_NAME_IN_USE, kNameInUse + segment.name() + "\"");
        return false;
    }
    // The change in path length. Moving /a/b/s (6 bytes) below /x gives 2 + 1 + 1 - 6 = -2. A move
    // that does not lengthen the path cannot break the limit, so the subtree is walked only for a
    // positive delta.
    const int delta = newOwner.pathLength() + 1 + static_cast<int>(segment.name().size()) - segment.pathLength();
    if (delta > 0 && deepestPathLength(segment) + delta > PathResolver::kMaxPathLength) {
        errors_.error(GRAPHICSDB_E_PATH_TOO_LONG, kPathTooLong + pathname(newOwner) + "/" + segment.name() + "\"");
        return false;
    }
    return true;
}

void Database::moveObject(Object &object, Segment &newOwner)
{
    if (object.isSegment()) {
        if (!checkSegmentMove(static_cast<Segment &>(object), newOwner))
            return;
    } else {
        if (frames_.holds(object)) {
            errors_.error(GRAPHICSDB_E_OBJECT_OPEN, kObjectOpen + keyText(object.nativeKey()));
            return;
        }
        // Moving an include can close a loop just as creating one can, here seen from its new
        // owner.
        if (object.kind() == Kind::Include && reaches(static_cast<Include &>(object).target(), newOwner)) {
            errors_.error(GRAPHICSDB_E_CYCLE, kCycle);
            return;
        }
    }
    Segment &oldOwner = *object.owner();
    const bool local = object.scope() == Scope::Local;
    const HC_KEY localKey = object.renumberedKey();
    // Done before the detach, while the key still belongs to the old owner's table.
    if (local)
        oldOwner.unbindLocalKey(localKey);
    oldOwner.detach(object);
    newOwner.attach(object);
    if (local) {
        // The move is already made at this point, so a clash costs the object its local key and
        // raises a warning, not an error. The object can still be reached by its native key.
        if (newOwner.localItem(localKey)) {
            object.clearRenumbered();
            errors_.warning(GRAPHICSDB_W_KEY_DROPPED, kKeyDropped + keyText(localKey));
        } else {
            newOwner.bindLocalKey(localKey, object);
        }
    }
    // Needs the new owner in place, since the length is worked out from it.
    if (object.isSegment())
        updatePathLengths(static_cast<Segment &>(object));
    touch(oldOwner);
    touch(newOwner);
}

void Database::moveByKey(HC_KEY key, const char *newOwner)
{
    if (!requireSegmentFrame())
        return;
    Object *object = resolveReported(key);
    if (!object)
        return;
    // The new owner must exist already; a path to a missing segment is reported and nothing moves.
    Segment *owner = resolvePath(newOwner, false, true);
    if (owner)
        moveObject(*object, *owner);
}

void Database::moveKeyByKey(HC_KEY key, HC_KEY newOwner)
{
    if (!requireSegmentFrame())
        return;
    Object *object = resolveReported(key);
    if (!object)
        return;
    Object *owner = resolveReported(newOwner);
    if (!owner)
        return;
    // The key of an include is not taken for its target here, unlike in includeSegmentByKey.
    if (!owner->isSegment()) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kBadOwner + keyText(newOwner));
        return;
    }
    moveObject(*object, static_cast<Segment &>(*owner));
}

// An identity matrix has no effect on the drawing, so removing it is enough. The comparison is
// exact: a matrix that is nearly identity stays.
void Database::collapseMatrices(Segment &segment)
{
    if (segment.matrix() && *segment.matrix() == kIdentity) {
        segment.clearMatrix();
        touch(segment);
    }
}

// Appends the mergeable shells of one segment to the first of them and deletes the rest.
// Subsegments are left to the caller's loop.
void Database::mergeShells(Segment &segment)
{
    // A shell is left alone if merging would lose something: a renumbered key that callers may
    // use, user data, normals or colours, or an open frame that points to it.
    auto mergeable = [this](const Object &item) {
        if (item.kind() != Kind::Shell || item.scope() != Scope::None || frames_.holds(item))
            return false;
        if (item.userData() && !item.userData()->empty())
            return false;
        return !static_cast<const Shell &>(item).hasNormalsOrColors();
    };
    Shell *first = nullptr;
    for (Object *item = segment.items().first(); item;) {
        Object *next = item->next();
        if (mergeable(*item)) {
            if (!first) {
                first = static_cast<Shell *>(item);
            } else {
                // Must come before removeItem, which deletes the shell being copied from.
                first->append(static_cast<Shell &>(*item));
                removeItem(*item);
                geometryChanged(*first);
            }
        }
        item = next;
    }
    // Done once after all the appends, and also when only one mergeable shell was found.
    if (first)
        first->compact();
}

void Database::discardUserData(Segment &segment)
{
    segment.dropUserData();
    // Subsegments are passed over because optimizeSegmentTree calls this for each segment of the
    // subtree.
    for (Object *item = segment.items().first(); item; item = item->next())
        if (!item->isSegment())
            item->dropUserData();
}

Segment *Database::resolveSegmentReported(HC_KEY key)
{
    Object *object = resolveReported(key);
    if (!object)
        return nullptr;
    if (!object->isSegment()) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotASegment + keyText(key));
        return nullptr;
    }
    return static_cast<Segment *>(object);
}

void Database::optimizeSegmentTree(HC_KEY key, const char *options)
{
    if (!requireSegmentFrame())
        return;
    if (!options) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    Segment *top = resolveSegmentReported(key);
    if (!top)
        return;
    const auto parsed = KeywordOptions::optimize(options, errors_);
    if (!parsed)
        return;
    // One list serves all three steps, since they remove shells, matrices and user data but no
    // segments. Merging comes before discarding, so shells that carry user data stay separate even
    // when both options are given.
    const std::vector<Segment *> segments = subtreeSegments(*top);
    if (parsed->collapseMatrices)
        for (Segment *segment : segments)
            collapseMatrices(*segment);
    if (parsed->mergeShells)
        for (Segment *segment : segments)
            mergeShells(*segment);
    if (parsed->discardUserData)
        for (Segment *segment : segments)
            discardUserData(*segment);
}

// While a geometry or vertex frame is innermost, user data belongs to that frame's object;
// otherwise to the open segment.
Object &Database::userDataTarget() const
{
    const Frame *top = frames_.top();
    if (top && top->kind != FrameKind::Segment)
        return *top->object;
    return current();
}

void Database::setUserData(long long index, const void *data, long long size)
{
    if (size < 0 || size > HC_USER_DATA_MAX) {
        errors_.error(GRAPHICSDB_E_BAD_COUNT, kBadUserDataSize + std::to_string(size));
        return;
    }
    // Null data is accepted with size 0. Both checks come before ensureUserData, so a refused call
    // does not leave an empty container behind.
    if (!data && size > 0) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    userDataTarget().ensureUserData().set(index, data, size);
}

// Returns the stored size, not the number of bytes copied. With 10 bytes stored and a buffer of 4,
// it copies 4, warns and returns 10, which tells the caller how large the buffer must be.
long long Database::showOneUserData(long long index, void *data, long long size)
{
    if (size < 0) {
        errors_.error(GRAPHICSDB_E_BAD_COUNT, kBadUserDataSize + std::to_string(size));
        return -1;
    }
    if (!data && size > 0) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    const UserData *userData = userDataTarget().userData();
    const std::vector<unsigned char> *block = userData ? userData->find(index) : nullptr;
    if (!block) {
        errors_.error(GRAPHICSDB_E_NOT_FOUND, kNoUserData + std::to_string(index));
        return -1;
    }
    const long long stored = static_cast<long long>(block->size());
    const long long copied = std::min(stored, size);
    // With size 0 the buffer may be null, and memcpy must not be given a null pointer even for no
    // bytes.
    if (copied > 0)
        std::memcpy(data, block->data(), static_cast<std::size_t>(copied));
    if (stored > size)
        errors_.warning(GRAPHICSDB_W_TRUNCATED, kUserDataTruncated + std::to_string(index));
    return stored;
}

// An index that is not there is no error here, unlike in showOneUserData. The container is dropped
// with its last entry, so objects without user data do not keep an empty one.
void Database::unsetOneUserData(long long index)
{
    Object &target = userDataTarget();
    if (target.userData()) {
        target.userData()->erase(index);
        if (target.userData()->empty())
            target.dropUserData();
    }
}

bool Database::defineAlias(const char *alias, const char *pathname)
{
    if (!alias || !pathname) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return false;
    }
    const std::string name = AliasTable::normalize(alias);
    std::string_view path = PathResolver::trim(pathname);
    // An alias has to mean the same place whichever segment is open, so a relative path is
    // refused. The test uses the trimmed text, so blanks before the slash do no harm.
    if (name.empty() || path.empty() || path.front() != '/') {
        errors_.error(GRAPHICSDB_E_BAD_PATH, kAliasNeedsAbsolute + std::string(pathname) + "\"");
        return false;
    }
    // path is only a view into the caller's text, so the table is given a string of its own.
    aliases_.define(name, std::string(path));
    return true;
}

} // namespace graphicsdb
