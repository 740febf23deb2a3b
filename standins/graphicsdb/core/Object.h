#pragma once

#include "hoops/hc.h"
#include "core/UserData.h"

#include <memory>
#include <string_view>

namespace graphicsdb {

class Segment;

// Kinds of objects; the values match GRAPHICSDB_KIND_* of the inspection API.
enum class Kind : unsigned char { Segment = 1, Include, Style, Shell, Polyline, Polygon, Marker, Text };
constexpr int kKindCount = 9;

enum class Scope : unsigned char { None = 0, Local = 1, Global = 2 };

// Type text of a kind, as HC_Show_Key_Type and HC_Find_Contents give it; the view ends in a NUL.
std::string_view kindTypeName(Kind kind);
const char *kindTypeText(Kind kind);

// Everything with a key: segments and the items a segment owns. Items of one segment form an intrusive,
// doubly linked list in insertion order (ItemList), so inserting, removing and moving cost O(1).
class Object {
public:
    Object(Kind kind, HC_KEY native) : native_(native), kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    Kind kind() const { return kind_; }
    bool isSegment() const { return kind_ == Kind::Segment; }
    bool isGeometry() const { return kind_ >= Kind::Shell; }
    bool isReference() const { return kind_ == Kind::Include || kind_ == Kind::Style; }
    // Shells, polylines and polygons: the point geometry whose vertices can be opened.
    bool hasVertices() const { return kind_ >= Kind::Shell && kind_ <= Kind::Polygon; }

    HC_KEY nativeKey() const { return native_; }
    HC_KEY renumberedKey() const { return renumbered_; }
    Scope scope() const { return scope_; }
    // The renumbered key if there is one, else the native key.
    HC_KEY publicKey() const { return scope_ == Scope::None ? native_ : renumbered_; }
    void setRenumbered(HC_KEY key, Scope scope) { renumbered_ = key; scope_ = scope; }
    void clearRenumbered() { renumbered_ = -1; scope_ = Scope::None; }

    Segment *owner() const { return owner_; }
    Object *next() const { return next_; }
    Object *prev() const { return prev_; }

    UserData *userData() const { return userData_.get(); }
    UserData &ensureUserData();
    void dropUserData() { userData_.reset(); }

private:
    friend class ItemList;
    HC_KEY native_;
    HC_KEY renumbered_ = -1;
    Segment *owner_ = nullptr;
    Object *prev_ = nullptr;
    Object *next_ = nullptr;
    std::unique_ptr<UserData> userData_;
    Kind kind_;
    Scope scope_ = Scope::None;
};

} // namespace graphicsdb
