/*
 * Carries out pick and hide requests on the built scene and writes a text line for each result. A
 * pixel is first turned into a render id by the adapter; the scene then maps that id to a body to
 * hide or to an entity to describe. CheckPixels does not run by itself, so it has to be called
 * before Hide and Pick.
 */
#include "Interaction.h"

#include "SceneConstruction.h"
#include "ViewerError.h"
#include "ViewerHost.h"

#include "bridge/View3DAdapterHoops.h"
#include "kavlocore/IViewDoUndoStrategy.h"

namespace KavloView {
namespace {

// The words are part of the printed report, and the scene test looks for "faces" among them. Types
// without a case still print, as "other" beside their number.
const char* TypeName(KavloCore::EntityType type)
{
    switch (type) {
    case KavloCore::EntityTypeVertex:
        return "vertex";
    case KavloCore::EntityTypeEdge:
        return "edge";
    case KavloCore::EntityTypeFace:
        return "faces";
    case KavloCore::EntityTypePointCloud:
        return "point cloud";
    case KavloCore::EntityTypePMI:
        return "pmi";
    case KavloCore::EntityTypeText:
        return "text";
    default:
        return "other";
    }
}

std::string PixelText(const PixelPosition& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

} // namespace

void Interaction::CheckPixels(const ViewerOptions& options) const
{
    for (const auto* list : {&options.picks, &options.hides}) {
        for (const PixelPosition& p : *list) {
            // Pixels count from 0, so in a window 320 wide x = 319 passes and x = 320 throws. The
            // first bad pixel ends the check, picks before hides.
            if (p.x < 0 || p.y < 0 || p.x >= host_.Width() || p.y >= host_.Height()) {
                throw ViewerError(std::string(list == &options.picks ? "--pick " : "--hide ") + PixelText(p) +
                                  " lies outside the " + std::to_string(host_.Width()) + "x" +
                                  std::to_string(host_.Height()) + " window");
            }
        }
    }
}

void Interaction::Hide(const PixelPosition& pixel)
{
    KavloCore::RenderId picked;
    KavloCore::RenderId body;
    // Body is asked only after a hit. A hit that belongs to no body is reported like an empty
    // pixel, and nothing is hidden.
    if (!host_.Adapter().PickVisual(pixel.x, pixel.y, picked) || !scene_.Body(picked, body)) {
        out_ << "hide " << PixelText(pixel) << ": nothing there\n";
        return;
    }
    host_.HideStrategy().Do(body);
    out_ << "hide " << PixelText(pixel) << ": body " << body.ToString() << "\n";
}

void Interaction::Pick(const PixelPosition& pixel, bool addToSelection)
{
    KavloHoops::View3DAdapterHoops& adapter = host_.Adapter();
    KavloCore::RenderId picked;
    if (!adapter.PickVisual(pixel.x, pixel.y, picked)) {
        out_ << "pick " << PixelText(pixel) << ": nothing there\n";
        return;
    }
    out_ << "pick " << PixelText(pixel) << ": render id " << picked.ToString() << "\n";
    KavloCore::EntityId entity;
    // The entity and the model point are extras: when either lookup fails its line is left out,
    // and the picked id is still marked below.
    if (scene_.Entity(picked, entity)) {
        out_ << "  entity " << entity.id << ", parent " << entity.parentId << ", type "
             << static_cast<int>(entity.type) << " (" << TypeName(entity.type) << ")\n";
    }
    float x = 0;
    float y = 0;
    float z = 0;
    if (adapter.PickPointOnModel(pixel.x, pixel.y, x, y, z)) {
        out_ << "  model point " << x << " " << y << " " << z << "\n";
    }
    // Selected picks stay marked together across several calls, which the scene test checks by
    // counting highlighted pixels.
    if (addToSelection) {
        adapter.Select(picked);
    } else {
        adapter.Highlight(picked);
    }
}

} // namespace KavloView
