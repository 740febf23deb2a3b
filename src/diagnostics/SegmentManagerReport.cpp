// The segment-tree report: every subsegment and include below one segment, depth first, with its
// key, name, global key, colour, modelling matrix, visibility and geometry.
#include "bridge/SegmentManager.h"

#include "bridge/SegmentScope.h"
#include "diagnostics/ContentsSearch.h"
#include "hoops/hc.h"
#include "kavlocore/AReport.h"
#include "kavlocore/Utils.h"
#include "kavlocore/WideString.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace KavloHoops {

namespace {

using KavloCore::AReport;
using KavloCore::WideString;

// Element and attribute names of the report.
const char* const kSegmentElement = "Segment";
const char* const kIncludePrefix = "Include";
const char* const kAttributeElement = "Attribute";
const char* const kGeometryElement = "Geometry";
const char* const kIdAttribute = "ID";
const char* const kNameAttribute = "Name";
const char* const kGlobalKeyAttribute = "GlobalKey";
const char* const kStatusAttribute = "Status";
const char* const kTypeAttribute = "Type";
const char* const kColorAttribute = "Color";
const char* const kTransformAttribute = "Transform";
const char* const kVisibilityAttribute = "Visibility";
const char16_t* const kIncludeTypeText = u"IncludeType";
const char16_t* const kColorType = u"Color";
const char16_t* const kTransformType = u"Transform";
const char16_t* const kVisibilityType = u"Visibility";
const char16_t* const kKeyFormat = u"%lld";
const char16_t* const kMatrixFormat =
    u" = [ %5.3f, %5.3f, %5.3f, %5.3f,  %5.3f, %5.3f, %5.3f, %5.3f,  %5.3f, %5.3f, %5.3f, %5.3f,  "
    u"%5.3f, %5.3f, %5.3f, %5.3f ]";

// Texts passed to the graphics library.
const char* const kCurrentSegment = ".";
const char* const kSubsegmentFilter = "subsegment";
const char* const kGeometryFilter = "geometry";
const char* const kSegmentType = "segment";
const char* const kIncludeType = "include";
const char* const kPathDelimiter = "/";
const char* const kColorExistence = "color";
const char* const kMatrixExistence = "modelling matrix";
const char* const kVisibilityExistence = "visibility";
const char* const kColorChannels[] = {"faces", "lines", "markers"};

// Every text the graphics library writes goes into a zeroed heap buffer of its full capacity: the
// walk may be thousands of levels deep, so nothing of that size lives on the stack per level.
template <typename Fill>
std::string readText(Fill fill)
{
    std::string buffer(HC_TEXT_MAX, '\0');
    fill(&buffer[0]);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Byte by byte: the graphics library's texts are 8-bit.
WideString widen(const std::string& text)
{
    WideString wide;
    wide.reserve(text.size());
    for (const char c : text) {
        wide.push_back(static_cast<KavloCore::WideChar>(static_cast<unsigned char>(c)));
    }
    return wide;
}

WideString formatKey(long long key)
{
    return KavloCore::Utils::SWprintfL(kKeyFormat, key);
}

// One child of a listed segment, read while that segment is current (its key is local to it).
struct ReportChild {
    long long key;
    bool include;
    // Full pathname of the segment itself, or of the included segment; "" when it could not be read.
    std::string path;
    std::string name;
    long long globalKey;
};

// One level of the walk: the children of one segment still to report.
struct ReportLevel {
    std::vector<ReportChild> children;
    std::size_t next;
    std::string path;
};

ReportChild describeChild(SegmentManager& manager, long long key)
{
    ReportChild child{key, manager.IsIncludeKey(key), std::string(), std::string(), -1};
    child.path = readText([&](char* text) {
        if (child.include) {
            HC_Show_Include_Segment(key, text);
        } else {
            HC_Show_Segment(key, text);
        }
    });
    child.name = readText([&](char* text) { HC_Parse_String(child.path.c_str(), kPathDelimiter, -1, text); });
    child.globalKey = HC_Show_Original_Key(key);
    return child;
}

// The subsegments and includes of the current segment, ascending by signed key, each once. The search
// is ended before anything else is asked, so that no search is open while the walk goes on.
std::vector<ReportChild> collectChildren(SegmentManager& manager)
{
    std::set<long long> keys;
    {
        ContentsSearch search(kCurrentSegment, kSubsegmentFilter);
        std::string type;
        long long key = -1;
        while (search.Next(type, key)) {
            if (manager.IsValidKey(key) && (type == kSegmentType || type == kIncludeType)) {
                keys.insert(key);
            }
        }
    }
    std::vector<ReportChild> children;
    children.reserve(keys.size());
    for (const long long key : keys) {
        if (manager.IsValidKey(key)) {
            children.push_back(describeChild(manager, key));
        }
    }
    return children;
}

std::string currentSegmentPath()
{
    return readText([](char* text) { HC_Show_Pathname_Expansion(kCurrentSegment, text); });
}

void writeChildHeader(const ReportChild& child, AReport& report)
{
    report.OpenElement(child.include ? std::string(kIncludePrefix) + kSegmentElement : kSegmentElement);
    report.AddAttribute(kIdAttribute, formatKey(child.key));
    report.AddAttribute(kNameAttribute, widen(child.name));
    report.AddAttribute(kGlobalKeyAttribute, formatKey(child.globalKey));
}

void writeSetting(AReport& report, const char16_t* type, const char* name, const WideString& value)
{
    report.OpenElement(kAttributeElement);
    report.AddAttribute(kTypeAttribute, WideString(type));
    report.AddAttribute(name, value);
    report.CloseElement();
}

// The first channel colour that is set, in the order faces, lines, markers; "" when none is.
WideString firstChannelColor()
{
    for (const char* channel : kColorChannels) {
        const WideString color = widen(readText([channel](char* text) { HC_Show_One_Color(channel, text); }));
        if (!color.empty()) {
            return color;
        }
    }
    return WideString();
}

WideString modellingMatrixText()
{
    float m[16] = {};
    HC_Show_Modelling_Matrix(m);
    return KavloCore::Utils::SWprintfL(
        kMatrixFormat, static_cast<double>(m[0]), static_cast<double>(m[1]), static_cast<double>(m[2]),
        static_cast<double>(m[3]), static_cast<double>(m[4]), static_cast<double>(m[5]), static_cast<double>(m[6]),
        static_cast<double>(m[7]), static_cast<double>(m[8]), static_cast<double>(m[9]), static_cast<double>(m[10]),
        static_cast<double>(m[11]), static_cast<double>(m[12]), static_cast<double>(m[13]),
        static_cast<double>(m[14]), static_cast<double>(m[15]));
}

void writeGeometry(AReport& report)
{
    ContentsSearch search(kCurrentSegment, kGeometryFilter);
    std::string type;
    long long key = -1;
    while (search.Next(type, key)) {
        report.OpenElement(kGeometryElement);
        const long long original = HC_Show_Original_Key(key);
        report.AddAttribute(kTypeAttribute, widen(readText([original](char* text) {
                                HC_Show_Key_Type(original, text);
                            })));
        report.AddAttribute(kIdAttribute, static_cast<unsigned long long>(key));
        report.CloseElement();
    }
}

} // namespace

void SegmentManager::GetSegmentReport(const long long& key, KavloCore::AReport& report)
{
    // The key is read in the picture's context. One that names no segment there gives an empty report
    // and leaves the stack alone: the walk would otherwise list the picture and close one too many.
    {
        SegmentScope probe(*this);
        if (!OpenSegment(pictureKey_) || !IsSegmentKey(key)) {
            return;
        }
    }

    HC_Relinquish_Memory();
    // Whatever goes wrong inside, nothing the report opened stays open.
    SegmentScope scope(*this);
    if (openSegments_.empty()) {
        OpenPicture();
        outputSubTree(key, report);
        ClosePicture();
    } else {
        // Called while the caller has segments open (a build, a bracket of its own): resetting the stack
        // as OpenPicture does would close them behind the caller's back, so the picture is opened on top.
        OpenSegment(pictureKey_);
        outputSubTree(key, report);
        scope.Close();
    }
}

void SegmentManager::outputSubTree(const long long& key, KavloCore::AReport& report)
{
    SegmentScope scope(*this);
    if (!OpenSegment(key)) {
        return;
    }
    outputSubTree(report);
    scope.Close();
}

void SegmentManager::outputSubTree(const std::string& path, KavloCore::AReport& report)
{
    SegmentScope scope(*this);
    OpenSegment(path.c_str());
    outputSubTree(report);
    scope.Close();
}

void SegmentManager::outputSubTree(KavloCore::AReport& report)
{
    // Depth first over an explicit work stack, so that the depth of the tree costs heap, not stack.
    // Only the segment being read is open: a level's children are fully described (path, name, keys)
    // while their owner is current, and each is later entered by its full pathname.
    std::vector<ReportLevel> levels;
    // Segments on the way from the listed segment down to the current level: an include that leads
    // back to one of them is reported but not entered again.
    std::unordered_set<std::string> onPath;

    const std::string rootPath = currentSegmentPath();
    levels.push_back(ReportLevel{collectChildren(*this), 0, rootPath});
    onPath.insert(rootPath);

    while (!levels.empty()) {
        ReportLevel& level = levels.back();
        if (level.next == level.children.size()) {
            onPath.erase(level.path);
            levels.pop_back();
            if (!levels.empty()) {
                report.CloseElement();
            }
            continue;
        }
        const ReportChild child = std::move(level.children[level.next++]);

        writeChildHeader(child, report);
        if (child.path.empty()) {
            // Without its pathname the child cannot be opened without guessing (or creating) a segment.
            report.AddAttribute(kStatusAttribute, true);
            report.CloseElement();
            continue;
        }
        if (child.include) {
            report.AddText(kIncludeTypeText);
        }
        outputNode(child.path, report);
        if (onPath.count(child.path) != 0) {
            report.CloseElement();
            continue;
        }

        SegmentScope scope(*this);
        OpenSegment(child.path.c_str());
        std::vector<ReportChild> grandchildren = collectChildren(*this);
        scope.Close();
        onPath.insert(child.path);
        levels.push_back(ReportLevel{std::move(grandchildren), 0, child.path});
    }
}

void SegmentManager::outputNode(const std::string& path, KavloCore::AReport& report)
{
    // Opened by its full pathname: for an include that is the included segment, and a segment that
    // exists is found, never created.
    SegmentScope scope(*this);
    OpenSegment(path.c_str());

    if (HC_Show_Existence(kColorExistence) == 1) {
        const WideString color = firstChannelColor();
        if (!color.empty()) {
            writeSetting(report, kColorType, kColorAttribute, color);
        }
    }
    if (HC_Show_Existence(kMatrixExistence) > 0) {
        writeSetting(report, kTransformType, kTransformAttribute, modellingMatrixText());
    }
    if (HC_Show_Existence(kVisibilityExistence) > 0) {
        writeSetting(report, kVisibilityType, kVisibilityAttribute,
                     widen(readText([](char* text) { HC_Show_Visibility(text); })));
    }
    writeGeometry(report);

    scope.Close();
}

} // namespace KavloHoops
