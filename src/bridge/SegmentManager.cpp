#include "bridge/SegmentManager.h"

#include "bridge/KeyStatus.h"
#include "bridge/SegmentScope.h"
#include "hoops/hc.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace KavloHoops {

namespace {

const char* const kNoNameInRenumber = "Cannot open HOOPS segment without a name OpenSegmentAndRenumber()";
const char* const kBadRenumberTarget = "Cannot renumber  HOOPS key to zero or -1";
const char* const kCannotOpenInRenumber = "Cannot open HOOPS segment in OpenSegmentAndRenumber()";
const char* const kCannotRenumber = "Cannot renumber HOOPS segment in OpenSegmentAndRenumber()";
const char* const kNoNameInOpen = "Cannot open HOOPS segment without a name OpenSegment()";
const char* const kCannotOpen = "Cannot open HOOPS segment in OpenSegment()";
const char* const kCannotInclude = "Cannot include HOOPS segment in IncludeSegment()";
const char* const kNameTooLong = "Segment name does not fit in 127 characters";
const char* const kNullName = "Segment name is null";
const char* const kNotAllClosed = "Not all segments closed in ClosePicture(): ";
const char* const kLocalScope = "local";
const char* const kDisplayNameOption = "displayname=";

// Segment tagging is a process-wide switch that nothing in the system turns on.
bool segmentTagging = false;

const char* const kSegmentKeyTypes[] = {"segment", "include", "reference geometryType", "style"};
const char* const kIncludeKeyTypes[] = {"include"};
// "polygon" belongs here: a filled polyline must be able to carry user data to be highlighted.
const char* const kGeometryKeyTypes[] = {"geometry", "shell", "polyline", "polygon", "marker", "text"};

template <std::size_t N>
bool isOneOf(const char* type, const char* const (&table)[N])
{
    for (const char* entry : table) {
        // The first letters tell the type words apart, so most entries are passed without a call.
        if (type[0] == entry[0] && std::strcmp(type, entry) == 0) {
            return true;
        }
    }
    return false;
}

// The key's type as the library writes it; "" when the library writes none.
using KeyTypeText = char[HC_KEY_TYPE_MAX];
void keyType(long long key, KeyTypeText& type)
{
    type[0] = '\0';
    HC_Show_Key_Type(key, type);
}

// The low 32 bits of an id, read as a signed integer, in decimal: the segment name of a node. Written
// without the formatted-output machinery, as it runs for every node of a model.
struct NumericSegmentName {
    char text[16];
};

NumericSegmentName numericSegmentName(const unsigned long long& id)
{
    NumericSegmentName name{};
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(id & 0xFFFFFFFFull));
    *std::to_chars(name.text, name.text + sizeof name.text - 1, low).ptr = '\0';
    return name;
}

constexpr long long kUserDataIndex = 0;
constexpr long long kUserDataSize = 8;

} // namespace

SegmentManager::SegmentManager() : pictureKey_(0), libraryKey_(0), pictureName_{}, libraryName_{} {}

SegmentManager::SegmentManager(const SegmentManager& other)
    : openSegments_(other.openSegments_), geometryEntries_(other.geometryEntries_), pictureKey_(other.pictureKey_),
      libraryKey_(other.libraryKey_), pictureName_{}, libraryName_{}
{
    std::memcpy(pictureName_, other.pictureName_, NameCapacity);
    std::memcpy(libraryName_, other.libraryName_, NameCapacity);
}

SegmentManager& SegmentManager::operator=(const SegmentManager& other)
{
    if (this != &other) {
        openSegments_ = other.openSegments_;
        geometryEntries_ = other.geometryEntries_;
        pictureKey_ = other.pictureKey_;
        libraryKey_ = other.libraryKey_;
        std::memcpy(pictureName_, other.pictureName_, NameCapacity);
        std::memcpy(libraryName_, other.libraryName_, NameCapacity);
    }
    return *this;
}

SegmentManager::~SegmentManager()
{
    openSegments_.clear();
    geometryEntries_.clear();
}

void SegmentManager::setName(char (&field)[NameCapacity], const char* name)
{
    if (name == nullptr) {
        throw std::invalid_argument(kNullName);
    }
    const std::size_t length = std::strlen(name);
    if (length >= static_cast<std::size_t>(NameCapacity)) {
        throw std::invalid_argument(kNameTooLong);
    }
    std::memset(field, 0, NameCapacity);
    std::memcpy(field, name, length);
}

void SegmentManager::SetPicture(const char* name)
{
    setName(pictureName_, name);
    pictureKey_ = HC_Open_Segment(pictureName_);
    // A refused open pushed no frame; closing then would close a segment of the caller's.
    if (pictureKey_ != -1) {
        HC_Close_Segment();
    }
}

void SegmentManager::CreatePicture(const char* name)
{
    setName(pictureName_, name);
    pictureKey_ = HC_Create_Segment(pictureName_);
}

void SegmentManager::OpenPicture()
{
    if (!openSegments_.empty()) {
        CloseAllOpenSegments();
    }
    OpenSegment(pictureKey_);
}

void SegmentManager::ClosePicture()
{
    if (openSegments_.size() == 1) {
        CloseSegment();
        return;
    }
    const std::string message = kNotAllClosed + ToString();
    CloseSegments(NOpenSegments());
    // Thrown by pointer on purpose: the highlight code tells it apart from std::exception.
    throw new std::runtime_error(message);
}

long long SegmentManager::GetPictureKey() const
{
    return pictureKey_;
}

const char* SegmentManager::GetPictureName() const
{
    return pictureName_;
}

void SegmentManager::CreateLibrary(const char* name)
{
    setName(libraryName_, name);
    libraryKey_ = HC_Create_Segment(libraryName_);
}

void SegmentManager::OpenLibrary()
{
    OpenSegment(libraryKey_);
}

void SegmentManager::CloseLibrary()
{
    CloseSegment();
}

long long SegmentManager::GetLibraryKey() const
{
    return libraryKey_;
}

const char* SegmentManager::GetLibraryName() const
{
    return libraryName_;
}

bool SegmentManager::OpenSegment(const long long& key)
{
    // Geometry cannot be opened as a segment: recording it would make every later close close the
    // wrong segment. Includes and styles open their target.
    return IsSegmentKey(key) && openSegmentKey(key);
}

bool SegmentManager::openSegmentKey(const long long& key)
{
    if (geometryOnTop()) {
        return false;
    }
    HC_Open_Segment_By_Key(key);
    Push(key);
    return true;
}

long long SegmentManager::OpenSegment(const char* name)
{
    if (name == nullptr || *name == '\0') {
        throw std::invalid_argument(kNoNameInOpen);
    }
    const long long key = HC_Open_Segment(name);
    if (key == -1) {
        throw std::invalid_argument(kCannotOpen);
    }
    TagSegment(name);
    Push(key);
    return key;
}

long long SegmentManager::OpenSegmentAndRenumber(const char* name, const unsigned long long& id)
{
    if (name == nullptr || *name == '\0') {
        throw std::invalid_argument(kNoNameInRenumber);
    }
    if (id == 0 || id == ~0ull) {
        throw std::invalid_argument(kBadRenumberTarget);
    }
    const long long key = HC_Open_Segment(numericSegmentName(id).text);
    if (key == -1) {
        throw std::invalid_argument(kCannotOpenInRenumber);
    }
    TagSegment(name);
    const auto target = static_cast<long long>(id);
    // A positive key is the renumbered key of a segment that another id already holds (one whose low 32
    // bits give the same name): it is local to the segment above, so renumbering it from inside would
    // renumber one of this segment's own items instead, and taking the segment would leave that other
    // node without one. An id the graphics library cannot hold as a key would name nothing.
    if (key != target && (key > 0 || HC_Renumber_Key(key, target, kLocalScope) != target)) {
        HC_Close_Segment();
        throw std::invalid_argument(kCannotRenumber);
    }
    Push(target);
    return target;
}

void SegmentManager::OpenGeometry(const long long& key)
{
    // Only geometry opens for editing, and not inside an open geometry: the graphics library would
    // refuse, and recording the key would make the next close close one of the caller's segments.
    if (!IsGeometryKey(key) || geometryOnTop()) {
        return;
    }
    HC_Open_Geometry(key);
    Push(key);
    geometryEntries_.back() = true;
}

void SegmentManager::CloseGeometry()
{
    // With a segment on top there is no geometry of ours to close: the graphics library would refuse,
    // and popping the segment's key would leave the stacks apart.
    if (!geometryOnTop()) {
        return;
    }
    HC_Close_Geometry();
    Pop();
}

void SegmentManager::CloseSegment()
{
    if (openSegments_.empty()) {
        return;
    }
    if (geometryEntries_.back()) {
        HC_Close_Geometry();
    } else {
        HC_Close_Segment();
    }
    Pop();
}

void SegmentManager::CloseSegments(const int& count)
{
    for (int i = 0; i < count; ++i) {
        CloseSegment();
    }
}

void SegmentManager::CloseAllOpenSegments()
{
    const int count = NOpenSegments();
    if (count <= 1) {
        return;
    }
    CloseSegments(count - 1);
    if (!openSegments_.empty() && openSegments_.back() != pictureKey_) {
        CloseSegment();
    }
}

long long SegmentManager::IncludeSegment(const long long& key)
{
    const long long include = HC_Include_Segment_By_Key(key);
    if (include == 0 || include == -1) {
        throw std::invalid_argument(kCannotInclude);
    }
    return include;
}

long long SegmentManager::GetCurrentOpenSegment() const
{
    return openSegments_.empty() ? -1 : openSegments_.back();
}

bool SegmentManager::IsValidKey(const long long& key)
{
    return KeyIsValid(key);
}

bool SegmentManager::IsSegmentKey(const long long& key)
{
    return pathKeyKind(key) != PathKeyKind::None;
}

bool SegmentManager::IsIncludeKey(const long long& key)
{
    return pathKeyKind(key) == PathKeyKind::Include;
}

SegmentManager::PathKeyKind SegmentManager::pathKeyKind(const long long& key)
{
    if (!IsValidKey(key)) {
        return PathKeyKind::None;
    }
    KeyTypeText type;
    keyType(key, type);
    if (isOneOf(type, kIncludeKeyTypes)) {
        return PathKeyKind::Include;
    }
    return isOneOf(type, kSegmentKeyTypes) ? PathKeyKind::Segment : PathKeyKind::None;
}

bool SegmentManager::IsGeometryKey(const long long& key)
{
    if (!IsValidKey(key)) {
        return false;
    }
    KeyTypeText type;
    keyType(key, type);
    return isOneOf(type, kGeometryKeyTypes);
}

bool SegmentManager::SetUserData(const long long& key, const long long& value)
{
    if (IsSegmentKey(key)) {
        SegmentScope scope(*this);
        if (!OpenSegment(key)) {
            return false;
        }
        HC_Set_User_Data(kUserDataIndex, &value, kUserDataSize);
        scope.Close();
        return true;
    }
    if (IsGeometryKey(key)) {
        SegmentScope scope(*this, SegmentScope::Kind::Geometry);
        OpenGeometry(key);
        // Refused inside an open geometry: the data would land on that one.
        if (scope.Opened() == 0) {
            return false;
        }
        HC_Set_User_Data(kUserDataIndex, &value, kUserDataSize);
        scope.Close();
        return true;
    }
    return false;
}

bool SegmentManager::ShowUserData(const long long& key, long long& value)
{
    const auto readAndRemove = [&value]() {
        HC_Show_One_User_Data(kUserDataIndex, &value, kUserDataSize);
        HC_UnSet_One_User_Data(kUserDataIndex);
    };
    if (IsSegmentKey(key)) {
        SegmentScope scope(*this);
        if (!OpenSegment(key)) {
            return false;
        }
        readAndRemove();
        scope.Close();
        return true;
    }
    if (IsGeometryKey(key)) {
        SegmentScope scope(*this, SegmentScope::Kind::Geometry);
        OpenGeometry(key);
        if (scope.Opened() == 0) {
            return false;
        }
        readAndRemove();
        scope.Close();
        return true;
    }
    return false;
}

std::string SegmentManager::ToString() const
{
    std::string text = "[ ";
    for (auto it = openSegments_.rbegin(); it != openSegments_.rend(); ++it) {
        if (it != openSegments_.rbegin()) {
            text += ", ";
        }
        char number[32] = {};
        std::snprintf(number, sizeof number, "%lld", *it);
        text += number;
    }
    text += " ]";
    return text;
}

void SegmentManager::Push(const long long& key)
{
    openSegments_.push_back(key);
    geometryEntries_.push_back(false);
}

void SegmentManager::Pop()
{
    if (!openSegments_.empty()) {
        openSegments_.pop_back();
        geometryEntries_.pop_back();
    }
}

void SegmentManager::TagSegment(const char* name)
{
    if (!segmentTagging) {
        return;
    }
    // Quoted raw, so that a name cannot add options of its own; a name holding the quote is not tagged.
    if (std::strchr(name, '"') != nullptr) {
        return;
    }
    HC_Set_User_Options((kDisplayNameOption + ("\"" + std::string(name) + "\"")).c_str());
}

} // namespace KavloHoops
