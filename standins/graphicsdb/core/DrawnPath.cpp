/*
 * Walks a key path from the root, folding each segment's merged attributes into a running state,
 * and builds the ownership key chain of a segment.
 */
#include "core/DrawnPath.h"

#include "core/Database.h"
#include "core/Include.h"

#include <algorithm>

namespace graphicsdb {

bool DrawnPath::evaluate(Database &db, int length, const HC_KEY *keys, NetState &state, Segment *&last)
{
    // A null array or an empty path fails here, before state is touched; later failures leave
    // state partly filled, and last is written only on success.
    if (length < 1 || !keys || keys[0] != db.root().nativeKey())
        return false;
    state = NetState::defaults();
    Segment *at = &db.root();
    state.enter(*at, db.merged(*at));
    for (int i = 1; i < length; ++i) {
        Object *step = db.keys().native(keys[i]);
        if (!step || step->owner() != at)
            return false;
        if (step->kind() == Kind::Include) {
            // An include uses two keys: for root, include, target, child, i=1 takes the include
            // and its target, and the loop resumes at i=3. The target becomes the new owner to
            // match, and the include itself enters no state.
            if (i + 1 >= length || keys[i + 1] != static_cast<Include *>(step)->target().nativeKey())
                return false;
            at = &static_cast<Include *>(step)->target();
            ++i;
        } else if (step->isSegment()) {
            at = static_cast<Segment *>(step);
        } else {
            return false;
        }
        state.enter(*at, db.merged(*at));
    }
    last = at;
    return true;
}

std::vector<HC_KEY> DrawnPath::ownership(const Segment &segment)
{
    std::vector<HC_KEY> keys;
    for (const Segment *s = &segment; s; s = s->owner())
        keys.push_back(s->nativeKey());
    std::reverse(keys.begin(), keys.end());
    return keys;
}

} // namespace graphicsdb
