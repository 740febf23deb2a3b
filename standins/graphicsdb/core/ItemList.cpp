/*
 * Keeps a doubly linked list whose links and owner sit in the items themselves, so appending and
 * unlinking take constant time and allocate nothing.
 */
#include "core/ItemList.h"

#include "core/Object.h"

namespace graphicsdb {

void ItemList::pushBack(Object &item, Segment &owner)
{
    item.owner_ = &owner;
    item.prev_ = last_;
    item.next_ = nullptr;
    if (last_)
        last_->next_ = &item;
    else
        first_ = &item;
    last_ = &item;
    ++size_;
}

void ItemList::remove(Object &item)
{
    if (item.prev_)
        item.prev_->next_ = item.next_;
    else
        first_ = item.next_;
    if (item.next_)
        item.next_->prev_ = item.prev_;
    else
        last_ = item.prev_;
    // Cleared so that the item can be appended to another list.
    item.prev_ = item.next_ = nullptr;
    item.owner_ = nullptr;
    --size_;
}

} // namespace graphicsdb
