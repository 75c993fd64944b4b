/*
 * Turns a stored value into an integer or a string, raising EConvertError with a Russian message
 * when it cannot. AsInteger goes through AsInt64, so both share the Null check and the parsing and
 * differ only in range.
 */
#include "platform/ado/Variant.h"

#include <charconv>
#include <limits>

#include "platform/vcl/SysUtils.h"

namespace ADODB {

namespace {

const char* KindName(Variant::Kind K) {
  switch (K) {
    case Variant::Kind::Null:
      return "Null";
    case Variant::Kind::Integer:
      return "Integer";
    case Variant::Kind::Text:
      return "String";
    case Variant::Kind::Bytes:
      return "Array of Byte";
  }
  return "?";
}

[[noreturn]] void CannotConvert(Variant::Kind From, const char* To) {
  throw EConvertError(std::string("Невозможно преобразовать вариант типа (") + KindName(From) +
                      ") в тип (" + To + ")");
}

}  // namespace

std::int64_t Variant::AsInt64() const {
  std::int64_t value = FInteger;
  if (FKind == Kind::Null) CannotConvert(FKind, "Integer");
  if (FKind != Kind::Integer) {
    const std::string text = Trim(FText);
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus but no plus, so one plus is stepped over: "+5" gives 5. "+-5" and a
    // lone "+" keep theirs and are refused.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // An end short of last means trailing characters, as in "12a"; a number beyond 64 bits sets
    // error.
    if (text.empty() || error != std::errc() || end != last)
      throw EConvertError((FText.size() <= 40 ? "'" + FText + "'" : std::string("Текст")) +
                          " не является допустимым целым числом");
  }
  return value;
}

int Variant::AsInteger() const {
  const std::int64_t value = AsInt64();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw EConvertError(std::to_string(value) + " выходит за пределы диапазона целых чисел");
  return static_cast<int>(value);
}

std::string Variant::AsString() const {
  switch (FKind) {
    case Kind::Null:
      // CannotConvert does not return, so Null cannot fall into the next case.
      CannotConvert(FKind, "String");
    case Kind::Integer:
      return std::to_string(FInteger);
    default:
      return FText;
  }
}

}  // namespace ADODB
