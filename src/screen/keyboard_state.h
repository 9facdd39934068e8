#pragma once
// Keyboard state of the PC: the insert-lock and num-lock lights and the
// console break check. A terminal has none of them, so these calls do
// nothing; the editors still make them where the lights would change.

namespace keyboard {
inline void setInsertLock(bool /*on*/) {}
inline bool numLock() {
    return false;
}
inline void setNumLock(bool /*on*/) {}
// Returns the previous setting of the break check.
inline bool setBreakCheck(bool /*on*/) {
    return false;
}
}  // namespace keyboard
