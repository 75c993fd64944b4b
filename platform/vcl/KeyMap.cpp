/*
 * Turns keycodes and characters into virtual-key codes, and typed Latin characters into what the
 * same key types in the Russian layout, all from one constant table searched from the top.
 * RussianLayoutChar ties the pieces together: it passes through what needs no change, settles
 * whether the shifted character is wanted, then looks the key up by its virtual-key code. A lookup
 * that finds no row answers 0, which RussianLayoutChar takes as a sign to leave the character
 * alone. Nothing is stored between calls.
 */
#include "platform/vcl/private/KeyMap.h"

#include <iterator>

namespace keymap {
namespace {

struct Key {
  std::uint8_t Evdev;
  std::uint16_t Vk;
  char32_t Us, UsShifted, Ru, RuShifted;
};

// The main block of a 102-key keyboard, row by row. The Russian layout keeps the digits and
// moves some shifted symbols; its full stop and comma sit on the US slash key.
constexpr Key kKeys[] = {
    {41, VK_OEM_3, U'`', U'~', U'ё', U'Ё'},     {2, '1', U'1', U'!', U'1', U'!'},
    {3, '2', U'2', U'@', U'2', U'"'},           {4, '3', U'3', U'#', U'3', U'№'},
    {5, '4', U'4', U'$', U'4', U';'},           {6, '5', U'5', U'%', U'5', U'%'},
    {7, '6', U'6', U'^', U'6', U':'},           {8, '7', U'7', U'&', U'7', U'?'},
    {9, '8', U'8', U'*', U'8', U'*'},           {10, '9', U'9', U'(', U'9', U'('},
    {11, '0', U'0', U')', U'0', U')'},          {12, VK_OEM_MINUS, U'-', U'_', U'-', U'_'},
    {13, VK_OEM_PLUS, U'=', U'+', U'=', U'+'},  {16, 'Q', U'q', U'Q', U'й', U'Й'},
    {17, 'W', U'w', U'W', U'ц', U'Ц'},          {18, 'E', U'e', U'E', U'у', U'У'},
    {19, 'R', U'r', U'R', U'к', U'К'},          {20, 'T', U't', U'T', U'е', U'Е'},
    {21, 'Y', U'y', U'Y', U'н', U'Н'},          {22, 'U', U'u', U'U', U'г', U'Г'},
    {23, 'I', U'i', U'I', U'ш', U'Ш'},          {24, 'O', U'o', U'O', U'щ', U'Щ'},
    {25, 'P', U'p', U'P', U'з', U'З'},          {26, VK_OEM_4, U'[', U'{', U'х', U'Х'},
    {27, VK_OEM_6, U']', U'}', U'ъ', U'Ъ'},     {30, 'A', U'a', U'A', U'ф', U'Ф'},
    {31, 'S', U's', U'S', U'ы', U'Ы'},          {32, 'D', U'd', U'D', U'в', U'В'},
    {33, 'F', U'f', U'F', U'а', U'А'},          {34, 'G', U'g', U'G', U'п', U'П'},
    {35, 'H', U'h', U'H', U'р', U'Р'},          {36, 'J', U'j', U'J', U'о', U'О'},
    {37, 'K', U'k', U'K', U'л', U'Л'},          {38, 'L', U'l', U'L', U'д', U'Д'},
    {39, VK_OEM_1, U';', U':', U'ж', U'Ж'},     {40, VK_OEM_7, U'\'', U'"', U'э', U'Э'},
    {43, VK_OEM_5, U'\\', U'|', U'\\', U'/'},   {44, 'Z', U'z', U'Z', U'я', U'Я'},
    {45, 'X', U'x', U'X', U'ч', U'Ч'},          {46, 'C', U'c', U'C', U'с', U'С'},
    {47, 'V', U'v', U'V', U'м', U'М'},          {48, 'B', U'b', U'B', U'и', U'И'},
    {49, 'N', U'n', U'N', U'т', U'Т'},          {50, 'M', U'm', U'M', U'ь', U'Ь'},
    {51, VK_OEM_COMMA, U',', U'<', U'б', U'Б'}, {52, VK_OEM_PERIOD, U'.', U'>', U'ю', U'Ю'},
    {53, VK_OEM_2, U'/', U'?', U'.', U','},     {86, VK_OEM_102, U'\\', U'|', U'\\', U'/'},
};

constexpr std::uint32_t kEvdevOffset = 8;

const Key* KeyOfVk(std::uint16_t Vk) {
  for (const Key& k : kKeys)
    if (k.Vk == Vk) return &k;
  return nullptr;
}

}  // namespace

std::uint16_t VirtualKeyOfKeycode(std::uint32_t XKeycode) {
  // The subtraction below is unsigned and would wrap for a smaller keycode. Keycode 24 becomes 24
  // - 8 = 16, the row of Q.
  if (XKeycode < kEvdevOffset) return 0;
  for (const Key& k : kKeys)
    if (k.Evdev == XKeycode - kEvdevOffset) return k.Vk;
  return 0;
}

// The first matching row wins, so a backslash, which two rows hold, gives VK_OEM_5 and not
// VK_OEM_102.
std::uint16_t VirtualKeyOfChar(char32_t Ch) {
  // The US layout first, so that "." is the full-stop key and not the Russian slash key.
  for (const Key& k : kKeys)
    if (k.Us == Ch || k.UsShifted == Ch) return k.Vk;
  // Reached by characters the US columns lack, such as Cyrillic letters or №, which gives '3'.
  for (const Key& k : kKeys)
    if (k.Ru == Ch || k.RuShifted == Ch) return k.Vk;
  return 0;
}

char32_t RussianCharOfKey(std::uint16_t Vk, bool Shifted) {
  const Key* k = KeyOfVk(Vk);
  if (!k) return 0;
  return Shifted ? k->RuShifted : k->Ru;
}

char32_t UsShiftedCharOfKey(std::uint16_t Vk) {
  const Key* k = KeyOfVk(Vk);
  return k ? k->UsShifted : 0;
}

bool IsTypedCharacter(char32_t Ch) {
  if (Ch == U'\b' || Ch == U'\t' || Ch == U'\r' || Ch == 27) return true;
  return Ch >= 0x20 && !(Ch >= 0x7F && Ch <= 0x9F);
}

bool IsCyrillic(char32_t Ch) {
  return Ch >= 0x0400 && Ch <= 0x04FF;
}

namespace {

// The case of a Latin letter of the first 256 code points (what a Latin layout's letter keys
// type); none for anything else.
enum class LetterCase { None, Lower, Upper };
LetterCase CaseOf(char32_t Ch) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters
  // and have no case.
  if ((Ch >= U'A' && Ch <= U'Z') || (Ch >= 0xC0 && Ch <= 0xDE && Ch != 0xD7))
    return LetterCase::Upper;
  if ((Ch >= U'a' && Ch <= U'z') || (Ch >= 0xDF && Ch <= 0xFF && Ch != 0xF7))
    return LetterCase::Lower;
  return LetterCase::None;
}

}  // namespace

char32_t RussianLayoutChar(char32_t Typed, std::uint16_t Vk, bool ShiftHeld) {
  if (IsCyrillic(Typed) || !IsTypedCharacter(Typed) || Typed == U' ') return Typed;
  const LetterCase c = CaseOf(Typed);
  // A letter's own case decides, so a Q typed under Caps Lock gives Й though Shift is up. Other
  // characters have no case: a question mark on VK_OEM_2 equals that key's US shifted character
  // and gives a comma, even when ShiftHeld is false.
  const bool shifted =
      c != LetterCase::None ? c == LetterCase::Upper : ShiftHeld || Typed == UsShiftedCharOfKey(Vk);
  const char32_t ru = RussianCharOfKey(Vk, shifted);
  // Keys without a row, such as Enter, keep what they typed.
  return ru ? ru : Typed;
}

}  // namespace keymap
