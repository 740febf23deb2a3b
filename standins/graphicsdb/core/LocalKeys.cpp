#include "core/LocalKeys.h"

namespace graphicsdb {

Object *LocalKeys::find(HC_KEY key) const
{
    if (many_) {
        auto it = many_->find(key);
        return it == many_->end() ? nullptr : it->second;
    }
    return sole_ != nullptr && soleKey_ == key ? sole_ : nullptr;
}

bool LocalKeys::bind(HC_KEY key, Object &item)
{
    if (!many_) {
        if (sole_ == nullptr) {
            soleKey_ = key;
            sole_ = &item;
            return true;
        }
        if (soleKey_ == key)
            return sole_ == &item;
        many_ = std::make_unique<std::unordered_map<HC_KEY, Object *>>();
        many_->emplace(soleKey_, sole_);
        sole_ = nullptr;
    }
    auto result = many_->emplace(key, &item);
    return result.second || result.first->second == &item;
}

void LocalKeys::unbind(HC_KEY key)
{
    if (!many_) {
        if (sole_ != nullptr && soleKey_ == key)
            sole_ = nullptr;
        return;
    }
    many_->erase(key);
    if (many_->empty())
        many_.reset();
}

std::size_t LocalKeys::size() const
{
    if (many_)
        return many_->size();
    return sole_ != nullptr ? 1 : 0;
}

long long LocalKeys::bytes(long long mapNodeBytes) const
{
    if (!many_)
        return 0;
    return static_cast<long long>(sizeof(*many_) + many_->bucket_count() * sizeof(void *)) +
           static_cast<long long>(many_->size()) * mapNodeBytes;
}

} // namespace graphicsdb
