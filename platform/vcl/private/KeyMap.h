#pragma once
// Where the keys are: the platform's virtual-key code of each letter, digit and punctuation
// key, and the characters the US and the Russian (ЙЦУКЕН) layouts put on it. A key's code
// names its place on the keyboard, never the character it types, so that "л" and "k" are
// both the K key. Knows no toolkit.

#include <cstdint>

namespace keymap {

// The punctuation keys of a US keyboard.
constexpr std::uint16_t VK_OEM_1 = 0xBA;       // ;:
constexpr std::uint16_t VK_OEM_PLUS = 0xBB;    // =+
constexpr std::uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr std::uint16_t VK_OEM_MINUS = 0xBD;   // -_
constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr std::uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr std::uint16_t VK_OEM_3 = 0xC0;       // `~
constexpr std::uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr std::uint16_t VK_OEM_5 = 0xDC;       // backslash |
constexpr std::uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr std::uint16_t VK_OEM_7 = 0xDE;       // '"
constexpr std::uint16_t VK_OEM_102 = 0xE2;     // the extra key beside the left Shift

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

}  // namespace keymap
