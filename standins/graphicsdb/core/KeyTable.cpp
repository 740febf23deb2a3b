/*
 * Finds objects by key: native keys by position in a table, global ones through a hash map.
 */
#include "core/KeyTable.h"

#include "core/Object.h"

namespace graphicsdb {

void KeyTable::addNative(Object &object) { natives_.push_back(&object); }

void KeyTable::removeNative(HC_KEY key)
{
    if (key > -2)
        return;
    // Key -2 gives index 0 and key -5 index 3.
    const unsigned long long index = static_cast<unsigned long long>(-(key + 2));
    // Emptied rather than erased, as erasing would shift the objects of later keys.
    if (index < natives_.size())
        natives_[index] = nullptr;
}

bool KeyTable::bindGlobal(HC_KEY key, Object &object)
{
    // An existing binding is left as it is, so binding the same object again succeeds.
    auto result = globals_.emplace(key, &object);
    return result.second || result.first->second == &object;
}

long long KeyTable::bytes() const
{
    return static_cast<long long>(natives_.capacity() * sizeof(Object *) +
                                  globals_.bucket_count() * sizeof(void *) + globals_.size() * 48);
}

} // namespace graphicsdb
