#pragma once
// A record's string member: a length byte followed by a fixed capacity of
// code page 437 bytes. Only the first `length` bytes count.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct FixedString {
    static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
    std::uint8_t length;
    char chars[N];

    static constexpr std::size_t capacity() { return N; }
    std::string str() const { return std::string(chars, length <= N ? length : N); }
    // Stores at most N bytes of s.
    void assign(std::string_view s) {
        length = static_cast<std::uint8_t>(s.size() < N ? s.size() : N);
        std::memcpy(chars, s.data(), length);
    }
    FixedString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
};

// A view of any FixedString, so code below the records can edit one in place
// without knowing its capacity at compile time.
class StringSlot {
  public:
    StringSlot() = default;
    template <std::size_t N>
    StringSlot(FixedString<N>& s) : length_(&s.length), chars_(s.chars), capacity_(N) {}
    StringSlot(std::uint8_t* length, char* chars, std::size_t capacity)
        : length_(length), chars_(chars), capacity_(capacity) {}

    bool bound() const { return length_ != nullptr; }
    std::size_t capacity() const { return capacity_; }
    std::size_t length() const { return *length_; }
    std::string str() const {
        std::size_t n = *length_ <= capacity_ ? *length_ : capacity_;
        return std::string(chars_, n);
    }
    void assign(std::string_view s) {
        std::size_t n = s.size() < capacity_ ? s.size() : capacity_;
        *length_ = static_cast<std::uint8_t>(n);
        std::memcpy(chars_, s.data(), n);
    }

  private:
    std::uint8_t* length_ = nullptr;
    char* chars_ = nullptr;
    std::size_t capacity_ = 0;
};
