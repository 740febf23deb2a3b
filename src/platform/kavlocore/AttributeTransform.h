#pragma once

#include "kavlocore/Attribute.h"

namespace KavloCore {

// Sixteen values, row-major for row vectors, translation in elements 12 to 14.
class KAVLOCORE_API AttributeTransform : public Attribute {
public:
    // A null matrix means identity. flag true means "do not apply this matrix".
    explicit AttributeTransform(const double* m16, bool flag = false);
    AttributeType GetType() const override;
    ~AttributeTransform() override;
    Attribute* Clone() const override;

    // The 16 values as given, untransposed.
    const double* GetValue() const;
    bool GetFlag() const;

private:
    double matrix_[16];
    bool flag_;
};

} // namespace KavloCore
