/*
 * Plays a fuzz input as the calls a host application makes on the adapter, its scene builder, its
 * segment manager and its display options. The constructor prepares a database with a window and
 * camera, builds the adapter and a scene builder, and Run then lets playOne choose one call after
 * another. After each of them the invariant checker compares notes with the adapter's node tree.
 * Ids, paths and picks come from small pools or from the live tree, so that calls often meet
 * objects made earlier. The session owns what the adapter or a node has not taken over, and the
 * destructor releases it in a fixed order.
 */
#include "HostCallSession.h"

#include "appearance/HighlightStrategyHoopsBridge.h"
#include "bridge/SegmentManager.h"
#include "geometry/GeometryItemHoops.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/AFilterManager.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/AttributeHighlight.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/AttributeVisibility.h"
#include "kavlocore/Debug.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/FontAttr.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/Node.h"
#include "kavlocore/Ray.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/SelectionHolder.h"
#include "kavlocore/VizBox.h"
#include "kavlocore/XmlReport.h"
#include "scene/SceneBuilderHoopsFactory.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

using namespace KavloCore;

namespace KavloFuzz {

namespace {

// Bounds the calls for one input. The input usually ends first, as a call consumes at least one
// byte.
constexpr int kMaxCalls = 400;
// Caps the list that collectNodes builds, because someNode rebuilds it whenever a call needs a
// node.
constexpr int kMaxNodesListed = 256;
constexpr int kMaxCount = 48;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
// The camera sits five units out on the z axis and looks at the origin with y up.
constexpr double kCameraPosition[3] = {0.0, 0.0, 5.0};
constexpr double kCameraTarget[3] = {0.0, 0.0, 0.0};
constexpr double kCameraUp[3] = {0.0, 1.0, 0.0};
constexpr double kFieldSize = 2.0;

// Ids a host is likely to repeat, and the ones that sit on a boundary.
const unsigned long long kSpecialIds[] = {
    0ull, ~0ull, 1ull << 63, static_cast<unsigned long long>(LLONG_MAX), 60000ull, 10000ull, 10001ull, 10002ull,
    10004ull, 10009ull, 10100ull, 20000ull, 0xFFFFFFFFull, 0x80000000ull, 0x100000001ull, ~1ull,
};

// Integers cast to the enumeration, -1 included, so the back-end also receives a value outside the
// usual range. Tables drawn through pickFrom can grow without touching their users, but a new
// entry shifts which byte selects which value, and saved inputs then replay differently.
const EntityType kEntityTypes[] = {
    static_cast<EntityType>(10000), static_cast<EntityType>(10001), static_cast<EntityType>(10002),
    static_cast<EntityType>(10004), static_cast<EntityType>(10005), static_cast<EntityType>(10006),
    static_cast<EntityType>(10009), static_cast<EntityType>(20000), static_cast<EntityType>(10100),
    static_cast<EntityType>(10105), static_cast<EntityType>(-1),
};

const char* const kLineStyles[] = {"", "---", "- -", "dashed", "..", "-.", "center", "solid", "- - -x"};
const char* const kLibraryNames[] = {"geomcontainers", "", "..", "/", "a/b", "?Picture", "*", "\"q\"", "sub"};

// The array size is deduced from the argument, so the bound cannot drift from the table. The
// returned reference points into the table, which has static storage wherever this is used.
template <typename T, std::size_t N>
const T& pickFrom(FuzzInput& in, const T (&table)[N])
{
    return table[in.Below(static_cast<unsigned>(N))];
}

// Draws an element count. Bytes below 232 give 0 to 47, for example 100 % 48 = 4. Bytes from 232
// to 243 give -1 to -8. The rest give a multiple of three up to 141, which suits arrays of
// coordinates or triangles. Callers clamp negative counts to zero before sizing an array but pass
// the count on as drawn.
int count(FuzzInput& in)
{
    const std::uint8_t kind = in.Byte();
    if (kind < 232) {
        return static_cast<int>(kind % kMaxCount);
    }
    if (kind < 244) {
        return -static_cast<int>(in.Below(8)) - 1;
    }
    return static_cast<int>(in.Below(kMaxCount)) * 3;
}

// Indices mostly within the points, sometimes any value.
std::vector<int> indices(FuzzInput& in, int n, int pointCount)
{
    // A negative count gives an empty vector, while the caller still passes the negative number to
    // the factory.
    std::vector<int> values(static_cast<std::size_t>(std::max(n, 0)));
    for (int& value : values) {
        const std::uint8_t kind = in.Byte();
        // The modulus is two above the point count, so two values just past the end can occur:
        // with 4 points the result is 0 to 5, and 4 and 5 are out of range. With no points it is
        // still 2, which avoids a division by zero.
        value = kind < 240 ? static_cast<int>(in.Byte()) % (std::max(pointCount, 0) + 2) : in.Raw<int>();
    }
    return values;
}

// Starts from the identity, whose diagonal sits at 0, 5, 10 and 15, and overwrites up to five
// entries. Most results therefore stay close to a usable transform, while the overwritten entries
// may hold NaN or infinity.
void matrix(FuzzInput& in, double (&m)[16])
{
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
    const unsigned changes = in.Below(6);
    for (unsigned c = 0; c < changes; ++c) {
        m[in.Below(16)] = in.Double();
    }
}

} // namespace

// The alias comes first because the window, the camera and the segment manager all name the
// picture through it. The throw switch and the database are shared by the process, so both are put
// into a known state before the adapter exists.
HostCallSession::HostCallSession(FuzzInput& input)
    : in_(input), trace_(std::getenv(kTraceVariable) != nullptr)
{
    SetAllowThrow(false);
    GraphicsDb_Reset();
    GraphicsDb_Define_Alias(kPictureAlias, kPicturePath);
    GraphicsDb_Set_Window(kPictureAlias, kWindowWidth, kWindowHeight);
    GraphicsDb_Set_Camera(kPictureAlias, kCameraPosition, kCameraTarget, kCameraUp, kFieldSize, kFieldSize,
                          "orthographic");
    // One byte selects the variations of the setup. A value of 0x1e, for example, leaves the
    // picture undesignated because bits 2 to 4 are all set, creates the library because bit 0 is
    // clear, and skips opening the root because bit 1 is set.
    const std::uint8_t setup = in_.Byte();
    adapter_ = std::make_unique<FuzzAdapter>();
    adapter_->SetView3D(&view_);
    // Now and then the embedding application never designates the picture.
    if ((setup & 0x1cu) != 0x1cu) {
        adapter_->GetSegmentManager()->SetPicture(kPictureAlias);
    }
    if ((setup & 1u) == 0) {
        adapter_->GetSegmentManager()->CreateLibrary(kLibraryPath);
    }
    if ((setup & 2u) == 0) {
        Testing::OpenRootOnTopNode(view_, *adapter_);
    }
    replaceBuilder();
    // Made last, since it needs the adapter's segment manager, and Run uses it before the first
    // call.
    checker_ = std::make_unique<InvariantChecker>(*adapter_->GetSegmentManager(), kPicturePath);
}

// The order matters. The builder was given a plain pointer to the adapter, so it goes first, and
// the held items go while the adapter whose factory made them still exists. Resetting explicitly,
// instead of leaving it to the members' own destruction, lets the database be checked after the
// adapter is gone.
HostCallSession::~HostCallSession()
{
    builder_.reset();
    looseItems_.clear();
    secondAdapter_.reset();
    adapter_.reset();
    // The input may have left the process-wide switch on, and the next session or other code would
    // inherit it.
    SetAllowThrow(false);
    char report[1024] = {};
    if (GraphicsDb_Check_Consistency(report, sizeof report) != 1) {
        InvariantChecker::Fail("destroying the adapter", report);
    }
}

// Destroys the current builder together with whatever construction state it had, while the nodes
// opened so far stay open in the adapter. The new one has to be given the adapter before use.
void HostCallSession::replaceBuilder()
{
    KavloHoops::SceneBuilderHoopsFactory factory;
    builder_.reset(factory.MakeSceneBuilder());
    builder_->SetAdapter(adapter_.get());
}

void HostCallSession::Run()
{
    GraphicsDb_Journal_Enable(trace_ ? 1 : 0);
    // Setting up made graphics calls of its own; without this they would be printed as part of the
    // first host call.
    GraphicsDb_Journal_Clear();
    // Establishes that the starting state passes, so a later failure can be laid to the call named
    // in its message.
    checker_->Check(adapter_->GetRootNode(), "setting up");
    for (int calls = 0; calls < kMaxCalls && !in_.Empty(); ++calls) {
        // Stays "?" when playOne throws, because the assignment is not reached; the trace then
        // shows the message of the exception after it.
        std::string call = "?";
        try {
            call = playOne();
        } catch (const std::exception& e) {
            call += std::string(" threw ") + e.what();
        } catch (std::runtime_error* e) {
            // ClosePicture throws by pointer; the catcher owns the object.
            delete e;
        } catch (...) {
            // A value of another type matches neither handler above and is reported as a failure
            // instead of being passed over.
            InvariantChecker::Fail(call, "an exception of no documented kind left the back-end");
        }
        if (trace_) {
            // The graphics calls the host call made, then the host call with the state it left.
            char entry[1024];
            for (long long i = 0; i < GraphicsDb_Journal_Size(); ++i) {
                if (GraphicsDb_Journal_Entry(i, entry, sizeof entry) != 0) {
                    std::fprintf(stderr, "    %s\n", entry);
                }
            }
            GraphicsDb_Journal_Clear();
            std::fprintf(stderr, "%-60s segments %s, frames %d, open nodes %s\n", call.c_str(),
                         adapter_->GetSegmentManager()->ToString().c_str(), GraphicsDb_Open_Depth(),
                         adapter_->GetCurrentOpenNode() ? std::to_string(adapter_->GetCurrentOpenNode()->Id()).c_str()
                                                        : "none");
        }
        // Runs after calls that threw as well, so a half-finished operation must leave the node
        // tree and the segments in agreement.
        checker_->Check(adapter_->GetRootNode(), call);
    }
}

// The ranges set the weights: 12 of 64 values go to construction and 12 to marking, 10 to the
// builder, and a single one to the segment manager. The start of the range is subtracted, so each
// group sees numbers from 0. A draw of 30, for example, becomes playMarking(2), which removes all
// highlighting.
std::string HostCallSession::playOne()
{
    const unsigned op = in_.Below(64);
    if (op < 12) {
        return playConstruction(op);
    }
    if (op < 18) {
        return playStructure(op - 12);
    }
    if (op < 24) {
        return playGeometry();
    }
    if (op < 28) {
        return playAttribute();
    }
    if (op < 40) {
        return playMarking(op - 28);
    }
    if (op < 48) {
        return playQuery(op - 40);
    }
    if (op < 58) {
        return playBuilder();
    }
    if (op < 61) {
        return playLibrary(op - 58);
    }
    if (op < 63) {
        return playHost(op - 61);
    }
    return playSegmentManager();
}

// Calls the layer beneath the adapter directly, so segments can be opened and closed without the
// adapter's node calls. Opens and closes are drawn independently and need not balance.
std::string HostCallSession::playSegmentManager()
{
    KavloHoops::SegmentManager& segments = *adapter_->GetSegmentManager();
    switch (in_.Below(14)) {
    case 0:
        segments.OpenPicture();
        return "OpenPicture";
    case 1:
        segments.ClosePicture();
        return "ClosePicture";
    case 2: {
        // Ids are unsigned and keys signed, so the special id with all bits set arrives as key -1
        // and the upper half of the range as negative keys.
        const auto key = static_cast<long long>(id());
        segments.OpenSegment(key);
        return "OpenSegment key " + std::to_string(key);
    }
    case 3: {
        const RenderId path = renderId();
        segments.TryOpenSegment(path);
        return "TryOpenSegment " + path.ToString();
    }
    case 4: {
        const std::string name = libraryName();
        segments.OpenSegment(name.c_str());
        return "OpenSegment name '" + name + "'";
    }
    case 5:
        segments.CloseSegment();
        return "CloseSegment";
    case 6:
        segments.CloseAllOpenSegments();
        return "CloseAllOpenSegments";
    case 7: {
        const auto key = static_cast<long long>(id());
        segments.OpenGeometry(key);
        return "OpenGeometry " + std::to_string(key);
    }
    case 8:
        segments.CloseGeometry();
        return "CloseGeometry";
    case 9: {
        const auto key = static_cast<long long>(id());
        long long value = 0;
        // Reading takes whatever key was drawn, whether or not a value was set for it before; the
        // result is dropped, as the call itself is what is exercised.
        if (in_.Bool()) {
            segments.SetUserData(key, static_cast<long long>(id()));
        } else {
            segments.ShowUserData(key, value);
        }
        return "user data " + std::to_string(key);
    }
    case 10: {
        const auto key = static_cast<long long>(id());
        segments.IncludeSegment(key);
        return "IncludeSegment " + std::to_string(key);
    }
    case 11: {
        // (DeleteSegment is left out: deleting a node's segment behind the host tree is the caller's
        // doing; the adapter's DeleteNode is the host's way.)
        RenderId path;
        segments.GetCurrentRenderId(path);
        return "GetCurrentRenderId " + path.ToString();
    }
    case 12:
        segments.OpenLibrary();
        return "segment manager OpenLibrary";
    default:
        segments.CloseLibrary();
        return "segment manager CloseLibrary";
    }
}

// Creating draws its id through childId, which avoids the id of the open node, whereas opening
// uses id, so it can name a node that does not exist or the one already open. Closing calls are
// drawn on their own and may come with nothing open.
std::string HostCallSession::playConstruction(unsigned op)
{
    switch (op) {
    case 0:
        adapter_->StartConstruction(adapter_->GetRootNode());
        return "StartConstruction";
    case 1:
        adapter_->EndConstruction();
        return "EndConstruction";
    case 2:
    case 3: {
        const unsigned long long nodeId = id();
        adapter_->OpenNode(nodeId);
        return "OpenNode " + std::to_string(nodeId);
    }
    case 4:
    case 5: {
        const unsigned long long nodeId = childId();
        adapter_->CreateNode(nodeId, in_.WideText(6));
        return "CreateNode " + std::to_string(nodeId);
    }
    case 6: {
        const unsigned long long nodeId = childId();
        adapter_->CreateGeoNode(nodeId, in_.WideText(6));
        return "CreateGeoNode " + std::to_string(nodeId);
    }
    case 7:
    case 8:
        adapter_->CloseNode();
        return "CloseNode";
    case 9:
        adapter_->CloseAllOpenNodes();
        return "CloseAllOpenNodes";
    case 10:
        // Merged shells take the keys of the items they merge.
        checker_->ForgetItems();
        adapter_->CloseNodeAndOptimize();
        return "CloseNodeAndOptimize";
    default: {
        const RenderId path = renderId();
        adapter_->OpenNodes(path);
        return "OpenNodes " + path.ToString();
    }
    }
}

// Paths come from renderId, so deletions hit nodes that exist, paths that lead nowhere, and the
// empty path. A deletion may also remove a node that is open at that moment.
std::string HostCallSession::playStructure(unsigned op)
{
    switch (op) {
    case 0: {
        const RenderId path = renderId();
        adapter_->AddReference(path);
        return "AddReference " + path.ToString();
    }
    case 1: {
        const RenderId path = renderId();
        adapter_->DeleteNode(path);
        return "DeleteNode path " + path.ToString();
    }
    case 2: {
        const unsigned long long nodeId = id();
        // Takes a bare id instead of a path, so the adapter has to find the node by itself.
        adapter_->DeleteNode(nodeId);
        return "DeleteNode id " + std::to_string(nodeId);
    }
    case 3:
        adapter_->ClearAll();
        return "ClearAll";
    case 4: {
        const RenderId path = renderId();
        adapter_->Clear(path);
        return "Clear " + path.ToString();
    }
    default: {
        const RenderId path = renderId();
        adapter_->DeleteGeometry(path);
        return "DeleteGeometry " + path.ToString();
    }
    }
}

// Settles who owns a new item. It is offered to the open node through the adapter or the builder,
// and afterwards the node's own list is searched for it. If the item is there, the node owns it
// and the guard lets go; otherwise it joins looseItems_. Judging by the list and not by the call
// matters because either route may decline the item, and releasing it then would leak it.
void HostCallSession::keepOrAttach(AGeometryItem* item, bool attach)
{
    if (item == nullptr) {
        return;
    }
    std::unique_ptr<AGeometryItem> owned(item);
    GeoNode* node = adapter_->GetCurrentOpenNode();
    if (attach && node != nullptr) {
        if (in_.Bool()) {
            adapter_->AddGeometryItem(item);
        } else {
            builder_->AddGeometry(item);
        }
        const auto& items = node->Geometry();
        if (std::find(items.begin(), items.end(), item) != items.end()) {
            owned.release();
            return;
        }
    }
    looseItems_.push_back(std::move(owned));
}

// The kind, the id, the attach decision and the null decision are drawn up front for all kinds.
// Cases that make an item leave the switch with break and share the ending, which may colour the
// item and then hands it to keepOrAttach; the two that work on existing items return directly.
std::string HostCallSession::playGeometry()
{
    AGeometryItemFactory* factory = adapter_->GetGeometryItemFactory();
    const unsigned kind = in_.Below(10);
    const unsigned long long itemId = id();
    const bool attach = in_.Byte() < 200;
    // Now and then the host passes no array at all, whatever the counts say.
    const bool noArrays = in_.Byte() < 12;
    // Replaces the pointer but not the counts, so the factory may see a positive count with a null
    // array. Normals do not pass through here; they are null when their vector is empty.
    const auto array = [noArrays](auto& values) { return noArrays ? nullptr : values.data(); };
    AGeometryItem* item = nullptr;
    std::string name;
    switch (kind) {
    case 0:
    case 1: {
        // Mostly 0 to 5, otherwise an arbitrary integer, negative ones included.
        const int mode = in_.Byte() < 240 ? static_cast<int>(in_.Below(6)) : in_.Raw<int>();
        const int positionCount = count(in_);
        std::vector<float> positions = in_.Floats(static_cast<std::size_t>(std::max(positionCount, 0)));
        const int indexCount = count(in_);
        // positionCount counts floats, not points, hence the division by three. A count of 12
        // floats is 4 points, and the indices drawn are mostly 0 to 5.
        std::vector<int> triangleIndices = indices(in_, indexCount, positionCount / 3);
        const int normalCount = in_.Bool() ? count(in_) : 0;
        std::vector<float> normals = in_.Floats(static_cast<std::size_t>(std::max(normalCount, 0)));
        // An empty vector is passed as null while normalCount keeps its drawn value, so a null
        // array can come with a negative count.
        item = factory->CreateTriangleSet(itemId, array(positions), normals.empty() ? nullptr : normals.data(),
                                          array(triangleIndices), positionCount, normalCount, indexCount, mode);
        name = "CreateTriangleSet mode " + std::to_string(mode) + " positions " + std::to_string(positionCount) +
               " indices " + std::to_string(indexCount) + " normals " + std::to_string(normalCount);
        break;
    }
    case 2: {
        float position[3] = {in_.Float(), in_.Float(), in_.Float()};
        const FontAttr attr(in_.Float(), in_.Float(), in_.Float());
        const std::u16string text = in_.WideText(8);
        const std::u16string font = in_.WideText(12);
        item = factory->CreateText(itemId, text, font, position, attr, in_.Float());
        name = "CreateText";
        break;
    }
    case 3:
    case 4: {
        // Counts single coordinates, so it need not be a multiple of three: a draw of 4 describes
        // one point and a third of the next.
        const int coordinates = count(in_);
        std::vector<float> points = in_.Floats(static_cast<std::size_t>(std::max(coordinates, 0)));
        if (kind == 3) {
            item = factory->CreatePolyline(itemId, array(points), coordinates);
        } else {
            item = factory->CreateFilledPolyline(itemId, array(points), coordinates);
        }
        name = (kind == 3 ? "CreatePolyline " : "CreateFilledPolyline ") + std::to_string(coordinates);
        break;
    }
    case 5: {
        float position[3] = {in_.Float(), in_.Float(), in_.Float()};
        item = factory->CreateVertex(itemId, noArrays ? nullptr : position);
        name = "CreateVertex";
        break;
    }
    case 6: {
        const int pointCount = count(in_);
        // Here the count means points, unlike the coordinate counts of the polylines, so the array
        // needs three floats for each.
        std::vector<float> points = in_.Floats(static_cast<std::size_t>(std::max(pointCount, 0)) * 3);
        auto* cloud = factory->CreatePointCloud(itemId, pointCount, array(points));
        if (cloud != nullptr && in_.Bool()) {
            cloud->SetEnlarged(in_.Bool());
        }
        item = cloud;
        name = "CreatePointCloud " + std::to_string(pointCount);
        break;
    }
    case 7: {
        const int positionCount = count(in_);
        std::vector<float> positions = in_.Floats(static_cast<std::size_t>(std::max(positionCount, 0)));
        const int indexCount = count(in_);
        std::vector<int> quadIndices = indices(in_, indexCount, positionCount / 3);
        const int normalCount = in_.Bool() ? count(in_) : 0;
        std::vector<float> normals = in_.Floats(static_cast<std::size_t>(std::max(normalCount, 0)));
        item = factory->CreateQuadSet(itemId, array(positions), array(quadIndices), positionCount, indexCount,
                                      normals.empty() ? nullptr : normals.data(), normalCount);
        name = "CreateQuadSet positions " + std::to_string(positionCount) + " indices " +
               std::to_string(indexCount) + " normals " + std::to_string(normalCount);
        break;
    }
    case 8: {
        // Work on an item the host holds, or on one a node owns.
        AGeometryItem* target = nullptr;
        if (!looseItems_.empty() && in_.Bool()) {
            // Below needs a bound above zero, which the emptiness tests here and on the node's
            // geometry guarantee.
            target = looseItems_[in_.Below(static_cast<unsigned>(looseItems_.size()))].get();
        } else if (GeoNode* node = someNode()) {
            if (!node->Geometry().empty()) {
                target = node->Geometry()[in_.Below(static_cast<unsigned>(node->Geometry().size()))];
            }
        }
        if (target == nullptr) {
            return "item call without an item";
        }
        float center[3] = {};
        double transform[16];
        matrix(in_, transform);
        double distance = 0.0;
        switch (in_.Below(6)) {
        case 0:
            target->SetColor(color());
            break;
        case 1:
            target->GetCenter(center);
            break;
        case 2:
            target->Update(in_.Bool() ? transform : nullptr);
            break;
        case 3:
            // center has not been written in this branch, so the ray has a zero origin and a zero
            // direction.
            target->Test(Ray(center, center), distance);
            break;
        case 4:
            // Up to 23 floats, drawn without regard to how many vertices the item has.
            factory->SetVertexColors(target, in_.Floats(in_.Below(24)));
            break;
        default:
            // Saving comes first so that the restore has a colour to go back to.
            target->SaveColor();
            target->RestoreColor();
            break;
        }
        return "item call on " + std::to_string(target->ID());
    }
    default:
        if (!looseItems_.empty()) {
            // Erasing the owning pointer destroys the item, as a host would when it drops
            // something it never attached.
            looseItems_.erase(looseItems_.begin() + in_.Below(static_cast<unsigned>(looseItems_.size())));
        }
        return "destroy a held item";
    }
    // One byte value in eight colours the item before it is attached. The call further up does the
    // same to items that may already belong to a node.
    if (item != nullptr && in_.Byte() < 32) {
        factory->SetVertexColors(item, in_.Floats(in_.Below(24)));
    }
    keepOrAttach(item, attach);
    return name + " id " + std::to_string(itemId);
}

// Builds one attribute, or none for the null case, and offers it to the open node. As in
// keepOrAttach, ownership follows from what the node holds afterwards.
std::string HostCallSession::playAttribute()
{
    Attribute* attribute = nullptr;
    std::string name;
    switch (in_.Below(7)) {
    case 0:
        attribute = new AttributeColor(color(), in_.Bool());
        name = "color";
        break;
    case 1: {
        double m[16];
        matrix(in_, m);
        // The flag and the pointer are drawn apart, so a missing matrix occurs with either flag.
        attribute = new AttributeTransform(in_.Bool() ? m : nullptr, in_.Bool());
        name = "transform";
        break;
    }
    case 2:
        attribute = new AttributeVisibility(in_.Bool());
        name = "visibility";
        break;
    case 3: {
        const std::string style = in_.Bool() ? std::string(pickFrom(in_, kLineStyles)) : in_.Text(8);
        attribute = new AttributeLineStyle(style, in_.Float());
        name = "line style '" + style + "'";
        break;
    }
    case 4:
        attribute = new AttributeFilter(static_cast<int>(pickFrom(in_, kEntityTypes)));
        name = "filter";
        break;
    case 5:
        attribute = new AttributeHighlight();
        name = "highlight";
        break;
    default:
        name = "null";
        break;
    }
    // The node takes what it stores; anything else stays the host's.
    GeoNode* node = adapter_->GetCurrentOpenNode();
    std::unique_ptr<Attribute> owned(attribute);
    // Releases the guard when the node returns this very object for its type. Without the release,
    // the attribute would be deleted while the node still holds it; without the guard, a declined
    // one would leak. With no open node or a null attribute there is nothing to compare.
    const auto keepIfStored = [&]() {
        if (attribute != nullptr && node != nullptr && node->GetAttribute(attribute->GetType()) == attribute) {
            owned.release();
        }
    };
    try {
        adapter_->SetAttribute(attribute);
    } catch (...) {
        // SetAttribute may throw after the node has stored the attribute, so ownership is settled
        // here as well before the exception goes on to Run.
        keepIfStored();
        throw;
    }
    keepIfStored();
    return "SetAttribute " + name;
}

// Marks and unmarks in arbitrary order, so removing a mark that was not set and setting one twice
// both occur. The strategies are also driven directly, past the adapter's own Highlight and Select
// calls.
std::string HostCallSession::playMarking(unsigned op)
{
    switch (op) {
    case 0: {
        const RenderId target = renderId();
        adapter_->Highlight(target);
        return "Highlight " + target.ToString();
    }
    case 1: {
        // Zero to three targets, each drawn separately, so the list can be empty, repeat a path or
        // contain empty paths.
        std::vector<RenderId> targets(in_.Below(4));
        for (RenderId& target : targets) {
            target = renderId();
        }
        adapter_->Highlight(targets);
        return "Highlight list of " + std::to_string(targets.size());
    }
    case 2:
        adapter_->UnHighlight();
        return "UnHighlight all";
    case 3: {
        const RenderId target = renderId();
        adapter_->UnHighlight(target);
        return "UnHighlight " + target.ToString();
    }
    case 4: {
        const RenderId target = renderId();
        adapter_->Select(target);
        return "Select " + target.ToString();
    }
    case 5:
        adapter_->UnSelect();
        return "UnSelect all";
    case 6: {
        const RenderId target = renderId();
        adapter_->UnSelect(target);
        return "UnSelect " + target.ToString();
    }
    case 7: {
        const RenderId target = renderId();
        adapter_->IsHighlighted(target);
        return "IsHighlighted " + target.ToString();
    }
    case 8:
    case 9: {
        IViewDoUndoStrategy* strategy = op == 8 ? adapter_->HideStrategy() : adapter_->HighlightStrategy();
        const std::string which = op == 8 ? "hide " : "highlight strategy ";
        const RenderId target = renderId();
        switch (in_.Below(4)) {
        case 0:
            strategy->Do(target);
            return which + "Do " + target.ToString();
        case 1:
            strategy->Undo(target);
            return which + "Undo " + target.ToString();
        case 2:
            strategy->IsDone(target);
            return which + "IsDone " + target.ToString();
        default:
            strategy->UndoAll();
            return which + "UndoAll";
        }
    }
    default: {
        // SetAdditive belongs to the concrete bridge and not to the strategy interface, so the
        // cast is needed, and another kind of strategy is passed over.
        auto* highlight = dynamic_cast<KavloHoops::HighlightStrategyHoopsBridge*>(adapter_->HighlightStrategy());
        if (highlight != nullptr) {
            highlight->SetAdditive(in_.Bool());
        }
        return "highlight strategy SetAdditive";
    }
    }
}

// Results are mostly dropped, since the check in Run judges the state a query leaves. Successful
// picks are the exception: they are kept in lastPick_.
std::string HostCallSession::playQuery(unsigned op)
{
    switch (op) {
    case 0:
    case 1: {
        const int x = pixel();
        const int y = pixel();
        RenderId picked;
        if (adapter_->PickVisual(x, y, picked)) {
            // renderId hands this path out again, so a later call can highlight, hide or delete
            // what was picked. A failed pick keeps the earlier one.
            lastPick_ = picked;
        }
        return "PickVisual " + std::to_string(x) + " " + std::to_string(y);
    }
    case 2: {
        const float origin[3] = {in_.Float(), in_.Float(), in_.Float()};
        const float direction[3] = {in_.Float(), in_.Float(), in_.Float()};
        RenderId picked;
        if (adapter_->PickVisual(Ray(origin, direction), picked)) {
            lastPick_ = picked;
        }
        return "PickVisual ray";
    }
    case 3: {
        float x = 0, y = 0, z = 0;
        adapter_->PickPointOnModel(pixel(), pixel(), x, y, z);
        return "PickPointOnModel";
    }
    case 4: {
        const RenderId target = renderId();
        VizBox box;
        adapter_->GetBox(target, box);
        return "GetBox " + target.ToString();
    }
    case 5: {
        VizBox box;
        adapter_->GetBox(EntityId(id(), id(), pickFrom(in_, kEntityTypes)), box);
        return "GetBox entity";
    }
    case 6: {
        const RenderId target = renderId();
        EntityType type = EntityTypeNone;
        adapter_->QueryEntityType(target, type);
        return "QueryEntityType " + target.ToString();
    }
    default: {
        std::string text;
        adapter_->GetSceneStructure(text, in_.Bool());
        return "GetSceneStructure";
    }
    }
}

// Begin and end calls are drawn independently, so scopes can be closed in the wrong order, nested
// oddly or left open. Since the builder works on the same adapter as the other groups, nodes may
// also be opened and closed behind its back between two builder calls.
std::string HostCallSession::playBuilder()
{
    SceneBuilder& b = *builder_;
    const unsigned op = in_.Below(30);
    switch (op) {
    case 0:
        b.ConstructionBegin();
        return "ConstructionBegin";
    case 1:
        b.ConstructionEnd();
        return "ConstructionEnd";
    case 2: {
        const unsigned long long sceneId = childId();
        b.SceneBegin(sceneId, in_.WideText(4));
        return "SceneBegin " + std::to_string(sceneId);
    }
    case 3:
        b.SceneEnd();
        return "SceneEnd";
    case 4: {
        const unsigned long long containerId = childId();
        const bool library = in_.Bool();
        b.ContainerBegin(containerId, in_.WideText(4),
                         library ? SceneBuilder::ContainerLibrary : SceneBuilder::ContainerOrdinary);
        return std::string("ContainerBegin ") + (library ? "library " : "") + std::to_string(containerId);
    }
    case 5:
        b.ContainerEnd();
        return "ContainerEnd";
    case 6: {
        const unsigned long long bodyId = childId();
        b.BodyBegin(bodyId, in_.WideText(4));
        return "BodyBegin " + std::to_string(bodyId);
    }
    case 7: {
        const unsigned long long bodyId = childId();
        b.BodyBegin(bodyId, in_.WideText(4), color());
        return "BodyBegin coloured " + std::to_string(bodyId);
    }
    case 8:
        b.BodyEnd();
        return "BodyEnd";
    case 9: {
        const EntityType type = pickFrom(in_, kEntityTypes);
        b.EntityTypeBegin(type, in_.WideText(4));
        return "EntityTypeBegin " + std::to_string(static_cast<int>(type));
    }
    case 10:
        b.EntityTypeEnd();
        return "EntityTypeEnd";
    case 11: {
        const unsigned long long entityId = childId();
        b.EntityBegin(entityId, in_.WideText(4));
        return "EntityBegin " + std::to_string(entityId);
    }
    case 12: {
        const unsigned long long entityId = childId();
        b.EntityBegin(entityId, in_.WideText(4), color());
        return "EntityBegin coloured " + std::to_string(entityId);
    }
    case 13:
        b.EntityEnd();
        return "EntityEnd";
    case 14: {
        const unsigned long long levelId = childId();
        b.SceneLevelBegin(levelId, in_.WideText(4));
        return "SceneLevelBegin " + std::to_string(levelId);
    }
    case 15:
        b.SceneLevelEnd();
        return "SceneLevelEnd";
    case 16: {
        const RenderId target = renderId();
        b.Clear(target);
        return "builder Clear " + target.ToString();
    }
    case 17:
        b.SetColor(color(), in_.Bool());
        return "builder SetColor";
    case 18: {
        const std::string style = pickFrom(in_, kLineStyles);
        b.SetLineStyle(style, in_.Float());
        return "builder SetLineStyle '" + style + "'";
    }
    case 19: {
        double m[16];
        matrix(in_, m);
        b.SetTransformation(in_.Bool() ? m : nullptr);
        return "builder SetTransformation";
    }
    case 20:
    case 21: {
        RenderId built;
        const EntityId entity(id(), id(), pickFrom(in_, kEntityTypes));
        if (op == 20) {
            b.BuildRenderId(built, pickFrom(in_, kEntityTypes), entity, color(), color());
        } else {
            b.BuildRenderId(built, entity, color(), color());
        }
        // Feeds a path put together by the builder into the pool of renderId, although it may
        // describe an entity that is not in the tree.
        if (in_.Bool()) {
            lastPick_ = built;
        }
        return "BuildRenderId";
    }
    case 22: {
        const RenderId target = renderId();
        EntityId entity;
        b.ExtractEntityId(target, entity);
        return "ExtractEntityId " + target.ToString();
    }
    case 23: {
        const RenderId target = renderId();
        b.Delete(target);
        return "builder Delete " + target.ToString();
    }
    case 24: {
        const RenderId target = renderId();
        b.MoveGeometryFrom(target);
        return "MoveGeometryFrom " + target.ToString();
    }
    case 25: {
        const RenderId target = renderId();
        b.AddReference(target);
        return "builder AddReference " + target.ToString();
    }
    case 26: {
        const int filter = static_cast<int>(pickFrom(in_, kEntityTypes));
        b.SetFilter(filter);
        return "SetFilter " + std::to_string(filter);
    }
    case 27:
        // Destroys the object b refers to, so b must not be used after this line.
        replaceBuilder();
        return "new scene builder";
    case 28:
        // Without an adapter the builder stays in use, and the following builder calls run in that
        // state until an adapter is set again or the builder is replaced.
        b.SetAdapter(in_.Bool() ? nullptr : adapter_.get());
        return "builder SetAdapter";
    default: {
        const RenderId target = renderId();
        EntityId entity;
        adapter_->Convert(target, entity);
        return "Convert " + target.ToString();
    }
    }
}

// The key of a library reference is an ordinary id draw and is not tied to the library name, so
// the two seldom belong together.
std::string HostCallSession::playLibrary(unsigned op)
{
    switch (op) {
    case 0: {
        const std::string name = libraryName();
        adapter_->OpenLibrary(name);
        return "OpenLibrary '" + name + "'";
    }
    case 1:
        adapter_->CloseLibrary();
        return "CloseLibrary";
    default: {
        const unsigned long long referenceId = id();
        const std::string name = libraryName();
        const unsigned long long key = id();
        adapter_->AddLibraryReference(referenceId, name, key);
        return "AddLibraryReference " + std::to_string(referenceId) + " '" + name + "' " + std::to_string(key);
    }
    }
}

std::string HostCallSession::playHost(unsigned op)
{
    switch (op) {
    case 0: {
        const bool allow = in_.Bool();
        // Stays in force for the calls that follow until another draw changes it or the session
        // ends. Run catches what is then thrown.
        SetAllowThrow(allow);
        return allow ? "allow throwing" : "forbid throwing";
    }
    case 1: {
        RenderingOptions* options = adapter_->GetDisplayOptions();
        switch (in_.Below(8)) {
        case 0:
            options->SetDisplayFaces(in_.Bool());
            break;
        case 1:
            options->SetDisplayEdges(in_.Bool());
            break;
        case 2:
            options->SetDisplayTessellation(in_.Bool());
            break;
        case 3:
            options->SetDisplayPMI(in_.Bool());
            break;
        case 4:
            options->SetHighlightColor(color());
            break;
        case 5:
            options->SetDefaultVertexColor(color());
            break;
        case 6:
            options->SetDisplayClouds(in_.Bool());
            break;
        default:
            options->NotifyListeners();
            break;
        }
        return "rendering options";
    }
    default:
        switch (in_.Below(8)) {
        case 0: {
            const int index = static_cast<int>(in_.Below(14)) - 2;
            adapter_->Filters()->SetFilterDisplayed(index, in_.Bool());
            return "SetFilterDisplayed " + std::to_string(index);
        }
        case 1: {
            const int index = static_cast<int>(in_.Below(14)) - 2;
            adapter_->Filters()->IsFilterDisplayed(index);
            return "IsFilterDisplayed " + std::to_string(index);
        }
        case 2:
            adapter_->Filters()->ApplyRenderingOptions(*adapter_->GetDisplayOptions());
            return "ApplyRenderingOptions";
        case 3: {
            const int filter = static_cast<int>(pickFrom(in_, kEntityTypes));
            adapter_->SetFilterId(filter);
            return "SetFilterId " + std::to_string(filter);
        }
        case 4: {
            XmlReport report;
            const long long key = in_.Bool() ? adapter_->GetSegmentManager()->GetPictureKey()
                                             : static_cast<long long>(id());
            adapter_->GetSegmentManager()->GetSegmentReport(key, report);
            return "GetSegmentReport " + std::to_string(key);
        }
        case 5:
            if (secondAdapter_ != nullptr) {
                secondAdapter_.reset();
                return "destroy the second adapter";
            }
            secondAdapter_ = std::make_unique<FuzzAdapter>();
            secondAdapter_->GetSegmentManager()->SetPicture(kPictureAlias);
            return "make a second adapter";
        case 6:
            if (GeoNode* source = someNode()) {
                if (in_.Bool()) {
                    adapter_->CopyNodeAttributesFrom(*source);
                    return "CopyNodeAttributesFrom " + std::to_string(source->Id());
                }
                adapter_->TransferNodeGeometryFrom(*source);
                return "TransferNodeGeometryFrom " + std::to_string(source->Id());
            }
            return "node call without a node";
        default:
            if (in_.Bool()) {
                adapter_->OpenTopNode();
                return "OpenTopNode";
            }
            adapter_->CloseTopNode();
            return "CloseTopNode";
        }
    }
}

unsigned long long HostCallSession::childId()
{
    // A child named like the node it is created in (a container 1 under the root 1, say) is documented
    // host misuse: node ids are unique in a host tree, and key paths through such a pair read one level
    // off. The session does not play it.
    const unsigned long long value = id();
    const GeoNode* open = adapter_->GetCurrentOpenNode();
    // Moves to the next number: with node 7 open, a draw of 7 becomes 8. The largest id wraps
    // around to 0. The comparison covers the open node alone, so ids can still repeat among
    // siblings.
    return open != nullptr && open->Id() == value ? value + 1 : value;
}

// Bytes below 176 give 1 to 12, for example 1 + 30 % 12 = 7. The pool is small so that later calls
// often name a node or item created before. The next 64 byte values pick from the boundary table,
// and the remaining 16 take eight raw bytes.
unsigned long long HostCallSession::id()
{
    const std::uint8_t kind = in_.Byte();
    if (kind < 176) {
        return 1 + kind % 12;
    }
    if (kind < 240) {
        return pickFrom(in_, kSpecialIds);
    }
    return in_.Raw<unsigned long long>();
}

// Draws a path from one of four sources: made-up ids, a node in the tree, the last pick or the
// current selection. The first mostly leads nowhere, while the second lets calls reach real nodes
// at any depth. Several sources can yield an empty path, so callers pass those on too.
KavloCore::RenderId HostCallSession::renderId()
{
    switch (in_.Below(6)) {
    case 0:
    case 1: {
        RenderId path;
        const unsigned length = in_.Below(7);
        for (unsigned i = 0; i < length; ++i) {
            path.AddValue(id());
        }
        return path;
    }
    case 2:
    case 3: {
        GeoNode* node = someNode();
        if (node == nullptr) {
            return RenderId();
        }
        // The node returns a new object that the caller owns; it is copied into the result and
        // freed on leaving the scope.
        std::unique_ptr<RenderId> path(node->GetRenderId());
        RenderId result = path ? *path : RenderId();
        if (in_.Bool() && !node->Geometry().empty()) {
            // Appending the id of one of the node's items makes the path point at a piece of
            // geometry instead of the node.
            result.AddValue(node->Geometry()[in_.Below(static_cast<unsigned>(node->Geometry().size()))]->ID());
        }
        return result;
    }
    case 4:
        return lastPick_;
    default: {
        SelectionHolder* holder = adapter_->GetSelectionHolder();
        // Has to come before the draw, because Below divides by the count.
        if (holder->IsEmpty()) {
            return RenderId();
        }
        return (*holder)[static_cast<int>(in_.Below(static_cast<unsigned>(holder->Count())))];
    }
    }
}

// Most draws give channels from 0 to 255; the others use sixteen bits and reach 65535, beyond the
// usual range of a channel.
KavloCore::RGBAColor HostCallSession::color()
{
    if (in_.Byte() < 200) {
        return RGBAColor(in_.Byte(), in_.Byte(), in_.Byte(), in_.Byte());
    }
    return RGBAColor(in_.Raw<unsigned short>(), in_.Raw<unsigned short>(), in_.Raw<unsigned short>(),
                     in_.Raw<unsigned short>());
}

// Gives -8 to 647, so positions just outside the window occur on both sides: a 16-bit draw of 1000
// becomes 1000 % 656 - 8 = 336. The same range serves for y, where values from 480 up lie below
// the window. Other bytes give an arbitrary integer.
int HostCallSession::pixel()
{
    const std::uint8_t kind = in_.Byte();
    if (kind < 224) {
        return static_cast<int>(in_.Below(kWindowWidth + 16)) - 8;
    }
    return in_.Raw<int>();
}

// Shares its table between opening and referencing libraries, so a reference can meet a library
// opened earlier under the same name.
std::string HostCallSession::libraryName()
{
    return in_.Byte() < 224 ? std::string(pickFrom(in_, kLibraryNames)) : in_.Text(12);
}

// Walks the tree from the root with an explicit stack, so a deep tree does not use up the call
// stack. The list stops at kMaxNodesListed, and without a root it stays empty.
void HostCallSession::collectNodes(std::vector<GeoNode*>& nodes)
{
    std::set<GeoNode*> seen;
    std::vector<GeoNode*> work;
    if (adapter_->GetRootNode() != nullptr) {
        work.push_back(adapter_->GetRootNode());
    }
    while (!work.empty() && static_cast<int>(nodes.size()) < kMaxNodesListed) {
        GeoNode* node = work.back();
        work.pop_back();
        // A node can be reached through more than one parent when it is referenced. The set lists
        // it once and also ends the walk if references form a loop. It is used for membership
        // alone, so its ordering by address does not affect the order of the list.
        if (!seen.insert(node).second) {
            continue;
        }
        nodes.push_back(node);
        // Plain geometry nodes have no children, so the walk goes deeper only where the cast
        // succeeds.
        if (auto* group = dynamic_cast<Node*>(node)) {
            for (const auto& entry : group->Children()) {
                work.push_back(entry.second);
            }
        }
    }
}

// Collects afresh on each call, because earlier calls may have deleted nodes and a kept pointer
// could dangle. Returns null when there is no root, which callers have to handle.
KavloCore::GeoNode* HostCallSession::someNode()
{
    std::vector<GeoNode*> nodes;
    collectNodes(nodes);
    if (nodes.empty()) {
        return nullptr;
    }
    return nodes[in_.Below(static_cast<unsigned>(nodes.size()))];
}

} // namespace KavloFuzz
