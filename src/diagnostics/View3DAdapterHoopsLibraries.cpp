// Libraries and scene structure: content built in a named subsegment of the library segment and
// referenced from the scene by a renumbered include.
#include "bridge/View3DAdapterHoops.h"

#include "bridge/SegmentManager.h"
#include "bridge/SegmentScope.h"
#include "hoops/hc.h"
#include "kavlocore/IView3D.h"

#include <cstring>
#include <string>

using namespace KavloCore;

namespace KavloHoops {

namespace {

const char* const kLocalScope = "local";
// Path syntax, wildcards and quotes: any of them would let the name reach a segment outside the
// library.
const char* const kForbiddenNameCharacters = "/?*%\"'";
const char* const kParentComponent = "..";
const char* const kCurrentComponent = ".";
const char* const kBlanks = " \t";

// A library subsegment name comes from outside: it must name one plain child of the library segment.
bool isPlainSubsegmentName(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return false;
    }
    const std::size_t last = name.find_last_not_of(kBlanks);
    const std::string trimmed = name.substr(first, last - first + 1);
    if (trimmed == kCurrentComponent || name.find(kParentComponent) != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        if (c == '\0' || std::strchr(kForbiddenNameCharacters, c) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

bool View3DAdapterHoops::OpenLibrary(const std::string& name)
{
    if (!isPlainSubsegmentName(name)) {
        return false;
    }
    SegmentScope scope(*segmentManager_);
    segmentManager_->OpenLibrary();
    // No library segment: the subsegment would land in whatever segment is open.
    if (scope.Opened() == 0) {
        return false;
    }
    const long long subsegment = segmentManager_->OpenSegment(name.c_str());
    if (subsegment == -1) {
        segmentManager_->CloseLibrary();
        return false;
    }
    // Both library segments stay open for the nodes built inside; CloseLibrary closes them.
    scope.Release();
    return true;
}

void View3DAdapterHoops::CloseLibrary()
{
    segmentManager_->CloseLibrary();
    segmentManager_->CloseLibrary();
}

bool View3DAdapterHoops::AddLibraryReference(const unsigned long long& id, const std::string& name,
                                             const unsigned long long& key)
{
    if (!isPlainSubsegmentName(name)) {
        return false;
    }
    long long target = -1;
    {
        SegmentScope scope(*segmentManager_);
        segmentManager_->OpenLibrary();
        if (scope.Opened() == 0) {
            return false;
        }
        const long long subsegment = segmentManager_->OpenSegment(name.c_str());
        if (subsegment != -1) {
            const auto libraryKey = static_cast<long long>(key);
            if (segmentManager_->IsValidKey(libraryKey)) {
                target = id != 0 ? HC_Show_Original_Key(libraryKey) : libraryKey;
            }
            segmentManager_->CloseSegment();
        }
        segmentManager_->CloseLibrary();
    }
    if (target == -1) {
        return false;
    }
    const long long include = segmentManager_->IncludeSegment(target);
    HC_Renumber_Key(include, static_cast<long long>(id), kLocalScope);
    return true;
}

void View3DAdapterHoops::GetSceneStructure(std::string& text, bool flag)
{
    AView3DAdapter::GetSceneStructure(text, flag);
    if (IView3D* view = GetView3D()) {
        view->OnSceneStructure(text, flag);
    }
}

} // namespace KavloHoops
