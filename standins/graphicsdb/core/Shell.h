#pragma once

#include "core/PointGeometry.h"

#include <vector>

namespace graphicsdb {

// Points and a face list (count, then that many point indices, per face). Without faces it is a point set.
class Shell : public PointGeometry {
public:
    Shell(HC_KEY native, std::vector<float> points, std::vector<int> faceList, int faceCount)
        : PointGeometry(Kind::Shell, native, std::move(points)), faceList_(std::move(faceList)), faceCount_(faceCount)
    {
    }

    const std::vector<int> &faceList() const { return faceList_; }
    int faceCount() const { return faceCount_; }
    // Triangles of the faces once fanned: sum of (count - 2).
    long long triangleCount() const;
    // Appends another shell's points and faces (its indices shifted behind ours).
    void append(const Shell &other);
    // Gives back spare capacity after appends.
    void compact();

    long long bytes() const;

private:
    std::vector<int> faceList_;
    int faceCount_;
};

} // namespace graphicsdb
