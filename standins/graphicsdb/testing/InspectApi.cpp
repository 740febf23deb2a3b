// The inspection API for tests: reads the database without touching the error channel or the journal.
#include "graphicsdb/testing/inspect.h"

#include "api/Context.h"
#include "core/ConsistencyCheck.h"
#include "core/DrawnPath.h"
#include "core/Include.h"
#include "core/ItemAppearance.h"
#include "core/Marker.h"
#include "core/Shell.h"
#include "core/StatisticsCollector.h"
#include "core/StyleRef.h"
#include "core/Text.h"
#include "core/TextOutput.h"
#include "options/ColorOptions.h"
#include "options/LockOptions.h"
#include "options/TextOptions.h"
#include "options/UserOptions.h"
#include "options/VisibilityOptions.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace graphicsdb;

namespace {

// Answers test queries about the one database held by the context singleton. An entry point turns
// a native key or pathname into an object, the helpers in the unnamed namespace format it as text
// or fill a plain struct, and the result lands in the caller's buffer. Queries along a drawn path
// first evaluate the path into a NetState and read the values from that. Failure shows only in the
// return value (0, -1 or an empty text). Journal switching and fault arming go to the context's
// own journal and fault injector, not to the database.
Database &db() { return Context::instance().database(); }

// Gives null both for a key that finds nothing and for one that names another kind of object, so
// callers need a single test. The isSegment check is what makes the downcast valid.
Segment *segmentByKey(HC_KEY key)
{
    Object *object = db().keys().native(key);
    return object && object->isSegment() ? static_cast<Segment *>(object) : nullptr;
}

// 17 significant digits let a double be read back to exactly the same value, at the price of texts
// such as 0.10000000000000001 for 0.1. The longest result, with sign, point and a three-digit
// exponent, is 24 characters, so the buffer cannot cut it.
std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Joins the elements in storage order. An empty out marks the first element, which works because
// number never returns an empty text.
std::string matrixText(const MatrixD &m)
{
    std::string out;
    for (double v : m)
        out += (out.empty() ? "" : ",") + number(v);
    return out;
}

// Cuts a long text instead of refusing it: 300 bytes into a 256-byte field keep the first 255 plus
// the terminator. The capacity must be at least 1, because capacity - 1 is unsigned; the callers
// pass the sizeof of a struct's array.
void copyName(char *out, std::size_t capacity, const std::string &text)
{
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void fillObject(const Object &object, GraphicsDb_Object &out)
{
    // Clears whatever a reused struct held, so counts and texts that do not apply to this kind
    // read as 0 and "".
    out = GraphicsDb_Object{};
    out.kind = static_cast<int>(object.kind());
    copyName(out.type, sizeof out.type, kindTypeText(object.kind()));
    out.native_key = object.nativeKey();
    out.owner = object.owner() ? object.owner()->nativeKey() : -1;
    // The renumbered key is asked for only when the object has a scope; otherwise -1 stands for
    // none.
    out.renumbered_key = object.scope() == Scope::None ? -1 : object.renumberedKey();
    out.scope = static_cast<int>(object.scope());
    // The reset left 0 here, but "no target" is reported as -1. Only the include and style cases
    // below replace it.
    out.target = -1;
    out.user_data_count = object.userData() ? static_cast<long long>(object.userData()->count()) : 0;
    switch (object.kind()) {
    case Kind::Segment: {
        const auto &segment = static_cast<const Segment &>(object);
        copyName(out.name, sizeof out.name, segment.name());
        out.item_count = static_cast<long long>(segment.items().size());
        // These counts are per item kind, while item_count above covers the whole item list,
        // subsegments included.
        out.subsegment_count = segment.count(Kind::Segment);
        out.include_count = segment.count(Kind::Include);
        out.style_count = segment.count(Kind::Style);
        out.geometry_count = segment.geometryCount();
        break;
    }
    case Kind::Include:
        out.target = static_cast<const Include &>(object).target().nativeKey();
        break;
    case Kind::Style:
        out.target = static_cast<const StyleRef &>(object).style().nativeKey();
        break;
    case Kind::Shell:
        out.face_count = static_cast<const Shell &>(object).faceCount();
        out.point_count = static_cast<const Shell &>(object).pointCount();
        break;
    case Kind::Polyline:
    case Kind::Polygon:
        out.point_count = static_cast<const PointGeometry &>(object).pointCount();
        break;
    case Kind::Marker:
    case Kind::Text:
        // Markers and texts have a single position and are not read through PointGeometry, so the
        // count is a constant.
        out.point_count = 1;
        break;
    }
}

// Canonical text of one attribute of a set (local or merged); nullopt for an unknown name.
std::optional<std::string> attributeText(const AttributeSet &a, const std::string &name)
{
    if (name == "color")
        return ColorOptions::showAll(a);
    // The bare name was handled above; here the name must match "color " plus a channel name
    // exactly, and only that channel is shown.
    for (int c = 0; c < kChannelCount; ++c)
        if (name == std::string("color ") + channelName(c))
            return ColorOptions::show(a.color[c]);
    // Two masks are needed: which leaves the segment sets at all, and which of those are on.
    if (name == "visibility")
        return VisibilityOptions::show(a.visibilitySet, a.visibilityOn);
    if (name == "locks")
        return LockOptions::show(a.locks);
    if (name == "ignore locks")
        return LockOptions::show(a.ignoreLocks);
    // An unset attribute yields an empty string, not nullopt. The caller depends on the
    // difference: empty is a success, nullopt an unknown name.
    if (name == "line pattern")
        return a.linePattern ? std::string(linePatternText(*a.linePattern)) : std::string();
    if (name == "line weight")
        return a.lineWeight ? number(*a.lineWeight) : std::string();
    if (name == "marker size")
        return a.markerSize ? number(*a.markerSize) : std::string();
    if (name == "marker symbol")
        return a.markerSymbol.value_or(std::string());
    if (name == "text font")
        return TextOptions::showFont(a.font);
    if (name == "text alignment")
        return a.textAlignment ? TextOptions::showAlignment(*a.textAlignment) : std::string();
    if (name == "text spacing")
        return a.textSpacing ? number(*a.textSpacing) : std::string();
    if (name == "heuristics")
        return a.culling ? std::string(*a.culling ? "culling=on" : "culling=off") : std::string();
    if (name == "user options")
        return UserOptions::show(a.userOptions);
    return std::nullopt;
}

// Counterpart of attributeText for evaluated state. Values here are plain rather than optional, so
// there is no unset case, and nullopt again means that the name is not known.
std::optional<std::string> netText(const NetState &s, const std::string &name)
{
    if (name == "color") {
        // Lists every channel as name=colour, separated by commas, with no channel left out for
        // being unset.
        std::string out;
        for (int c = 0; c < kChannelCount; ++c)
            out += std::string(out.empty() ? "" : ",") + channelName(c) + "=" + ColorOptions::rgbText(s.diffuse[c]);
        return out;
    }
    for (int c = 0; c < kChannelCount; ++c) {
        if (name == std::string("color ") + channelName(c))
            return ColorOptions::rgbText(s.diffuse[c]);
        if (name == std::string("transmission ") + channelName(c))
            return ColorOptions::rgbText(s.transmission[c]);
    }
    // After evaluation each leaf has a definite state, so the "set" mask is the full one.
    if (name == "visibility")
        return VisibilityOptions::show(kAllLeaves, s.visible);
    for (int l = 0; l < kLeafCount; ++l)
        if (name == std::string("visibility ") + leafName(l))
            return std::string(s.leafVisible(l) ? "on" : "off");
    if (name == "locks")
        return LockOptions::show(s.locked);
    if (name == "modelling matrix")
        return matrixText(s.net);
    if (name == "line pattern")
        return std::string(linePatternText(s.linePattern));
    if (name == "line weight")
        return number(s.lineWeight);
    if (name == "marker size")
        return number(s.markerSize);
    if (name == "marker symbol")
        return s.markerSymbol;
    if (name == "text font")
        return TextOptions::showFont(s.font);
    if (name == "text alignment")
        return TextOptions::showAlignment(s.textAlignment);
    if (name == "text spacing")
        return number(s.textSpacing);
    if (name == "heuristics")
        return std::string(s.culling ? "culling=on" : "culling=off");
    return std::nullopt;
}

// Shared by the item and vertex queries. The path is evaluated first because that yields both the
// inherited state and the segment where the path ends, against which the item is checked. On
// failure visible and rgb are left untouched; on success either may be null if the caller does not
// want it.
int itemPart(int length, const HC_KEY *path, HC_KEY item, const char *part, int vertex, int *visible, float rgb[3])
{
    if (!part)
        return 0;
    NetState state;
    Segment *last = nullptr;
    if (!DrawnPath::evaluate(db(), length, path, state, last))
        return 0;
    Object *object = db().keys().native(item);
    const auto which = ItemAppearance::part(part);
    // The order matters: the object is tested before its owner is read, and the part name before
    // it is dereferenced. Requiring the owner to be the path's last segment stops an item from
    // being evaluated with the state of a segment it does not belong to.
    if (!object || object->owner() != last || !which || !ItemAppearance::hasPart(*object, *which))
        return 0;
    const PartLook look = ItemAppearance::look(state, *object, *which, vertex);
    if (visible)
        *visible = look.visible ? 1 : 0;
    if (rgb) {
        rgb[0] = look.color.r;
        rgb[1] = look.color.g;
        rgb[2] = look.color.b;
    }
    return 1;
}

} // namespace

extern "C" {

void GraphicsDb_Journal_Enable(int on) { Context::instance().journal().enable(on != 0); }
void GraphicsDb_Journal_Clear(void) { Context::instance().journal().clear(); }
long long GraphicsDb_Journal_Size(void) { return static_cast<long long>(Context::instance().journal().size()); }

int GraphicsDb_Journal_Entry(long long i, char *text, int capacity)
{
    const std::string *entry = Context::instance().journal().entry(i);
    if (!entry) {
        // The buffer is emptied on failure too, so a test never compares against the text of an
        // earlier call.
        writeTextQuiet(text, capacity, "");
        return 0;
    }
    return writeTextQuiet(text, capacity, *entry) ? 1 : 0;
}

HC_KEY GraphicsDb_Lookup(const char *pathname)
{
    Segment *segment = db().lookup(pathname, false);
    return segment ? segment->nativeKey() : -1;
}

// The context must itself be the native key of a segment; the second key is then interpreted
// relative to it. A failure of either step gives -1.
HC_KEY GraphicsDb_Resolve(HC_KEY context_segment, HC_KEY key)
{
    Segment *context = segmentByKey(context_segment);
    Object *object = context ? db().resolve(key, *context) : nullptr;
    return object ? object->nativeKey() : -1;
}

int GraphicsDb_Inspect_Object(HC_KEY native, GraphicsDb_Object *out)
{
    Object *object = db().keys().native(native);
    if (!object || !out)
        return 0;
    fillObject(*object, *out);
    return 1;
}

HC_KEY GraphicsDb_Inspect_Item(HC_KEY segment, int index, GraphicsDb_Object *out)
{
    Segment *owner = segmentByKey(segment);
    if (!owner || index < 0)
        return -1;
    Object *item = owner->items().first();
    // Items form a linked list, so index 2 takes two next() steps and an index past the end runs
    // into null. Reading a whole segment by rising index therefore costs quadratic time.
    for (int i = 0; item && i < index; ++i)
        item = item->next();
    if (!item)
        return -1;
    if (out)
        fillObject(*item, *out);
    return item->nativeKey();
}

int GraphicsDb_Inspect_Attribute(HC_KEY segment, const char *name, char *text, int capacity)
{
    Segment *owner = segmentByKey(segment);
    if (!owner || !name) {
        writeTextQuiet(text, capacity, "");
        return 0;
    }
    const std::string which(name);
    // Styles and includes are items of the segment rather than entries in its attribute set, so
    // they are gathered from the item list, in item order.
    if (which == "styles" || which == "includes") {
        std::string out;
        for (const Object *item = owner->items().first(); item; item = item->next()) {
            if (which == "styles" && item->kind() == Kind::Style)
                out += (out.empty() ? "" : ",") + db().pathname(static_cast<const StyleRef *>(item)->style());
            if (which == "includes" && item->kind() == Kind::Include)
                out += (out.empty() ? "" : ",") + db().pathname(static_cast<const Include *>(item)->target());
        }
        return writeTextQuiet(text, capacity, out) ? 1 : 0;
    }
    // The matrix is held by the segment apart from its attributes, and is widened to double for
    // matrixText. Having none is a success with an empty text.
    if (which == "modelling matrix")
        return writeTextQuiet(text, capacity, owner->matrix() ? matrixText(widen(*owner->matrix())) : std::string()) ? 1 : 0;
    // Stands in for a segment that has no attribute set, so the name is still checked: a known
    // name gives "" and success, an unknown one fails as it would elsewhere.
    static const AttributeSet kNothing;
    const auto value = attributeText(owner->attributes() ? *owner->attributes() : kNothing, which);
    if (!value) {
        writeTextQuiet(text, capacity, "");
        return 0;
    }
    return writeTextQuiet(text, capacity, *value) ? 1 : 0;
}

int GraphicsDb_Inspect_Net(int length, const HC_KEY *drawn_path, const char *name, char *text, int capacity)
{
    NetState state;
    Segment *last = nullptr;
    // The name is tested before the path, so a null name costs no evaluation and never reaches
    // netText.
    if (!name || !DrawnPath::evaluate(db(), length, drawn_path, state, last)) {
        writeTextQuiet(text, capacity, "");
        return 0;
    }
    const auto value = netText(state, name);
    if (!value) {
        writeTextQuiet(text, capacity, "");
        return 0;
    }
    return writeTextQuiet(text, capacity, *value) ? 1 : 0;
}

int GraphicsDb_Inspect_Net_Matrix(int length, const HC_KEY *drawn_path, double m[16])
{
    NetState state;
    Segment *last = nullptr;
    if (!m || !DrawnPath::evaluate(db(), length, drawn_path, state, last))
        return 0;
    // The size is spelled out because an array parameter is really a pointer, and sizeof m would
    // give the size of that pointer.
    std::memcpy(m, state.net.data(), sizeof(double) * 16);
    return 1;
}

int GraphicsDb_Drawn_Path(const char *pathname, HC_KEY *drawn_path, int capacity)
{
    Segment *segment = db().lookup(pathname, false);
    if (!segment || !drawn_path)
        return 0;
    const std::vector<HC_KEY> keys = DrawnPath::ownership(*segment);
    // All or nothing: a partial path would name a different segment. Comparing as signed long long
    // also makes a negative capacity fail, where an unsigned comparison would turn it into a huge
    // one.
    if (static_cast<long long>(keys.size()) > capacity)
        return 0;
    std::memcpy(drawn_path, keys.data(), keys.size() * sizeof(HC_KEY));
    return static_cast<int>(keys.size());
}

int GraphicsDb_Inspect_Item_Part(int length, const HC_KEY *drawn_path, HC_KEY item, const char *part, int *visible,
                                 float rgb[3])
{
    // An item query is a vertex query for vertex 0.
    return itemPart(length, drawn_path, item, part, 0, visible, rgb);
}

int GraphicsDb_Inspect_Vertex_Part(int length, const HC_KEY *drawn_path, HC_KEY item, const char *part, int vertex,
                                   int *visible, float rgb[3])
{
    return itemPart(length, drawn_path, item, part, vertex, visible, rgb);
}

// Hands out pointers into the database's own storage instead of copies, so the caller must neither
// free them nor keep them across a change.
int GraphicsDb_Inspect_Geometry(HC_KEY item, GraphicsDb_Geometry *out)
{
    Object *object = db().keys().native(item);
    if (!object || !object->isGeometry() || !out)
        return 0;
    *out = GraphicsDb_Geometry{};
    out->kind = static_cast<int>(object->kind());
    // These three kinds share the PointGeometry base, which makes the common cast below valid.
    if (object->kind() == Kind::Shell || object->kind() == Kind::Polyline || object->kind() == Kind::Polygon) {
        const auto &geometry = static_cast<const PointGeometry &>(*object);
        out->point_count = geometry.pointCount();
        out->points = geometry.points().empty() ? nullptr : geometry.points().data();
        if (const VertexAttributes *extras = geometry.vertexAttributes()) {
            // The value array and its flags are published together or not at all, so a non-null
            // values pointer comes with its flags.
            if (extras->normals.any()) {
                out->vertex_normals = extras->normals.values.data();
                out->vertex_normal_set = extras->normals.set.data();
            }
            if (extras->faceNormals.any()) {
                out->face_normals = extras->faceNormals.values.data();
                out->face_normal_set = extras->faceNormals.set.data();
            }
            // Each target is tested on its own, so one may have colours while the others stay
            // null.
            for (int t = 0; t < kVertexTargetCount; ++t)
                if (extras->colors[t].any()) {
                    out->vertex_colors[t] = extras->colors[t].values.data();
                    out->vertex_color_set[t] = extras->colors[t].set.data();
                }
        }
        if (object->kind() == Kind::Shell) {
            const auto &shell = static_cast<const Shell &>(*object);
            out->face_list_length = static_cast<int>(shell.faceList().size());
            out->face_list = shell.faceList().empty() ? nullptr : shell.faceList().data();
            out->face_count = shell.faceCount();
        }
    } else if (object->kind() == Kind::Marker) {
        const auto &p = static_cast<const Marker &>(*object).position();
        std::memcpy(out->position, p.data(), sizeof out->position);
    } else {
        // Reached by elimination: the cast relies on Text being the only geometry kind not handled
        // above. A new geometry kind needs its own branch before this one.
        const auto &text = static_cast<const Text &>(*object);
        std::memcpy(out->position, text.anchor().data(), sizeof out->position);
        copyName(out->encoding, sizeof out->encoding, encodingText(text.encoding()));
        out->unit_size = unitSize(text.encoding());
        out->unit_count = text.unitCount();
        out->units = text.units().data();
    }
    return 1;
}

long long GraphicsDb_Inspect_User_Data(HC_KEY object, long long index, void *data, long long capacity)
{
    Object *found = db().keys().native(object);
    const UserData *userData = found ? found->userData() : nullptr;
    const std::vector<unsigned char> *block = userData ? userData->find(index) : nullptr;
    // Null data is accepted with capacity 0, which lets a caller ask for the size first and fetch
    // the bytes in a second call.
    if (!block || capacity < 0 || (!data && capacity > 0))
        return -1;
    const long long size = static_cast<long long>(block->size());
    const long long copied = size < capacity ? size : capacity;
    // Skips the copy when there is nothing to move, as data may be null then. A 10-byte block read
    // with capacity 4 copies 4 bytes and still returns 10, so a result above the capacity tells
    // the caller that the data was cut.
    if (copied > 0)
        std::memcpy(data, block->data(), static_cast<std::size_t>(copied));
    return size;
}

int GraphicsDb_Open_Depth(void) { return static_cast<int>(db().frames().size()); }

int GraphicsDb_Inspect_Frame(int i, GraphicsDb_Frame *out)
{
    // The sign is tested before the cast, since a negative index would become a large unsigned
    // one. Valid indices run from 0 to GraphicsDb_Open_Depth() - 1.
    if (!out || i < 0 || static_cast<std::size_t>(i) >= db().frames().size())
        return 0;
    const Frame &frame = db().frames().at(static_cast<std::size_t>(i));
    out->kind = static_cast<int>(frame.kind);
    out->key = frame.object->nativeKey();
    out->vertex = frame.kind == FrameKind::Vertex ? frame.vertex : -1;
    return 1;
}

int GraphicsDb_Search_Depth(void) { return static_cast<int>(db().searches().depth()); }

int GraphicsDb_Inject(const char *function, long long nth_call, int mode, const char *message)
{
    // Other modes are refused here, so the choice below can treat everything that is not FAIL as
    // THROW.
    if (!function || nth_call < 1 || (mode != GRAPHICSDB_INJECT_FAIL && mode != GRAPHICSDB_INJECT_THROW))
        return 0;
    Context::instance().faults().arm(function, nth_call,
                                     mode == GRAPHICSDB_INJECT_FAIL ? FaultInjector::Mode::Fail
                                                                    : FaultInjector::Mode::Throw,
                                     message ? message : "");
    return 1;
}

void GraphicsDb_Clear_Injections(void) { Context::instance().faults().clear(); }

int GraphicsDb_Check_Consistency(char *report, int capacity)
{
    std::string text;
    // The check runs even without a report buffer, so a caller interested only in the verdict can
    // pass null.
    const bool ok = ConsistencyCheck::run(db(), text);
    // A positive capacity keeps the subtraction below from wrapping: with capacity 100, a
    // 500-character report keeps 99 characters and the terminator.
    if (report && capacity > 0) {
        // The report is a diagnosis: a long one is shortened rather than dropped.
        const std::size_t n = text.size() < static_cast<std::size_t>(capacity) - 1 ? text.size()
                                                                                   : static_cast<std::size_t>(capacity) - 1;
        std::memcpy(report, text.data(), n);
        report[n] = '\0';
    }
    return ok ? 1 : 0;
}

int GraphicsDb_Statistics(GraphicsDb_Stats *out)
{
    if (!out)
        return 0;
    StatisticsCollector::collect(db(), *out);
    // The journal belongs to the context, not to the database given to collect, so its size is
    // added here, after collect has written the struct.
    out->journal_entries = static_cast<long long>(Context::instance().journal().size());
    return 1;
}

} // extern "C"
