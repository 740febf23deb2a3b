// The edges of a shell's faces, each drawn once: an edge that two faces share (every edge of a closed
// mesh) is listed where it first appears, in that face's direction, so that drawing the list gives the
// pixels of drawing every face outline with half the line work. Kept in the shell's draw cache, and
// worked out the first time a thread draws them.
#pragma once

#include "core/Extension.h"
#include "graphicsdb/render/Rasterizer.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace graphicsdb {

class Shell;

class ShellEdges : public Extension, public LinePairs {
public:
    // The shell's edges, from its draw cache, put there when missing or made for other faces.
    static const ShellEdges &of(Shell &shell);

    // The edges of the shell, which must outlive them and keep its faces until they are worked out.
    explicit ShellEdges(const Shell &shell);

    // Point index pairs (from, to), one pair an edge, in the order of first appearance.
    const std::uint32_t *pairs(std::size_t &count) const override;

private:
    bool matches(const Shell &shell) const;
    void collect() const;
    void collectByMatrix() const;
    void collectByGroups() const;

    const Shell &shell_;
    mutable std::once_flag collected_;
    mutable std::vector<std::uint32_t> pairs_;
    int pointCount_ = 0;
    int faceListLength_ = 0;
    int faceCount_ = 0;
};

} // namespace graphicsdb
