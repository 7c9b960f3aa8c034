/*
 * Translates numeric link results into the texts shown to the user. Serial open errors are
 * searched by code because their numbers have gaps, TCP errors are indexed directly because theirs
 * run without one, and both fall back to a general text. Line errors are flags, so
 * AppendLineErrors can add several.
 */
#include "core/protocol/link_texts.h"

#include <array>
#include <utility>

namespace kavrel {

std::string_view OpenErrorText(int code) {
    static constexpr std::array<std::pair<int, std::string_view>, 8> kTexts{{
        {-1, "Unknown system error"},
        {-2, "Invalid port number"},
        {-3, "Port is not open"},
        {-4, "Unknown I/0 error"},
        {-6, "No serial port found"},
        {-7, "Cannot open port"},
        {-13, "Invalid parameter"},
        {-99, "Timeout"},
    }};
    for (const auto& [c, text] : kTexts)
        if (c == code) return text;
    return "RS-232 error!";
}

std::string_view TcpErrorText(int code) {
    static constexpr std::array<std::string_view, 20> kTexts{
        "UnableToRegisterService",
        "UnableToEstablishConnection",
        "ExistingServer",
        "FailedToConnect",
        "ServerNotRegistered",
        "TooManyConversations",
        "ReadFailed",
        "WriteFailed",
        "InvalidParameter",
        "OutOfMemory",
        "TimeOutError",
        "NoConnectionEstablished",
        "GeneralIOErr",
        "ConnectionClosed",
        "UnableToLoadWinsockDLL",
        "IncorrectWinsockDLLVersion",
        "NetworkSubsystemNotReady",
        "ConnectionsStillOpen",
        "DisconnectPending",
        "InfoNotAvailable",
    };
    // Code -1 maps to index 0 and -20 to index 19. The size is cast to int before negation, since
    // negating the unsigned size would wrap to a huge value.
    if (code <= -1 && code >= -static_cast<int>(kTexts.size()))
        return kTexts[static_cast<std::size_t>(-code - 1)];
    return "Connection to server failed";
}

void AppendLineErrors(std::string& text, std::uint32_t lineStatus) {
    // Each text starts with a blank so it can follow whatever the string already holds; a status
    // without these bits leaves it unchanged.
    if (lineStatus & kLineInputLost) text += " COMM ERROR: INPUT LOST!";
    if (lineStatus & kLineParity) text += " COMM ERROR: PARITY!";
    if (lineStatus & kLineFraming) text += " COMM ERROR: FRAMING!";
}

}  // namespace kavrel
