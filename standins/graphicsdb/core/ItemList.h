#pragma once

#include <cstddef>

namespace graphicsdb {

class Object;
class Segment;

// The items of one segment in insertion order, linked through the items themselves.
class ItemList {
public:
    Object *first() const { return first_; }
    Object *last() const { return last_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Appends an item that belongs to no list, and makes owner its owner.
    void pushBack(Object &item, Segment &owner);
    // Unlinks an item of this list; it then has no owner.
    void remove(Object &item);

private:
    Object *first_ = nullptr;
    Object *last_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace graphicsdb
