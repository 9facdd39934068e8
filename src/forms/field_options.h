/*
 * Gives the bit masks for what a field is asked to do, the flags for what it is going through, and
 * its error codes. Options and state are separate words whose values overlap: 0x40 is
 * foAutoAdvance in one and fsLastField in the other, so a mask must be tested against its own
 * word.
 */
#pragma once
// Field option bits and state flags.

#include <cstdint>

constexpr std::uint32_t foHidden = 0x00000002;
constexpr std::uint32_t foCtrlColour = 0x00000004;
constexpr std::uint32_t foProtectedBit = 0x00000008;  // cannot be switched by the form
constexpr std::uint32_t foAutoAdvance = 0x00000040;
constexpr std::uint32_t foExitAtStart = 0x00000080;
constexpr std::uint32_t foExitAtEnd = 0x00000100;
constexpr std::uint32_t foInsertPushes = 0x00000200;
constexpr std::uint32_t foRightJustify = 0x00000400;
constexpr std::uint32_t foPassword = 0x00000800;
constexpr std::uint32_t foCursorToEnd = 0x00001000;
constexpr std::uint32_t foTidy = 0x00002000;
constexpr std::uint32_t foClearOnFirstChar = 0x00004000;
constexpr std::uint32_t foInsertOn = 0x00008000;
constexpr std::uint32_t foForceInsert = 0x00010000;
constexpr std::uint32_t foClickExits = 0x00020000;
constexpr std::uint32_t foBeep = 0x00040000;
constexpr std::uint32_t foNumLock = 0x00080000;
// A blank field with this bit holds the cursor, but Esc, a click exit or an application command
// may still leave it.
constexpr std::uint32_t foRequired = 0x00400000;

// The options a new form gives its fields.
constexpr std::uint32_t defaultFieldOptions = 0x580023E4;

// Tested before foClickExits, so a field with both toggles.
constexpr std::uint32_t fsToggleOnClick = 0x00000001;
constexpr std::uint32_t fsModified = 0x00000020;
constexpr std::uint32_t fsLastField = 0x00000040;
constexpr std::uint32_t fsFirstField = 0x00000080;
constexpr std::uint32_t fsNoLiterals = 0x00000400;
constexpr std::uint32_t fsEditing = 0x00000800;
constexpr std::uint32_t fsHexPicture = 0x00001000;
constexpr std::uint32_t fsNoValue = 0x00002000;
constexpr std::uint32_t fsFillOnlyWhileEditing = 0x08000000;

// Field error codes; the editors report them plus fieldErrorOffset.
constexpr std::uint16_t fieldErrorOffset = 20000;
// Reported with the offset: 7000 + 20000 = 27000.
constexpr std::uint16_t errRequired = 7000;
constexpr std::uint16_t errInvalidTime = 7001;
constexpr std::uint16_t errOutOfRange = 7002;
constexpr std::uint16_t errIllegalChar = 7005;
constexpr std::uint16_t errZeroWidth = 8501;
