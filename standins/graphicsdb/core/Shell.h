#pragma once

#include "core/PointGeometry.h"
#include "core/TriangleIndices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace graphicsdb {

// Points and a face list (count, then that many point indices, per face). Without faces it is a point set.
// A face list of triangles only is kept as bare indices (TriangleIndices) and written out in the face
// list form only when someone asks for it whole; faces are read one by one through faceSize/faceIndex.
class Shell : public PointGeometry {
public:
    // faceList must be valid: counts >= 3, indices below the point count. Kept as it is: a list of
    // triangles only comes through the constructor below, from TriangleIndices::assignIfTriangles.
    Shell(HC_KEY native, std::vector<float> points, const int *faceList, int faceListLength, int faceCount);
    // Triangles only, as TriangleIndices::assignIfTriangles took them.
    Shell(HC_KEY native, std::vector<float> points, TriangleIndices triangles);
    // A shell of triangles only whose narrow indices lie in its own block, behind it: one allocation fewer
    // for every mesh of at most 65,536 points. Null, with nothing made, when the face list is anything
    // else (TriangleIndices::narrowLength, narrowIfTriangles): the general constructors then take it.
    static std::unique_ptr<Shell> withNarrowTriangles(HC_KEY native, int pointCount, const float *points,
                                                      const int *faceList, int faceListLength);
    // Every shell is freed as a whole block, be it the shell alone or the shell and its indices.
    static void operator delete(void *shell) { ::operator delete(shell); }

    // The face list form, built from the triangles the first time it is asked for after a change.
    const std::vector<int> &faceList() const;
    // Length of the face list form and, for a face starting at offset in it, its vertex count and
    // its k-th point index.
    int faceListLength() const { return compact_ ? 4 * triangles_.triangleCount() : static_cast<int>(faceList_.size()); }
    int faceSize(int offset) const { return compact_ ? 3 : faceList_[static_cast<std::size_t>(offset)]; }
    int faceIndex(int offset, int k) const
    {
        return compact_ ? triangles_.index(offset / 4, k) : faceList_[static_cast<std::size_t>(offset + 1 + k)];
    }
    int faceCount() const { return faceCount_; }
    // Triangles of the faces once fanned: sum of (count - 2).
    long long triangleCount() const;
    // Appends another shell's points and faces (its indices shifted behind ours).
    void append(const Shell &other);
    // Gives back spare capacity after appends.
    void compact();

    long long bytes() const;

private:
    // Over triangles whose narrow indices withNarrowTriangles wrote behind the shell.
    Shell(HC_KEY native, std::vector<float> points, std::uint16_t *narrow, std::size_t length);
    void expandToFaceList();

    TriangleIndices triangles_;          // the faces while they are all triangles
    // The faces otherwise; while compact, the face list form of triangles_ once asked for.
    mutable std::vector<int> faceList_;
    int faceCount_;
    bool compact_;
};

} // namespace graphicsdb
