#pragma once
// The pictures of the two forms' fields. The forms define their fields with
// them and the application file reads values back through them, so what is
// read is stored exactly as typing it would store it.

#include <cstddef>

#include "text/fixed_string.h"

namespace pictures {

inline constexpr char bbsName[] = " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!! ";
inline constexpr char sysopName[] = " !!!!!!!!!!!!!!!!!!!!!!!!! ";
inline constexpr char address[] = " !!!!!!!!!!!! ";  // FIDONET ADDRESS and the hub's
inline constexpr char phone[] = " 999-999-9999 ";
inline constexpr char city[] = " !!!!!!!!!!!!!!!!!!!! ";  // CITY, CLOSEST BIG CITY, COUNTRY
inline constexpr char state[] = " XXXXXXXXXXXXXXXXXXXXXXX ";
inline constexpr char baudRate[] = " !!!!!!!! ";
inline constexpr char hours[] = " hh:mm ";
inline constexpr char mailer[] = " !!!!!!!!! ";
inline constexpr char password[] = " !!!!!!!! ";
inline constexpr char join[] = " Y ";

}  // namespace pictures

// The width of a string field: its picture's length, blanks included, which
// is what the record member it is bound to holds. Every pairing of a picture
// with a member goes through here, so a mismatch does not compile.
template <std::size_t M, std::size_t N>
constexpr int fieldWidth(const char (&)[M], const FixedString<N>&) {
    static_assert(M - 1 == N, "a string member holds exactly its field's picture");
    return static_cast<int>(N);
}
