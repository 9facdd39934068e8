#pragma once
// Command numbers produced by the key dispatchers. Menus, lists and forms
// all speak these.

#include <cstdint>

using Command = std::uint16_t;

constexpr Command cmdNone = 0;
constexpr Command cmdChar = 1;
constexpr Command cmdCtrlChar = 2;
constexpr Command cmdSelect = 3;
constexpr Command cmdQuit = 4;
constexpr Command cmdStart = 5;
constexpr Command cmdMouseClick = 6;
constexpr Command cmdRestore = 7;
constexpr Command cmdHome = 8;
constexpr Command cmdEnd = 9;
constexpr Command cmdLeft = 10;
constexpr Command cmdRight = 11;
constexpr Command cmdUp = 12;
constexpr Command cmdDown = 13;
constexpr Command cmdWordLeft = 16;
constexpr Command cmdWordRight = 17;
constexpr Command cmdPageUp = 18;
constexpr Command cmdPageDown = 19;
constexpr Command cmdBackspace = 24;
constexpr Command cmdDeleteChar = 25;
constexpr Command cmdDeleteToEnd = 26;
constexpr Command cmdDeleteToStart = 27;
constexpr Command cmdDeleteLine = 28;
constexpr Command cmdDeleteWord = 29;
constexpr Command cmdInsertToggle = 30;
constexpr Command cmdHelp = 31;
constexpr Command cmdTab = 32;
constexpr Command cmdBackTab = 33;
constexpr Command cmdPlus = 38;
constexpr Command cmdMinus = 39;
constexpr Command cmdFirstField = 44;
constexpr Command cmdLastField = 45;
constexpr Command cmdDone = 47;
constexpr Command cmdClickExit = 48;
constexpr Command cmdAutoAdvance = 49;
constexpr Command cmdAltSelect = 54;
constexpr Command cmdSave = 201;

// Commands no key of the entry table gives, which the field editors still answer.
constexpr Command cmdExitForward = 40;   // leaves the field, unless it is the last
constexpr Command cmdExitBackward = 41;  // leaves the field, unless it is the first
constexpr Command cmdPlainExit1 = 42, cmdPlainExit2 = 43,
                  cmdPlainExit3 = 46;  // leave the field as they come
constexpr Command cmdKeyAsChar = 119;  // typed as cmdChar when the key carries a character
constexpr Command cmdMouseAt = 134;    // as cmdMouseClick
constexpr Command cmdMouseStay = 135;  // as cmdMouseClick, but the cursor stays
// Commands from here up pass a read-only field untouched.
constexpr Command cmdFirstPassThrough = 256;

// First application command: a form ends processing on any command from here up.
constexpr Command cmdFirstApplication = 200;

// The terminal is gone (keys::linkLost). Menus and lists end on it as on Esc,
// choosing nothing; a form ends and keeps what was typed, the field being
// edited stored as it stands. An application command, so that a form ends on
// it, and a pass-through one, so that a read-only field hands it on.
constexpr Command cmdLinkLost = 300;
static_assert(cmdLinkLost >= cmdFirstApplication && cmdLinkLost >= cmdFirstPassThrough);

// The choice lists use cmdUp, cmdDown, cmdLeft, cmdRight, cmdHome, cmdEnd,
// cmdPageUp and cmdPageDown with their list meanings, and this one for the
// list keys that change nothing (so they never reach the first-letter search).
constexpr Command cmdListNothing = 62;
