/*
 * Shows and hides categories of content by rewriting visibility settings inside shared style
 * segments. The constructor joins the users of the library, opens or creates the segments and
 * stores their keys, but applies no filter. SetFilterDisplayed and ApplyRenderingOptions store
 * flags first and then call applyFilter, which reads the flags, the tessellation state and the
 * stored keys. The settings go to whichever segment is open, so each block of them sits between an
 * open and its close.
 */
#include "filters/FilterManagerHoops.h"

#include "filters/FilterStyleNames.h"
#include "filters/StyleLibraryUsers.h"
#include "hoops/hc.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/RenderingOptions.h"

#include <cstddef>

namespace KavloHoops {

namespace {

// One row per filter index. Indices 0 to 2 share the vertex style segment; 8 and 9 carry their
// index in the name, not an entity type.
struct FilterDefinition {
    // SegmentName turns this into the segment's name, so rows with equal values share one segment.
    int nameValue;
    const char* userOption;
    // Comma-separated categories without a state; applyFilter adds "= on" or "= off" to each
    // piece.
    const char* visibilityList;
};

// A row's position is the filter index that displayFlags, ApplyRenderingOptions and the index
// constants below rely on, so rows cannot be reordered alone.
const FilterDefinition Filters[FilterManagerHoops::FilterCount] = {
    {KavloCore::EntityTypeVertex, "stylefor=topology", "markers only"},
    {KavloCore::EntityTypeVertex, "stylefor=topology", "lines"},
    {KavloCore::EntityTypeVertex, "stylefor=topology", "faces"},
    {KavloCore::EntityTypePointCloud, "stylefor=clouds", "markers"},
    {KavloCore::EntityTypePMI, "stylefor=pmi", "lines, polygons, text, markers"},
    {KavloCore::EntityTypeVis, "stylefor=vis", "text"},
    {KavloCore::EntityTypeText, "stylefor=text", "geometry"},
    {KavloCore::EntityTypeConstruction, "stylefor=construction", "geometry"},
    {8, "stylefor=undefined", "geometry"},
    {9, "stylefor=undefined", "geometry"},
};

constexpr int CloudsFilter = 3;
constexpr int PmiFilter = 4;
constexpr int FacesFilter = 2;
constexpr int LastTopologyFilter = 2;

const KavloCore::RGBAColor InitialTessellationEdgeColor(0, 151, 223, 255);

const char* const LightsOn = "lights = on";
const char* const LightsOff = "lights = off";

// Settings every style segment gets when it is set up.
const char* const CreationVisibility[] = {"geometry = off", "lights = on", "cutting planes = on",
                                          "cut geometry = on"};
const char* const CloudMarkerSymbol = ".";
const char* const PmiHeuristics = "culling = off";
// Every style segment gets a user option when it is set up, so one without is new.
const char* const SetUpProbe = "user options";

// Settings of applyFilter.
const char* const CuttingPlanesOn = "cutting planes = on";
const char* const CutGeometryOn = "cut geometry = on";
const char* const CutGeometryOff = "cut geometry = off";
const char* const CategoryOn = "= on";
const char* const CategoryOff = "= off";
const char* const EdgesOn = "edges = on";
const char* const EdgesOff = "edges = off";
const char* const EdgeColorLock = "attribute lock = ( color = edges )";
const char* const EdgeChannel = "edges";
const char* const ColorSpace = "RGB";
constexpr char ListSeparator = ',';

bool isFilterIndex(const int index)
{
    return index >= 0 && index < FilterManagerHoops::FilterCount;
}

} // namespace

FilterManagerHoops::FilterManagerHoops()
    : displayFlags{}, styleLibraryKey(-1), displayTessellation(false),
      tessellationEdgeColor(InitialTessellationEdgeColor)
{
    for (long long& key : filterSegmentKeys) {
        key = -1;
    }
    // applyFilter reads this map with operator[], which would insert an empty list for a missing
    // index, so every index gets its entry here.
    for (int index = 0; index < FilterCount; ++index) {
        visibilityLists.emplace(index, Filters[index].visibilityList);
    }
    if (styleLibraryKey == -1) {
        createStyleLibrary();
    }
}

// Leave stands first in the condition so that this user is counted out even when no usable library
// key was obtained.
FilterManagerHoops::~FilterManagerHoops()
{
    // The library is shared: only the last live filter manager takes it away, hidden style included.
    if (StyleLibraryUsers::Leave() && styleLibraryKey < -1) {
        HC_Delete_By_Key(styleLibraryKey);
    }
    styleLibraryKey = -1;
    for (long long& key : filterSegmentKeys) {
        key = -1;
    }
}

bool FilterManagerHoops::IsFilterDisplayed(const int& index)
{
    return isFilterIndex(index) && displayFlags[index];
}

void FilterManagerHoops::SetFilterDisplayed(const int& index, const bool& displayed)
{
    if (!isFilterIndex(index)) {
        return;
    }
    displayFlags[index] = displayed;
    applyFilter(index);
}

void FilterManagerHoops::ApplyRenderingOptions(const KavloCore::RenderingOptions& options)
{
    // Only indices 0 to 4 have a switch in the options. Filters 5 to 9 keep their flags, which
    // start as false, and are merely applied again.
    displayFlags[0] = options.GetDisplayVertices();
    displayFlags[1] = options.GetDisplayEdges();
    displayFlags[2] = options.GetDisplayFaces();
    displayFlags[CloudsFilter] = options.GetDisplayClouds();
    displayFlags[PmiFilter] = options.GetDisplayPMI();
    displayTessellation = options.GetDisplayTessellation();
    tessellationEdgeColor = options.GetDefaultTessEdgeColor();
    applyAllFilters();
}

// Every filter manager opens the same style segments by name. Only a segment that carries no
// settings yet gets its creation settings: one that another live filter manager set up keeps the
// filters that its adapter applied.
void FilterManagerHoops::createStyleLibrary()
{
    // Joining comes before the first open, so the count already covers the library while it is
    // being built. If a later step throws, the destructor of this unfinished object does not run,
    // and the handler has to undo the Join.
    StyleLibraryUsers::Join();
    try {
        styleLibraryKey = HC_Open_Segment(FilterStyleNames::StyleLibrary);
        for (int index = 0; index < FilterCount; ++index) {
            const std::string name = FilterStyleNames::SegmentName(Filters[index].nameValue);
            filterSegmentKeys[index] = HC_Open_Segment(name.c_str());
            // Index 0 sets up the vertex segment; indices 1 and 2 reopen it, find its user option
            // and leave it as it is.
            if (HC_Show_Existence(SetUpProbe) == 0) {
                applyCreationSettings(index);
            }
            HC_Close_Segment();
        }
        HC_Close_Segment();
    } catch (...) {
        StyleLibraryUsers::Leave();
        throw;
    }
}

// Geometry starts switched off, so a new style hides its content until applyFilter turns
// categories on. The PMI branch must follow the loop, because the loop switches the lights on and
// the later setting replaces it.
void FilterManagerHoops::applyCreationSettings(const int index)
{
    for (const char* setting : CreationVisibility) {
        HC_Set_Visibility(setting);
    }
    HC_Set_User_Options(Filters[index].userOption);
    if (index == CloudsFilter) {
        HC_Set_Marker_Symbol(CloudMarkerSymbol);
    }
    if (index == PmiFilter) {
        HC_Set_Visibility(LightsOff);
        HC_Set_Heuristics(PmiHeuristics);
    }
}

// Expects an index from 0 to 9 and does not check it; SetFilterDisplayed does so beforehand. The
// segment is opened by its stored key, so the library need not be open.
void FilterManagerHoops::applyFilter(const int& index)
{
    const bool displayed = displayFlags[index];
    HC_Open_Segment_By_Key(filterSegmentKeys[index]);
    HC_Set_Visibility(CuttingPlanesOn);
    HC_Set_Visibility(CutGeometryOn);

    // Each piece keeps its blanks: " polygons" becomes " polygons= off".
    const std::string list = visibilityLists[index];
    const char* const state = displayed ? CategoryOn : CategoryOff;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = list.find(ListSeparator, begin);
        // A length of npos makes substr take the rest of the list, which handles the last piece.
        // For a hidden PMI filter the four calls send "lines= off", " polygons= off", " text= off"
        // and " markers= off".
        const std::size_t length = end == std::string::npos ? std::string::npos : end - begin;
        const std::string setting = list.substr(begin, length) + state;
        HC_Set_Visibility(setting.c_str());
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }

    // Cut geometry was switched on above and goes off again for a hidden topology filter. Indices
    // 0 to 2 write this setting to the same segment, so the one applied last decides it.
    if (index <= LastTopologyFilter && !displayed) {
        HC_Set_Visibility(CutGeometryOff);
    }
    // PMI is left out so that it keeps the unlit state from its creation settings and gets no
    // tessellation edges.
    if (index != PmiFilter) {
        HC_Set_Visibility(LightsOn);
        if (displayTessellation) {
            // This reads the flag of the faces filter, whatever index is being applied: with faces
            // hidden, the tessellation edges are drawn unlit.
            if (!displayFlags[FacesFilter]) {
                HC_Set_Visibility(LightsOff);
            }
            HC_Set_Visibility(EdgesOn);
            HC_Set_Rendering_Options(EdgeColorLock);
            // The channels are scaled from 0 to 255 down to 0 to 1; the initial colour 0, 151, 223
            // becomes about 0, 0.592, 0.875. Alpha is not passed on.
            HC_Set_Color_By_Value(EdgeChannel, ColorSpace, tessellationEdgeColor.red / 255.0,
                                  tessellationEdgeColor.green / 255.0, tessellationEdgeColor.blue / 255.0);
        } else {
            HC_Set_Visibility(EdgesOff);
        }
    }
    HC_Close_Segment();
}

void FilterManagerHoops::applyAllFilters()
{
    // Ascending order matters for the shared vertex segment: faces, index 2, come last of the
    // three and settle its cut geometry.
    for (int index = 0; index < FilterCount; ++index) {
        applyFilter(index);
    }
}

} // namespace KavloHoops
