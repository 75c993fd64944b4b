#pragma once
// A field's value: Null, a whole number, text or raw bytes.

#include <cstdint>
#include <string>

namespace ADODB {

class Variant {
 public:
  enum class Kind { Null, Integer, Text, Bytes };

  Variant() = default;  // Null
  Variant(std::int64_t Value) : FKind(Kind::Integer), FInteger(Value) {}
  Variant(int Value) : Variant(static_cast<std::int64_t>(Value)) {}
  static Variant Text(std::string Value) { return Variant(Kind::Text, std::move(Value)); }
  static Variant Bytes(std::string Value) { return Variant(Kind::Bytes, std::move(Value)); }

  Kind VarType() const { return FKind; }
  bool IsNull() const { return FKind == Kind::Null; }
  // Raises EConvertError for Null, for text that is not a decimal number and for a number
  // outside the 32-bit range.
  int AsInteger() const;
  // The same without the 32-bit limit.
  std::int64_t AsInt64() const;
  // Text and bytes as they are, a number in decimal; raises EConvertError for Null.
  std::string AsString() const;
  // The text or bytes held, without a copy; empty for Null and numbers.
  const std::string& Data() const { return FText; }

  bool operator==(const Variant&) const = default;

 private:
  Variant(Kind K, std::string Value) : FKind(K), FText(std::move(Value)) {}
  Kind FKind = Kind::Null;
  std::int64_t FInteger = 0;
  std::string FText;
};

}  // namespace ADODB
