#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

class RenderingOptions;

// Shows and hides whole categories of geometry by entity type.
class KAVLOCORE_API AFilterManager {
public:
    virtual ~AFilterManager();
    virtual bool IsFilterDisplayed(const int& index) = 0;
    virtual void SetFilterDisplayed(const int& index, const bool& displayed) = 0;
    virtual void ApplyRenderingOptions(const RenderingOptions& options) = 0;

protected:
    AFilterManager() = default;
    AFilterManager(const AFilterManager&) = default;
    AFilterManager& operator=(const AFilterManager&) = default;
};

} // namespace KavloCore
