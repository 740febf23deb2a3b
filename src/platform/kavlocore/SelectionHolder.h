#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/RenderId.h"

#include <vector>

namespace KavloCore {

// The selected render identifiers, in insertion order, without duplicates.
class KAVLOCORE_API SelectionHolder {
public:
    SelectionHolder();

    // False if the id is already held.
    bool Add(const RenderId& id);
    // False if the id is not held; later ids move up.
    bool Remove(const RenderId& id);
    bool Contains(const RenderId& id) const;
    int Count() const;
    bool IsEmpty() const;
    void Clear();
    // In insertion order; a bad index throws std::out_of_range.
    const RenderId& operator[](int index) const;

private:
    std::vector<RenderId> ids_;
};

} // namespace KavloCore
