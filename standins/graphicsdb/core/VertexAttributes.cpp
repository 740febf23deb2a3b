#include "core/VertexAttributes.h"

#include <cstring>
#include <new>

namespace graphicsdb {

VertexAttributes::Owner VertexAttributes::create(std::size_t normalCount)
{
    const std::size_t normalBytes = normalCount ? PerElement::blockFloats(normalCount) * sizeof(float) : 0;
    // Allocated before anything is built, so that a failure leaves nothing behind.
    void *block = ::operator new(sizeof(VertexAttributes) + normalBytes);
    Owner attributes(::new (block) VertexAttributes);
    if (normalCount) {
        float *normals = reinterpret_cast<float *>(static_cast<char *>(block) + sizeof(VertexAttributes));
        std::memset(normals, 0, normalBytes);   // all zero: nothing set
        attributes->normals.point(normals, normalCount);
    }
    return attributes;
}

void VertexAttributes::Release::operator()(VertexAttributes *attributes) const
{
    attributes->~VertexAttributes();
    ::operator delete(attributes);
}

} // namespace graphicsdb
