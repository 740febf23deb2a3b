#pragma once

#include "KavloHoopsExport.h"

#include <string>
#include <vector>

namespace KavloCore {
class AReport;
class RenderId;
} // namespace KavloCore

namespace KavloHoops {

// Opens and closes graphics segments for the adapter and the embedding application, and keeps its own
// stack of everything it has opened and not yet closed, so that callers can unwind to a known depth,
// turn the open path into a key path and report what was left open. It also knows the picture segment
// (under which every node segment lives) and the library segment (shared content).
class KAVLOHOOPS_API SegmentManager {
public:
    // Capacity of the picture and library names, terminator included.
    static constexpr int NameCapacity = 128;

    SegmentManager();
    SegmentManager(const SegmentManager& other);
    SegmentManager& operator=(const SegmentManager& other);
    // Forgets the stack without closing anything in the graphics library.
    virtual ~SegmentManager();

    // Picture and library. Names longer than NameCapacity - 1 (or null) throw std::invalid_argument.
    void SetPicture(const char* name);
    void CreatePicture(const char* name);
    void OpenPicture();
    // Throws a pointer to a new std::runtime_error (the catcher deletes it) when more than the
    // picture is open; everything is closed by then.
    void ClosePicture();
    long long GetPictureKey() const;
    const char* GetPictureName() const;
    void CreateLibrary(const char* name);
    void OpenLibrary();
    void CloseLibrary();
    long long GetLibraryKey() const;
    const char* GetLibraryName() const;

    // Opening. Each success pushes one key per segment entered.
    bool OpenSegment(const long long& key);
    // A key path that cannot be opened closes everything down to a picture at the bottom of the stack.
    bool OpenSegment(const KavloCore::RenderId& path);
    // The same path, but a failure closes only what this call opened: the stack is left as it was.
    bool TryOpenSegment(const KavloCore::RenderId& path);
    long long OpenSegment(const char* name);
    long long OpenSegmentAndRenumber(const char* name, const unsigned long long& id);
    void OpenGeometry(const long long& key);
    void CloseGeometry();

    // Closing. Each close pops one key; with an empty stack nothing happens.
    void CloseSegment();
    void CloseSegments(const int& count);
    void CloseAllOpenSegments();
    void DeleteSegment(const KavloCore::RenderId& path);

    long long IncludeSegment(const long long& key);

    // Queries.
    long long GetCurrentOpenSegment() const;
    void GetCurrentRenderId(KavloCore::RenderId& path) const;
    // In line: the scopes of every open and close ask for it.
    int NOpenSegments() const { return static_cast<int>(openSegments_.size()); }
    bool IsValidKey(const long long& key);
    bool IsSegmentKey(const long long& key);
    bool IsIncludeKey(const long long& key);
    bool IsGeometryKey(const long long& key);

    // One 8-byte value at user-data index 0 of a segment or geometry item. Showing removes it.
    bool SetUserData(const long long& key, const long long& value);
    bool ShowUserData(const long long& key, long long& value);

    // "[ top, ..., bottom ]"
    std::string ToString() const;

    void GetSegmentReport(const long long& key, KavloCore::AReport& report);

private:
    void Push(const long long& key);
    void Pop();
    bool geometryOnTop() const { return !geometryEntries_.empty() && geometryEntries_.back(); }
    // Takes the name as the caller has it: with tagging off, as always, no string is made of it.
    void TagSegment(const char* name);

    // Segment-tree report.
    void outputSubTree(const long long& key, KavloCore::AReport& report);
    void outputSubTree(const std::string& path, KavloCore::AReport& report);
    void outputSubTree(KavloCore::AReport& report);
    void outputNode(const std::string& path, KavloCore::AReport& report);

    // How a key of a path opens, from one status and one type query: as an include, as a segment
    // (segments, styles, references), or not at all.
    enum class PathKeyKind { None, Include, Segment };
    PathKeyKind pathKeyKind(const long long& key);
    // Opens a key already known to be segment-like, unless geometry is open on top.
    bool openSegmentKey(const long long& key);
    void setName(char (&field)[NameCapacity], const char* name);

    std::vector<long long> openSegments_;
    // Per entry of openSegments_: whether OpenGeometry pushed it, so that each entry is closed by its
    // own kind of close.
    std::vector<bool> geometryEntries_;
    long long pictureKey_;
    long long libraryKey_;
    char pictureName_[NameCapacity];
    char libraryName_[NameCapacity];
};

} // namespace KavloHoops
