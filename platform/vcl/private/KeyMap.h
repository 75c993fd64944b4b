#pragma once
// Where the keys are: the platform's virtual-key code of each letter, digit and punctuation
// key, and the characters the US and the Russian (ЙЦУКЕН) layouts put on it. A key's code
// names its place on the keyboard, never the character it types, so that "л" and "k" are
// both the K key. Knows no toolkit.

#include <cstdint>

#include "platform/vcl/Messages.h"

namespace keymap {

// The key with this X key code (the kernel's evdev code + 8, as X servers and Wayland
// compositors number keys), or 0 when it is no letter, digit or punctuation key.
std::uint16_t VirtualKeyOfKeycode(std::uint32_t XKeycode);

// The key that types Ch on a US layout, or else on the Russian one; 0 when neither does.
std::uint16_t VirtualKeyOfChar(char32_t Ch);

// What the Russian layout types on the key, unshifted or shifted; 0 for keys it has none on.
char32_t RussianCharOfKey(std::uint16_t Vk, bool Shifted);

// The US layout's shifted character on the key, 0 for keys it has none on.
char32_t UsShiftedCharOfKey(std::uint16_t Vk);

// Control characters other than Backspace, Tab, Enter and Esc are keys, not typed text.
bool IsTypedCharacter(char32_t Ch);

// A Cyrillic letter: the Russian layout's own output, which its emulation leaves alone.
bool IsCyrillic(char32_t Ch);

// What the Russian layout types on the key Vk that typed Typed on a Latin one: a letter's case
// tells its shift level (Caps Lock included), other keys go by ShiftHeld or by the character.
// Cyrillic letters, the space and what is no typed character stay as they are.
char32_t RussianLayoutChar(char32_t Typed, std::uint16_t Vk, bool ShiftHeld);

}  // namespace keymap
