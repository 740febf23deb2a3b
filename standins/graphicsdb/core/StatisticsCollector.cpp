/*
 * Walks the segment tree depth first from the root and adds up object counts and estimated bytes
 * per category, then copies the key table and cache figures straight from the database. The
 * recursive walk only ever adds to the one shared result, so the result is cleared before it
 * starts. Byte figures are estimates built from object sizes, reported buffer sizes and a flat
 * allowance per heap block.
 */
#include "core/StatisticsCollector.h"

#include "core/Database.h"
#include "core/Shell.h"
#include "core/Text.h"

namespace graphicsdb {

namespace {

// Heap blocks carry a header of about this size; counted so that small shells are not flattered.
constexpr long long kAllocationOverhead = 16;

// Allowance for count heap blocks, so blocks(3) adds 48 bytes.
long long blocks(long long count) { return count * kAllocationOverhead; }

void visit(Segment &segment, GraphicsDb_Stats &out)
{
    ++out.segments;
    out.bytes_segments += segment.bytes() + blocks(1);
    out.local_keys += static_cast<long long>(segment.localKeyCount());
    if (segment.userData()) {
        out.user_data_blocks += static_cast<long long>(segment.userData()->count());
        out.bytes_user_data += segment.userData()->bytes();
    }
    // A child segment counts its own user data when visited, so the loop skips the item code below
    // for it; otherwise that data would be counted twice.
    for (Object *item = segment.items().first(); item; item = item->next()) {
        if (item->isSegment()) {
            visit(static_cast<Segment &>(*item), out);
            continue;
        }
        if (item->userData()) {
            out.user_data_blocks += static_cast<long long>(item->userData()->count());
            out.bytes_user_data += item->userData()->bytes();
        }
        switch (item->kind()) {
        case Kind::Include:
            ++out.includes;
            out.bytes_items += static_cast<long long>(sizeof(Object)) + 8 + blocks(1);
            break;
        // Only the reference is counted here; the style segment it points to is not followed.
        case Kind::Style:
            ++out.styles;
            out.bytes_items += static_cast<long long>(sizeof(Object)) + 8 + blocks(1);
            break;
        case Kind::Shell: {
            const auto &shell = static_cast<const Shell &>(*item);
            ++out.shells;
            out.shell_points += shell.pointCount();
            out.shell_triangles += shell.triangleCount();
            // One block fewer when the shell keeps no face list.
            const long long stored = shell.bytes() + blocks(shell.faceListLength() == 0 ? 2 : 3);
            out.bytes_shell_stored += stored;
            // Size as plain arrays, 12 bytes a point and 4 a face list entry: 8 points and 48
            // entries give 96 + 192 = 288.
            out.bytes_shell_raw += 12LL * shell.pointCount() + 4LL * static_cast<long long>(shell.faceListLength());
            out.bytes_items += static_cast<long long>(sizeof(Shell));
            // Items and geometry together grow by exactly stored, so adding bytes_shell_stored to
            // them would count shells twice.
            out.bytes_geometry += stored - static_cast<long long>(sizeof(Shell));
            break;
        }
        case Kind::Polyline:
        case Kind::Polygon: {
            const auto &geometry = static_cast<const PointGeometry &>(*item);
            ++(item->kind() == Kind::Polyline ? out.polylines : out.polygons);
            out.bytes_items += static_cast<long long>(sizeof(PointGeometry)) + blocks(1);
            out.bytes_geometry += geometry.bytes() + blocks(1);
            break;
        }
        case Kind::Marker:
            ++out.markers;
            out.bytes_items += static_cast<long long>(sizeof(Object)) + 32 + blocks(1);
            break;
        case Kind::Text:
            ++out.texts;
            out.bytes_items += static_cast<long long>(sizeof(Text)) + blocks(1);
            // Capacity, not size: the memory held counts, even where unused.
            out.bytes_geometry += static_cast<long long>(static_cast<const Text &>(*item).units().capacity()) + blocks(1);
            break;
        default:
            break;
        }
    }
}

} // namespace

void StatisticsCollector::collect(Database &db, GraphicsDb_Stats &out)
{
    out = GraphicsDb_Stats{};
    visit(db.root(), out);
    out.global_keys = static_cast<long long>(db.keys().globalCount());
    out.native_keys_issued = db.keys().issued();
    out.bytes_key_table = db.keys().bytes();
    out.cache_builds = db.mergedBuilds();
    out.cache_invalidations = db.cacheInvalidations();
    out.change_counter = static_cast<long long>(db.changeCounter());
}

} // namespace graphicsdb
