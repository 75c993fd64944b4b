#pragma once
// The error an automation object raises: the provider's own message and its HRESULT.

#include <cstdint>
#include <string>

#include "platform/vcl/SysUtils.h"

class EOleException : public Exception {
 public:
  EOleException(std::string Message, std::int32_t ErrorCode)
      : Exception(std::move(Message)), FErrorCode(ErrorCode) {}
  std::int32_t ErrorCode() const { return FErrorCode; }

 private:
  std::int32_t FErrorCode;
};

namespace ADODB {

// The HRESULTs raised here: ADO's own errors carry facility 0x0A and the error number.
constexpr std::int32_t AdoError(int Number) {
  return static_cast<std::int32_t>(0x800A0000u | static_cast<std::uint32_t>(Number));
}
inline constexpr std::int32_t adErrNoCurrentRecord = AdoError(3021);
inline constexpr std::int32_t adErrItemNotFound = AdoError(3265);
inline constexpr std::int32_t adErrObjectClosed = AdoError(3704);
inline constexpr std::int32_t adErrObjectOpen = AdoError(3705);
inline constexpr std::int32_t adErrProviderNotFound = AdoError(3706);
inline constexpr std::int32_t adErrInvalidConnection = AdoError(3709);
// The COM codes E_FAIL (what the database engine reports), E_NOINTERFACE and
// CO_E_CLASSSTRING, under names of their own so as not to meet the COM layer's.
inline constexpr std::int32_t hrFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t hrNoInterface = static_cast<std::int32_t>(0x80004002u);
inline constexpr std::int32_t hrInvalidClassString = static_cast<std::int32_t>(0x800401F3u);

}  // namespace ADODB
