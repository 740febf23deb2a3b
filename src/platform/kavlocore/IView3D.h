#pragma once

#include "kavlocore/Export.h"

#include <string>

namespace KavloCore {

class RenderingOptions;

// The host view an adapter draws for. The adapter does not own it.
class KAVLOCORE_API IView3D {
public:
    virtual ~IView3D();
    // After the host tree is cleared.
    virtual void OnClearAll() = 0;
    virtual void OnOpenTopNode() = 0;
    virtual void OnCloseTopNode() = 0;
    // May edit text.
    virtual void OnSceneStructure(std::string& text, bool flag) = 0;
    virtual void OnRenderingOptionsChanged(RenderingOptions* options) = 0;

protected:
    IView3D() = default;
    IView3D(const IView3D&) = default;
    IView3D& operator=(const IView3D&) = default;
};

} // namespace KavloCore
