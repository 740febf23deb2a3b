#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KavloFuzz {

// Reads a fuzzer's bytes front to back as typed values. Past the end every read gives zeros, so a
// short input is a valid input; nothing is ever read beyond the buffer.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }
    std::size_t Remaining() const { return Empty() ? 0 : size_ - offset_; }

    std::uint8_t Byte()
    {
        return Empty() ? 0 : data_[offset_++];
    }

    bool Bool() { return (Byte() & 1u) != 0; }

    // A value below bound (bound > 0).
    unsigned Below(unsigned bound)
    {
        const unsigned value = bound > 256 ? static_cast<unsigned>(Raw<std::uint16_t>()) : Byte();
        return value % bound;
    }

    // sizeof(T) raw bytes; the missing ones are zero.
    template <typename T>
    T Raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && !Empty(); ++i) {
            bytes[i] = data_[offset_++];
        }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // Mostly small, sometimes any bit pattern (NaN and infinities included).
    float Float()
    {
        const std::uint8_t kind = Byte();
        if (kind < 224) {
            return static_cast<float>(static_cast<std::int8_t>(Byte())) / 16.0f;
        }
        return Raw<float>();
    }

    double Double() { return Float(); }

    std::vector<float> Floats(std::size_t count)
    {
        std::vector<float> values(count);
        for (float& value : values) {
            value = Float();
        }
        return values;
    }

    // Up to maxLength bytes, any value but NUL.
    std::string Text(std::size_t maxLength)
    {
        const std::size_t length = Below(static_cast<unsigned>(maxLength + 1));
        std::string text;
        for (std::size_t i = 0; i < length && !Empty(); ++i) {
            const char c = static_cast<char>(Byte());
            text.push_back(c == '\0' ? 'x' : c);
        }
        return text;
    }

    std::u16string WideText(std::size_t maxLength)
    {
        const std::size_t length = Below(static_cast<unsigned>(maxLength + 1));
        std::u16string text;
        for (std::size_t i = 0; i < length && !Empty(); ++i) {
            const auto unit = static_cast<char16_t>(Byte() < 192 ? Byte() : Raw<std::uint16_t>());
            text.push_back(unit == 0 ? u'x' : unit);
        }
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

} // namespace KavloFuzz
