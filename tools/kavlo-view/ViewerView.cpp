/*
 * Opens the top node under a fixed id, creating it only when opening fails so that an existing
 * root is reused, and passes changed rendering options on to the filter manager.
 */
#include "ViewerView.h"

#include "kavlocore/AFilterManager.h"
#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/RenderingOptions.h"

namespace KavloView {

namespace {
const KavloCore::WideString kRootName = u"ROOT";
}

ViewerView::ViewerView(KavloCore::AView3DAdapter& adapter, KavloCore::AFilterManager* filters)
    : adapter_(adapter), filters_(filters)
{
}

void ViewerView::OnOpenTopNode()
{
    if (!adapter_.OpenNode(kRootNodeId)) {
        adapter_.CreateNode(kRootNodeId, kRootName);
    }
}

void ViewerView::OnRenderingOptionsChanged(KavloCore::RenderingOptions* options)
{
    // Without a manager or options the change is ignored.
    if (filters_ != nullptr && options != nullptr) {
        filters_->ApplyRenderingOptions(*options);
    }
}

} // namespace KavloView
