// The edges of a shell's faces, each drawn once: an edge that two faces share (every edge of a closed
// mesh) is listed where it first appears, in that face's direction, so that drawing the list gives the
// pixels of drawing every face outline with half the line work. Kept in the shell's draw cache.
#pragma once

#include "core/Extension.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphicsdb {

class Shell;

class ShellEdges : public Extension {
public:
    // The shell's edges, from its draw cache, built there when missing or made for other faces.
    static const ShellEdges &of(Shell &shell);

    explicit ShellEdges(const Shell &shell);

    // Point index pairs (from, to), one pair an edge, in the order of first appearance.
    const std::uint32_t *pairs() const { return pairs_.data(); }
    std::size_t count() const { return pairs_.size() / 2; }

private:
    bool matches(const Shell &shell) const;
    void collectByMatrix(const Shell &shell);
    void collectByGroups(const Shell &shell);

    std::vector<std::uint32_t> pairs_;
    int pointCount_ = 0;
    int faceListLength_ = 0;
    int faceCount_ = 0;
};

} // namespace graphicsdb
