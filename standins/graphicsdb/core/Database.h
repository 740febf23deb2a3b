#pragma once

#include "hoops/hc.h"
#include "core/AliasTable.h"
#include "core/ChangeListener.h"
#include "core/ContentsSearch.h"
#include "core/EffectiveAttributes.h"
#include "core/ErrorChannel.h"
#include "core/FiniteValues.h"
#include "core/KeyTable.h"
#include "core/NetState.h"
#include "core/OpenStack.h"
#include "core/PathResolver.h"
#include "core/PointGeometry.h"
#include "core/Segment.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphicsdb {

class ChangeListener;
class Geometry;
class Include;
class PointGeometry;
class Shell;
class StyleRef;

// The whole graphics database: the segment tree, keys, the open context, contents searches and aliases.
// Every HC_ function forwards to one member here, which does all checking and reports through the error
// channel; a failure leaves the database as it was.
class Database {
public:
    explicit Database(ErrorChannel &errors);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // ---- Segments and structure
    HC_KEY openSegment(const char *pathname);
    void openSegmentByKey(HC_KEY key);
    HC_KEY createSegment(const char *pathname);
    void closeSegment();
    void deleteByKey(HC_KEY key);
    HC_KEY renumberKey(HC_KEY key, HC_KEY newKey, const char *scope);
    HC_KEY includeSegmentByKey(HC_KEY key);
    void moveByKey(HC_KEY key, const char *newOwner);
    void moveKeyByKey(HC_KEY key, HC_KEY newOwner);
    HC_KEY styleSegment(const char *style);
    HC_KEY styleSegmentByKey(HC_KEY key);
    void optimizeSegmentTree(HC_KEY key, const char *options);
    void setUserData(long long index, const void *data, long long size);
    long long showOneUserData(long long index, void *data, long long size);
    void unsetOneUserData(long long index);

    // ---- Geometry
    HC_KEY insertShell(int pointCount, const float *points, int faceListLength, const int *faceList);
    HC_KEY insertPolyline(int count, const float *points);
    HC_KEY insertPolygon(int count, const float *points);
    HC_KEY insertMarker(double x, double y, double z);
    HC_KEY insertText(double x, double y, double z, const char *encoding, const void *text);
    void openGeometry(HC_KEY key);
    void closeGeometry();
    void openVertex(int offset);
    void closeVertex();
    void setNormal(double x, double y, double z);
    // The per-vertex calls, three for every vertex of a mesh, in their common case: inline (below), they
    // do the whole call and answer true, or change nothing and answer false when a check fails or memory
    // is needed (the stack grows, the normals are allocated); the call then goes the general way above.
    bool tryOpenVertex(int offset);
    bool tryCloseVertex();
    bool trySetNormal(double x, double y, double z);
    void msetFaceNormals(HC_KEY key, int offset, int count, const float *normals);
    void msetVertexColors(HC_KEY key, const char *type, int offset, const char *colorSpace, int count,
                          const float *values);

    // ---- Attributes of the current segment
    void setColor(const char *spec);
    void setColorByValue(const char *types, const char *colorSpace, double a, double b, double c);
    void setVisibility(const char *spec);
    void setRenderingOptions(const char *options);
    void setUserOptions(const char *options);
    void setHeuristics(const char *options);
    void setLinePattern(const char *pattern);
    void setLineWeight(double weight);
    void setMarkerSize(double size);
    void setMarkerSymbol(const char *symbol);
    void setModellingMatrix(const float matrix[16]);
    void setTextFont(const char *options);
    void setTextAlignment(const char *alignment);
    void setTextSpacing(double spacing);

    // ---- Queries
    void showKeyStatus(HC_KEY key, char *status);
    void showKeyType(HC_KEY key, char *type);
    HC_KEY showOriginalKey(HC_KEY key);
    HC_KEY showOwner(const char *segment, char *owner);
    HC_KEY showOwnerByKey(HC_KEY key, char *owner);
    HC_KEY showIncludeSegment(HC_KEY key, char *pathname);
    void showSegment(HC_KEY key, char *pathname);
    void showPathnameExpansion(const char *pathname, char *expanded);
    int showExistence(const char *filter);
    void showColor(char *spec);
    void showOneColor(const char *type, char *color);
    void showVisibility(char *spec);
    void showModellingMatrix(float matrix[16]);
    HC_BOOL showSystemInfo(const char *item, char *text);
    void beginContentsSearch(const char *segment, const char *filter);
    HC_BOOL findContents(char *type, HC_KEY *key);
    void endContentsSearch();
    HC_BOOL parseString(const char *string, const char *delimiter, int offset, char *field);
    void relinquishMemory();

    // ---- Embedding
    bool defineAlias(const char *alias, const char *pathname);

    // ---- Internal API for the viewing, selection and drawing modules, and the inspection API
    ErrorChannel &errors() { return errors_; }
    Segment &root() { return *root_; }
    // The innermost open segment, or the root when none is open.
    Segment &current() const;
    const OpenStack &frames() const { return frames_; }
    const ContentsSearch &searches() const { return searches_; }
    const KeyTable &keys() const { return keys_; }
    // Key resolution in an explicit context: native keys, then the context's local keys, then global keys.
    Object *resolve(HC_KEY key, const Segment &context) const;
    // Resolution in the current context, reporting E_INVALID_KEY.
    Object *resolveReported(HC_KEY key);
    // As resolveReported, for a key that must name a segment (E_WRONG_KIND otherwise).
    Segment *resolveSegmentReported(HC_KEY key);
    // A pathname (absolute, relative to the current segment, or an alias) to an existing segment;
    // creates nothing. report=false keeps the error channel quiet.
    Segment *lookup(const char *pathname, bool report);
    std::string pathname(const Segment &segment) const;
    // Merged settings (styles and local) of a segment, cached for the current change counter.
    const AttributeSet &merged(Segment &segment);
    // State at the end of a segment's ownership chain (root first).
    NetState ownershipState(Segment &segment);
    // Grows with every change of the tree; caches compare against it.
    std::uint64_t changeCounter() const { return changeCounter_; }
    void addListener(ChangeListener &listener);
    void removeListener(ChangeListener &listener);
    long long mergedBuilds() const { return effective_.builds(); }
    long long cacheInvalidations() const { return cacheInvalidations_; }
    // Reaches `to` from `from` through ownership and includes (the include cycle check).
    bool reaches(const Segment &from, const Segment &to) const;

private:
    // Frames and context
    bool requireSegmentFrame();
    // The current segment for a setting, or null with the error reported: the wrong frame is open, the
    // setting's argument is missing, or its size is negative or not finite.
    Segment *settingTarget(const void *argument);
    Segment *settingTarget(double nonNegative);
    // Whether a polyline or polygon of count points can be inserted into the current segment; the reason
    // is reported when not.
    bool checkPointRun(int count, const float *points);
    // Whether count xyz triples are there to set; a count of 0 sets nothing and is no error.
    bool checkTriples(int count, const float *values);
    bool anyFrameWithin(const Object &object) const;
    // Path resolution; create=true creates what is missing.
    Segment *resolvePath(const char *pathname, bool create, bool report);
    Segment *resolveSplit(const char *pathname, bool create, bool report);
    // A new subsegment of owner, under a name that none of owner's children has: its callers have just
    // looked the name up.
    Segment *newSegment(Segment &owner, const std::string &name);
    // As newSegment, given the name's FoldedHash.
    Segment *newSegment(Segment &owner, std::string name, std::size_t nameHash);
    // Creates an item in the current segment under the next native key.
    template <class T, class... Args>
    T &newItem(Args &&...args)
    {
        auto item = std::make_unique<T>(keys_.nextNative(), std::forward<Args>(args)...);
        T &ref = *item;
        adopt(std::move(item));
        return ref;
    }
    void adopt(std::unique_ptr<Object> item);
    // Removal
    void removeItem(Object &item);
    void destroySubtree(Segment &segment);
    void unbindKeys(Object &object);
    void releaseReference(Object &item);
    // Moves
    void moveObject(Object &object, Segment &newOwner);
    bool checkSegmentMove(Segment &segment, Segment &newOwner);
    void updatePathLengths(Segment &segment);
    int deepestPathLength(const Segment &segment) const;
    // Geometry helpers
    Geometry *resolveGeometry(HC_KEY key);
    // The checks of the per-vertex calls, shared by their common and general ways; the failures report
    // the first check their call fails.
    // The geometry frame on top when a vertex of it may open at offset, else null.
    const Frame *vertexOpenable(int offset) const;
    PointGeometry *normalTarget(double x, double y, double z) const;
    // The open vertex's frame, or null when the top frame is not a vertex frame.
    const Frame *vertexFrame() const;
    // Into the open vertex, whose geometry has its normals allocated.
    void storeNormal(PointGeometry &geometry, double x, double y, double z);
    void refuseOpenVertex(int offset);
    void refuseCloseVertex();
    void refuseSetNormal(double x, double y, double z);
    Geometry *openItem() const;
    Object &userDataTarget() const;
    // Change tracking
    // Marks a segment changed and tells the listeners.
    void touch(Segment &segment)
    {
        restamp(segment);
        for (ChangeListener *listener : listeners_)
            listener->segmentChanged(segment);
    }
    // Marks a segment changed without telling the listeners: for a vertex normal, set once per vertex of a
    // mesh, which no listener keeps anything of (see ChangeListener).
    void restamp(Segment &segment) { segment.setChangeStamp(++changeCounter_); }
    void geometryChanged(Object &item);
    // Optimization
    void collapseMatrices(Segment &segment);
    void mergeShells(Segment &segment);
    void discardUserData(Segment &segment);

    ErrorChannel &errors_;
    KeyTable keys_;
    AliasTable aliases_;
    PathResolver paths_;
    OpenStack frames_;
    ContentsSearch searches_;
    Segment *root_ = nullptr;
    std::uint64_t changeCounter_ = 1;
    // The last absolute or alias pathname resolved, valid while neither the tree nor the aliases change:
    // the picture's pathname is resolved several times for every pick.
    struct RememberedPath {
        std::string text;
        Segment *segment = nullptr;
        std::uint64_t changes = 0;
        std::uint64_t aliases = 0;
    };
    RememberedPath lastPath_;
    EffectiveAttributes effective_;
    long long cacheInvalidations_ = 0;
    std::vector<ChangeListener *> listeners_;
};

// In line: key resolution and every query on the open segment start here.
inline Segment &Database::current() const
{
    Segment *segment = frames_.currentSegment();
    return segment ? *segment : *root_;
}

// "." is what queries on the open segment pass, several times per box or pick: answered in line.
inline Segment *Database::lookup(const char *pathname, bool report)
{
    if (pathname != nullptr && pathname[0] == '.' && pathname[1] == '\0')
        return &current();
    return resolvePath(pathname, false, report);
}

// The common case of the per-vertex calls; see tryOpenVertex. An open geometry frame carries the
// offsets that may open (Frame::openable), so that a vertex opens after one compare.
inline const Frame *Database::vertexOpenable(int offset) const
{
    const Frame &top = frames_.topOrBottom();
    return static_cast<unsigned>(offset) < static_cast<unsigned>(top.openable) ? &top : nullptr;
}

inline const Frame *Database::vertexFrame() const
{
    const Frame &top = frames_.topOrBottom();
    return top.kind == FrameKind::Vertex ? &top : nullptr;
}

inline PointGeometry *Database::normalTarget(double x, double y, double z) const
{
    const Frame *vertex = vertexFrame();
    if (!vertex || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return nullptr;
    return static_cast<PointGeometry *>(vertex->object);
}

inline bool Database::tryOpenVertex(int offset)
{
    const Frame *geometry = vertexOpenable(offset);
    return geometry && frames_.tryPushItem(FrameKind::Vertex, *geometry->object, offset);
}

inline bool Database::tryCloseVertex()
{
    if (!vertexFrame())
        return false;
    frames_.popItem();
    return true;
}

inline bool Database::trySetNormal(double x, double y, double z)
{
    const Frame *vertex = vertexFrame();
    // Finite values whose sum overflows go the general way, which checks each.
    if (!vertex || !sumFinite(x, y, z))
        return false;
    auto &geometry = static_cast<PointGeometry &>(*vertex->object);
    const VertexAttributes *extras = geometry.vertexAttributes();
    if (!extras || !extras->normals.any())
        return false;
    storeNormal(geometry, x, y, z);
    return true;
}

inline void Database::storeNormal(PointGeometry &geometry, double x, double y, double z)
{
    geometry.editVertexAttributes().normals.put(static_cast<std::size_t>(frames_.topOrBottom().vertex),
                                                static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (geometry.owner())
        restamp(*geometry.owner());
}

} // namespace graphicsdb
