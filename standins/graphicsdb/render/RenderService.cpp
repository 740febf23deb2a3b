/*
 * Turns one render request into bytes in the caller's buffer. Every argument check comes before
 * the first write to rgba, so an early return leaves the image untouched. After the checks a
 * RenderTarget is cleared, SceneRenderer draws the segment into it, and only then are its texels
 * converted to bytes. The same threads serve these stages in turn, and each stage has finished
 * before the next begins.
 */
#include "graphicsdb/render/RenderService.h"

#include "core/Database.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/render/RenderWorkers.h"
#include "graphicsdb/render/SceneRenderer.h"
#include "graphicsdb/viewing/SegmentViewing.h"

#include <cmath>
#include <memory>
#include <string>

namespace graphicsdb {
namespace {

constexpr const char *kNullArgument = "the segment or the image is null";
constexpr const char *kBadBackground = "a background component is not a number from 0 to 1";
constexpr const char *kSizeMismatch = "the image size differs from the segment's window: ";

// White, unless the caller asks for another background.
constexpr Rgb kDefaultBackground{1.0f, 1.0f, 1.0f};

} // namespace

int RenderService::render(const char *segment, const double background[3], unsigned char *rgba, int width, int height)
{
    if (segment == nullptr || rgba == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    Rgb paper = kDefaultBackground;
    if (background != nullptr) {
        for (int i = 0; i < 3; ++i) {
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused just like -0.1 or 1.5.
            if (!(background[i] >= 0.0 && background[i] <= 1.0)) {
                database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kBadBackground);
                return 0;
            }
        }
        paper = Rgb{static_cast<float>(background[0]), static_cast<float>(background[1]),
                    static_cast<float>(background[2])};
    }
    Segment *start = database_.lookup(segment, true);
    if (start == nullptr) {
        return 0;
    }
    const WindowSize window = SegmentViewing::windowAt(*start);
    // The final step writes 4 * width * height bytes to rgba, so the dimensions the caller passes
    // must match the window before anything is drawn.
    if (width != window.width() || height != window.height()) {
        database_.errors().error(GRAPHICSDB_E_BAD_COUNT, kSizeMismatch + std::to_string(width) + " x " +
                                                             std::to_string(height) + " against " +
                                                             std::to_string(window.width()) + " x " +
                                                             std::to_string(window.height()));
        return 0;
    }
    // The frame's threads also clear the image and write it out, band by band.
    std::unique_ptr<RenderWorkers> workers;
    if (RenderWorkers::available() > 1) {
        workers = std::make_unique<RenderWorkers>(RenderWorkers::available());
    }
    // Starts no thread: with one thread runRows runs a single band on the caller, so clearing and
    // writing need no separate serial path. The renderer is passed null in that case.
    RenderWorkers serial(1);
    RenderWorkers &threads = workers ? *workers : serial;
    RenderTarget target(width, height);
    threads.runRows(height, [&](int first, int last) { target.clear(first, last, paper); });
    SceneRenderer(database_, boxes_, SegmentViewing::cameraAt(*start), window).render(*start, target, workers.get());
    threads.runRows(height, [&](int first, int last) { target.writeRgba(rgba, first, last); });
    return 1;
}

} // namespace graphicsdb
