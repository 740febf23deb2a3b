/*
 * Walks the segment tree from the root, tests the items against the indexes that should name them,
 * and collects what it met. The later passes compare those collections with the native table,
 * reverse indexes, global keys and open frames to find entries naming objects the walk did not
 * reach, so the walk has to run first. A last pass follows ownership and include edges in search
 * of a cycle. Each failed test is counted and the verdict rests on that count, while the report
 * receives a limited number of lines.
 */
#include "core/ConsistencyCheck.h"

#include "core/Database.h"
#include "core/Include.h"
#include "core/StyleRef.h"

#include <unordered_map>
#include <unordered_set>

namespace graphicsdb {

namespace {

constexpr std::size_t kMaxProblems = 20;

class Checker {
public:
    Checker(const Database &db, std::string &report) : db_(db), report_(report) {}

    bool run()
    {
        // root() is a non-const member, hence the cast; the checker only reads through the
        // reference.
        Segment &root = const_cast<Database &>(db_).root();
        if (root.owner())
            problem("the root has an owner");
        walk(root);
        checkNatives();
        checkGlobals();
        checkFrames();
        checkCycles(root);
        return problems_ == 0;
    }

private:
    void problem(const std::string &text)
    {
        // The counter rises even when the line is dropped: the 21st problem adds nothing to the
        // report, yet run() still answers false.
        if (problems_++ < kMaxProblems)
            report_ += text + "\n";
    }

    static std::string key(const Object &o) { return std::to_string(o.nativeKey()); }

    // Recurses once per level of the tree. Index tests that need the complete inTree_ are left to
    // the later passes.
    void walk(const Segment &segment)
    {
        inTree_.insert(&segment);
        if (db_.keys().native(segment.nativeKey()) != &segment)
            problem("segment " + key(segment) + " missing from the native table");
        if (!segment.isRoot()) {
            // The owner's length, plus one, plus the bytes of the name: under an owner of length
            // 10, a child named "box" must have 14.
            const int expected = segment.owner()->pathLength() + 1 + static_cast<int>(segment.name().size());
            if (segment.pathLength() != expected)
                problem("segment " + key(segment) + " has a wrong pathname length");
        }
        long long counts[kKindCount] = {};
        std::size_t size = 0, locals = 0;
        std::vector<const StyleRef *> styles;
        // What the current item's back link must equal: null for the first item. After the loop it
        // is the item that last() must return.
        const Object *prev = nullptr;
        for (const Object *item = segment.items().first(); item; item = item->next()) {
            ++size;
            ++counts[static_cast<int>(item->kind())];
            if (item->owner() != &segment)
                problem("item " + key(*item) + " names another owner");
            if (item->prev() != prev)
                problem("item " + key(*item) + " has a broken back link");
            prev = item;
            if (item->scope() == Scope::Local) {
                // Finding each local item in the map, and comparing the map's size with this count
                // below, together expose entries left by items that are gone.
                ++locals;
                if (segment.localItem(item->renumberedKey()) != item)
                    problem("local key of item " + key(*item) + " missing from its owner's map");
            }
            if (item->kind() == Kind::Include) {
                const auto *ref = static_cast<const Include *>(item);
                if (!ref->target().includers().count(const_cast<Include *>(ref)))
                    problem("include " + key(*item) + " missing from its target's reverse index");
                includes_.push_back(ref);
            } else if (item->kind() == Kind::Style) {
                const auto *ref = static_cast<const StyleRef *>(item);
                styles.push_back(ref);
                if (!ref->style().isStyledBy(*ref))
                    problem("style reference " + key(*item) + " missing from its style's reverse index");
                styleRefs_.push_back(ref);
            }
            if (item->isSegment()) {
                const auto *child = static_cast<const Segment *>(item);
                if (segment.child(child->name()) != child)
                    problem("segment " + key(*child) + " missing from its owner's name map");
                walk(*child);
            } else {
                // Child segments are entered by their own walk() instead, which also tests their
                // native keys.
                inTree_.insert(item);
                if (db_.keys().native(item->nativeKey()) != item)
                    problem("item " + key(*item) + " missing from the native table");
            }
        }
        // An empty list passes when last() is null and the size is 0, since both variables keep
        // their initial values.
        if (segment.items().last() != prev || segment.items().size() != size)
            problem("segment " + key(segment) + " has a broken item list");
        for (int k = 1; k < kKindCount; ++k)
            if (segment.count(static_cast<Kind>(k)) != counts[k])
                problem("segment " + key(segment) + " has wrong item counts");
        if (segment.childMapSize() != static_cast<std::size_t>(counts[static_cast<int>(Kind::Segment)]))
            problem("segment " + key(segment) + " has a name map of the wrong size");
        if (segment.localKeyCount() != locals)
            problem("segment " + key(segment) + " has stale local keys");
        // Order matters as well as content: the list has to follow the style references as they
        // stand among the items. The size test stops the loop from indexing past a shorter list.
        bool sameStyles = segment.styles().size() == styles.size();
        for (std::size_t i = 0; sameStyles && i < styles.size(); ++i)
            sameStyles = segment.styles()[i] == styles[i];
        if (!sameStyles)
            problem("segment " + key(segment) + " has a stale style list");
        for (const Include *ref : segment.includers())
            if (&ref->target() != &segment)
                problem("reverse include index of " + key(segment) + " names a foreign include");
        for (const StyleRef *ref : segment.stylers())
            if (&ref->style() != &segment)
                problem("reverse style index of " + key(segment) + " names a foreign reference");
        segments_.push_back(&segment);
    }

    void checkNatives()
    {
        long long live = 0;
        // Native keys run downwards from -2: with 3 issued, the loop looks up -2, -3 and -4. Keys
        // that yield null are passed over.
        for (long long i = 0; i < db_.keys().issued(); ++i)
            if (const Object *o = db_.keys().native(-i - 2)) {
                ++live;
                if (!inTree_.count(o))
                    problem("native key " + std::to_string(-i - 2) + " names an object outside the tree");
            }
        if (live != static_cast<long long>(inTree_.size()))
            problem("native table and tree disagree on the number of objects");
        // Runs after the walk because an includer may sit in a segment that is visited later than
        // its target.
        for (const Segment *segment : segments_) {
            for (const Include *ref : segment->includers())
                if (!inTree_.count(ref))
                    problem("reverse include index names a deleted include");
            for (const StyleRef *ref : segment->stylers())
                if (!inTree_.count(ref))
                    problem("reverse style index names a deleted reference");
        }
    }

    void checkGlobals()
    {
        // Membership is tested first and short-circuits, so an entry for an object outside the
        // tree is reported without being dereferenced.
        for (const auto &entry : db_.keys().globals())
            if (!inTree_.count(entry.second) || entry.second->scope() != Scope::Global ||
                entry.second->renumberedKey() != entry.first)
                problem("global key " + std::to_string(entry.first) + " is stale");
    }

    void checkFrames()
    {
        for (const Frame &frame : db_.frames())
            if (!inTree_.count(frame.object))
                problem("an open frame names a deleted object");
    }

    // Depth-first over ownership and include edges, with grey marks for the current path.
    void checkCycles(const Segment &root)
    {
        // 0 means unvisited, 1 on the current path, 2 finished; operator[] enters a new segment as
        // 0.
        std::unordered_map<const Segment *, int> mark;
        // A segment on the path and the item to look at next, so that the search can resume there
        // once a deeper segment is finished.
        struct Step {
            const Segment *segment;
            const Object *next;
        };
        std::vector<Step> stack{{&root, root.items().first()}};
        mark[&root] = 1;
        while (!stack.empty()) {
            Step &top = stack.back();
            if (!top.next) {
                mark[top.segment] = 2;
                stack.pop_back();
                continue;
            }
            const Object *item = top.next;
            // Must advance before the push below, which may reallocate the stack and leave top
            // dangling.
            top.next = item->next();
            // Style references are not edges here; like plain geometry they yield null and are
            // skipped.
            const Segment *to = item->isSegment()                ? static_cast<const Segment *>(item)
                                : item->kind() == Kind::Include ? &static_cast<const Include *>(item)->target()
                                                                : nullptr;
            if (!to)
                continue;
            // A segment marked 2 is not entered again, so one included from several places is
            // searched once and is no cycle. If a car includes a wheel that includes the car, the
            // car is met while still marked 1, and the search ends there.
            const int m = mark[to];
            if (m == 1) {
                problem("cycle through segment " + key(*to));
                return;
            }
            if (m == 0) {
                mark[to] = 1;
                stack.push_back(Step{to, to->items().first()});
            }
        }
    }

    const Database &db_;
    std::string &report_;
    std::size_t problems_ = 0;
    std::unordered_set<const Object *> inTree_;
    std::vector<const Segment *> segments_;
    std::vector<const Include *> includes_;
    std::vector<const StyleRef *> styleRefs_;
};

} // namespace

bool ConsistencyCheck::run(const Database &db, std::string &report)
{
    // Emptied first, so a consistent database leaves the report empty.
    report.clear();
    return Checker(db, report).run();
}

} // namespace graphicsdb
