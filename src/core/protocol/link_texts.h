#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrel {

// Serial line-status bits, as the transaction reports them.
inline constexpr std::uint32_t kLineInputLost = 0x01;
inline constexpr std::uint32_t kLineParity = 0x10;
inline constexpr std::uint32_t kLineFraming = 0x40;

// Status text of a failed serial open, by the open error code (-1 "Unknown system error", ...,
// any unlisted code "RS-232 error!").
std::string_view OpenErrorText(int code);
// Status text of a failed TCP connect, by the connect error code.
std::string_view TcpErrorText(int code);
// Appends " COMM ERROR: INPUT LOST!", " COMM ERROR: PARITY!", " COMM ERROR: FRAMING!" for the
// bits set in `lineStatus`, in that order.
void AppendLineErrors(std::string& text, std::uint32_t lineStatus);

}  // namespace kavrel
