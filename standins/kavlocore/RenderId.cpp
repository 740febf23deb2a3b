/*
 * Keeps a sequence of unsigned numbers together with an origin tag. Equality and ordering look at
 * the numbers alone, so ids that differ only in origin count as equal and collide as keys of an
 * ordered container. Element access is range-checked and throws; it does not grow the sequence,
 * which is left to SetLength and AddValue.
 */
#include "kavlocore/RenderId.h"

#include <algorithm>
#include <stdexcept>

namespace KavloCore {

namespace {
const char* const kIndexOutOfRange = "RenderId index out of range";
} // namespace

RenderId::RenderId()
    : origin_(OriginDefault)
{
}

RenderId::RenderId(const std::vector<unsigned long long>& values, const OriginEnum& origin)
    : values_(values), origin_(origin)
{
}

RenderId::RenderId(std::initializer_list<unsigned long long> values)
    : values_(values), origin_(OriginDefault)
{
}

int RenderId::Length() const
{
    return static_cast<int>(values_.size());
}

// Growing appends zeros and shrinking drops values from the end: (5, 7) becomes (5, 7, 0) for 3
// and (5) for 1. A negative length counts as 0.
void RenderId::SetLength(const int& length)
{
    values_.resize(static_cast<std::size_t>(std::max(length, 0)), 0ull);
}

void RenderId::AddValue(const unsigned long long& value)
{
    values_.push_back(value);
}

// The reference points into the vector, so a later AddValue or SetLength can invalidate it.
unsigned long long& RenderId::operator[](int index)
{
    if (index < 0 || index >= Length()) {
        throw std::out_of_range(kIndexOutOfRange);
    }
    return values_[static_cast<std::size_t>(index)];
}

const unsigned long long& RenderId::operator[](int index) const
{
    if (index < 0 || index >= Length()) {
        throw std::out_of_range(kIndexOutOfRange);
    }
    return values_[static_cast<std::size_t>(index)];
}

// Resets the origin as well, which SetLength(0) does not.
void RenderId::Clear()
{
    values_.clear();
    origin_ = OriginDefault;
}

bool RenderId::IsEmpty() const
{
    return values_.empty();
}

RenderId::OriginEnum RenderId::GetOrigin() const
{
    return origin_;
}

void RenderId::SetOrigin(const OriginEnum& origin)
{
    origin_ = origin;
}

const std::vector<unsigned long long>& RenderId::Values() const
{
    return values_;
}

bool RenderId::operator==(const RenderId& other) const
{
    return values_ == other.values_;
}

bool RenderId::operator!=(const RenderId& other) const
{
    return !(*this == other);
}

bool RenderId::operator<(const RenderId& other) const
{
    // std::vector's order is lexicographic over unsigned values, a proper prefix first.
    return values_ < other.values_;
}

std::string RenderId::ToString() const
{
    std::string text = "(";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(values_[i]);
    }
    text += ")";
    return text;
}

} // namespace KavloCore
