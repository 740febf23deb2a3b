// Walks what is drawn below a start segment: depth first in item order, into subsegments and include
// targets (never into styles), to at most kMaxLevels levels, carrying the effective settings of the
// drawn path (colours, visibility with locks, the other attributes and the net matrix) and handing every
// geometry item to a visitor. Settings and matrices start from the start segment's ownership chain.
// The visitor can cull: it sees each child's cached box before the walk goes into it.
#pragma once

#include "core/NetState.h"
#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"

#include <vector>

namespace graphicsdb {

class AreaFrustum;
class Database;
class Geometry;
class Object;
class Segment;
class SubtreeBoxes;

// One level of the drawn path: the segment drawn there and, when it was entered through an include,
// that include.
struct DrawnLevel {
    Segment *segment;
    Object *include;
};

class DrawnVisitor {
public:
    virtual ~DrawnVisitor() = default;
    // A segment is entered (state: after its own settings), and left again; the start segment included.
    virtual void enterSegment(const Segment &, const NetState &) {}
    virtual void leaveSegment(const Segment &) {}
    // Whether something bounded by box, in the innermost entered segment's object coordinates, can
    // matter: a child segment, an include's target or an item is skipped when this is false. The start
    // segment's whole subtree is asked for first.
    virtual bool accepts(const Box3 &) { return true; }
    // The same for the walk's cached boxes of children and runs: a visitor that can read them in place
    // answers without widening them to a Box3 first, and must answer as accepts would.
    virtual bool acceptsCullBox(const CullBox &box) { return accepts(static_cast<Box3>(box)); }
    // Whether accepts may also be asked about the union box of a run of consecutive children, to skip
    // the whole run when it says no (it must then say no to each child of the run as well). The walk
    // then asks about all the runs and children of a segment before it walks any of them, so the
    // answers must not depend on what was walked in between.
    virtual bool cullsRuns() const { return false; }
    // Before the runs of the innermost entered segment are asked about: the box of the first run, which
    // holds every box asked about until the segment is left (or another segment entered).
    virtual void beginRuns(const CullBox &) {}
    // A visitor whose acceptsCullBox answers are those of one frustum for the innermost entered segment
    // may give it (after beginRuns): the walk then tests the boxes of runs and children against it
    // itself. Null: the walk asks acceptsCullBox.
    virtual const AreaFrustum *cullingFrustum() const { return nullptr; }
    // An item of the innermost entered segment, drawn with state.
    virtual void geometry(Geometry &item, const NetState &state) = 0;
    // A hint that item will soon be handed to geometry, its object asked for a little before: the
    // visitor may ask for the memory it will read through it (reading the item, not what it points to).
    // Changes nothing.
    virtual void prefetchGeometry(Geometry &) {}
};

class DrawnWalk {
public:
    static constexpr int kMaxLevels = 256;
    // Second halves of runs waiting while the first is walked: enough for the run tree of any vector.
    static constexpr int kRunStackSize = 64;

    DrawnWalk(Database &database, SubtreeBoxes &boxes) : database_(database), boxes_(boxes) {}

    void walk(Segment &start, DrawnVisitor &visitor);
    // The drawn path down to the innermost entered segment, start first (valid during the walk).
    const std::vector<DrawnLevel> &path() const { return path_; }

private:
    // boxAccepted: the visitor has just accepted the segment's whole subtree in the frame of its children
    // (the box of the first run), which is then not asked about again.
    void walkSegment(Segment &segment, const NetState &state, DrawnVisitor &visitor, bool boxAccepted);
    // Runs and children of one segment; firstAccepted: the first run, which holds them all, is accepted.
    void walkRuns(const std::vector<SubtreeBoxes::ChildRun> &runs, const std::vector<SubtreeBoxes::Child> &children,
                  const NetState &state, DrawnVisitor &visitor, bool firstAccepted);
    void walkChild(const SubtreeBoxes::Child &child, const NetState &state, DrawnVisitor &visitor);
    // Whether the visitor takes a child (and the walk is not too deep to go into it).
    bool acceptsChild(const SubtreeBoxes::Child &child, DrawnVisitor &visitor) const;
    void walkAcceptedChild(const SubtreeBoxes::Child &child, const NetState &state, DrawnVisitor &visitor);
    // Appends to accepted_ the children of the runs that accepts(box) takes (the visitor's answers), in
    // item order.
    template <class Accepts>
    void collectAccepted(const std::vector<SubtreeBoxes::ChildRun> &runs,
                         const std::vector<SubtreeBoxes::Child> &children, bool firstAccepted, Accepts &&accepts);
    // Walks the children named by accepted_[first, last), asking for their memory a few children ahead.
    void walkAccepted(const std::vector<SubtreeBoxes::Child> &children, std::size_t first, std::size_t last,
                      const NetState &state, DrawnVisitor &visitor);
    // Into an accepted subsegment or include target, drawn with inner.
    void walkInto(const SubtreeBoxes::Child &child, const NetState &inner, DrawnVisitor &visitor);

    Database &database_;
    SubtreeBoxes &boxes_;
    std::vector<DrawnLevel> path_;
    // Accepted children of the segments being walked, innermost last (indices in their child lists).
    std::vector<std::uint32_t> accepted_;
};

} // namespace graphicsdb
