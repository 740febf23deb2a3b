#pragma once

#include "KavloHoopsExport.h"
#include "kavlocore/AFilterManager.h"
#include "kavlocore/RGBAColor.h"

#include <map>
#include <string>

namespace KavloHoops {

// Shows and hides whole categories of geometry by entity kind. Every filter is a style segment in
// the style library; a node styled with it (View3DAdapterHoops::SetFilterId) follows whatever
// visibility the filter manager switches inside that style segment.
//
// The style library is one segment for the whole process and is shared by every live filter
// manager (StyleLibraryUsers): whoever finds a style segment new sets it up, and the last live
// filter manager deletes the library with everything in it.
class KAVLOHOOPS_API FilterManagerHoops : public KavloCore::AFilterManager {
public:
    static constexpr int FilterCount = 10;

    FilterManagerHoops();
    ~FilterManagerHoops() override;
    FilterManagerHoops(const FilterManagerHoops&) = delete;
    FilterManagerHoops& operator=(const FilterManagerHoops&) = delete;

    // False for an index outside 0 to 9.
    bool IsFilterDisplayed(const int& index) override;
    // Stores the flag and applies the filter; an index outside 0 to 9 changes nothing.
    void SetFilterDisplayed(const int& index, const bool& displayed) override;
    // Takes the five display switches, the tessellation switch and its edge colour, then applies
    // all ten filters.
    void ApplyRenderingOptions(const KavloCore::RenderingOptions& options) override;

private:
    void createStyleLibrary();
    // On the open style segment of the index.
    void applyCreationSettings(int index);
    void applyFilter(const int& index);
    void applyAllFilters();

    bool displayFlags[FilterCount];
    long long filterSegmentKeys[FilterCount];
    long long styleLibraryKey;
    std::map<int, std::string> visibilityLists;
    bool displayTessellation;
    KavloCore::RGBAColor tessellationEdgeColor;
};

} // namespace KavloHoops
