#pragma once

#include "kavlocore/Export.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace KavloCore {

// Ordered sequence of 64-bit values naming one rendered object.
class KAVLOCORE_API RenderId {
public:
    // OriginVisual marks ids that come from picking or composition.
    enum OriginEnum { OriginDefault = 0, OriginVisual = 1 };

    RenderId();
    RenderId(const std::vector<unsigned long long>& values, const OriginEnum& origin);
    // Note: RenderId{1, RenderId::OriginVisual} makes two values; use parentheses for (values, origin).
    RenderId(std::initializer_list<unsigned long long> values);

    int Length() const;
    // Cuts or pads with zeros; a negative length counts as 0.
    void SetLength(const int& length);
    void AddValue(const unsigned long long& value);

    // A bad index throws std::out_of_range.
    unsigned long long& operator[](int index);
    const unsigned long long& operator[](int index) const;

    // Empties the values and resets the origin.
    void Clear();
    bool IsEmpty() const;

    OriginEnum GetOrigin() const;
    void SetOrigin(const OriginEnum& origin);

    const std::vector<unsigned long long>& Values() const;

    // Equality and order look at the values only, never at the origin.
    bool operator==(const RenderId& other) const;
    bool operator!=(const RenderId& other) const;
    // Value by value, unsigned; a proper prefix comes first.
    bool operator<(const RenderId& other) const;

    // "(1, 5, 9)"
    std::string ToString() const;

private:
    std::vector<unsigned long long> values_;
    OriginEnum origin_;
};

} // namespace KavloCore
