// Draws a shell: its faces filled (fanned into triangles, lit per vertex where normals are set and per
// face otherwise, unlit while lights are off, vertex colours unless the face colour is locked), its
// edges as one-pixel lines in the edge colour, and its points as markers; each part only while its
// visibility leaf is on, as selection tests them.
#pragma once

#include "graphicsdb/render/DrawContext.h"
#include "graphicsdb/render/MarkerStamp.h"
#include "graphicsdb/render/Rasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphicsdb {

class Shell;

class ShellPainter {
public:
    explicit ShellPainter(Rasterizer &raster) : raster_(raster) {}

    void draw(Shell &shell, const DrawContext &context);

private:
    bool projectPoints(const Shell &shell, const DrawContext &context);
    void drawFaces(const Shell &shell, const DrawContext &context);
    // The corners of a shell of triangles only, three a face, into triangleCorners_.
    void collectTriangleCorners(const Shell &shell);
    void drawEdges(Shell &shell, const DrawContext &context);
    void drawPoints(const Shell &shell, const DrawContext &context);
    // Brightness per point from its normal; negative where the point has none.
    void pointIntensities(const Shell &shell, const DrawContext &context);
    float faceIntensity(const Shell &shell, const DrawContext &context, int face, int offset) const;

    Rasterizer &raster_;
    std::vector<ScreenVertex> screen_;
    std::vector<unsigned char> valid_;
    PointBounds bounds_;   // of screen_'s points with an image
    std::vector<float> intensity_;
    std::vector<Rgb> pointColors_;
    std::vector<ScreenVertex> corners_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> triangleCorners_;
    std::unique_ptr<MarkerStamp> stamp_;
    std::string stampSymbol_;
    double stampSize_ = 0.0;
};

} // namespace graphicsdb
