#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace graphicsdb {

// The 16-bit halves of a TriangleIndices: grown as a vector grows, to the same capacities, but leaving
// the entries it adds unwritten, as they are written next. Its first block may lie in memory that
// someone else owns (a shell's own block, see Shell::withNarrowTriangles); such a block is never freed
// here, and a buffer moved away from it takes a copy, so that no buffer outlives the block it reads.
class HalfBuffer {
public:
    HalfBuffer() = default;
    // count entries, already written, in a block of exactly that many owned elsewhere.
    HalfBuffer(std::uint16_t *borrowed, std::size_t count) noexcept
        : data_(borrowed), size_(count), capacity_(count), borrowed_(true)
    {
    }
    HalfBuffer(const HalfBuffer &) = delete;
    HalfBuffer &operator=(const HalfBuffer &) = delete;
    HalfBuffer(HalfBuffer &&other) { take(other); }
    HalfBuffer &operator=(HalfBuffer &&other)
    {
        if (this != &other) {
            HalfBuffer taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~HalfBuffer() { release(); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::uint16_t *data() { return data_; }
    const std::uint16_t *data() const { return data_; }
    std::uint16_t operator[](std::size_t i) const { return data_[i]; }
    const std::uint16_t *begin() const { return data_; }
    const std::uint16_t *end() const { return data_ + size_; }

    // The entries beyond the old size are left unwritten.
    void resize(std::size_t count)
    {
        if (count > capacity_)
            reallocate(size_ + std::max(size_, count - size_));
        size_ = count;
    }
    void reserve(std::size_t count)
    {
        if (count > capacity_)
            reallocate(count);
    }
    void push_back(std::uint16_t value)
    {
        if (size_ == capacity_)
            reallocate(size_ + std::max<std::size_t>(size_, 1));
        data_[size_++] = value;
    }
    void clear() { size_ = 0; }
    void shrink_to_fit()
    {
        if (capacity_ > size_)
            reallocate(size_);
    }
    void swap(HalfBuffer &other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(borrowed_, other.borrowed_);
    }

private:
    // To a block of exactly capacity entries (none: no block), keeping the entries there are.
    void reallocate(std::size_t capacity)
    {
        std::uint16_t *fresh = capacity ? static_cast<std::uint16_t *>(::operator new(capacity * sizeof(std::uint16_t)))
                                        : nullptr;
        if (size_ != 0)
            std::memcpy(fresh, data_, size_ * sizeof(std::uint16_t));
        release();
        data_ = fresh;
        capacity_ = capacity;
        borrowed_ = false;
    }
    void take(HalfBuffer &other)
    {
        if (other.borrowed_) {
            reserve(other.size_);
            if (other.size_ != 0)
                std::memcpy(data_, other.data_, other.size_ * sizeof(std::uint16_t));
            size_ = other.size_;
            other.size_ = 0;
            return;
        }
        swap(other);
    }
    void release()
    {
        if (!borrowed_)
            ::operator delete(data_);
    }

    std::uint16_t *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool borrowed_ = false;
};

} // namespace graphicsdb
