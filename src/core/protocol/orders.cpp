/*
 * Maps an order code to the text that names it, for output such as the decoded half of a trace
 * line. One switch over the constants of orders.h does the lookup, and no state is kept.
 */
#include "core/protocol/orders.h"

namespace kavrel {

std::string_view OrderName(std::uint8_t order) {
    switch (order) {
        // Code 0 is the exception: its text drops the ORDER_ prefix and the underscore of its
        // constant.
        case ORDER_ERROR_REPLY:
            return "ERROR REPLY";
        case ORDER_SEND_RAM:
            return "ORDER_SEND_RAM";
        case ORDER_GET_RAM:
            return "ORDER_GET_RAM";
        case ORDER_SEND_EEPROM:
            return "ORDER_SEND_EEPROM";
        case ORDER_GET_EEPROM:
            return "ORDER_GET_EEPROM";
        case ORDER_ECHO:
            return "ORDER_ECHO";
        case ORDER_TEACH:
            return "ORDER_TEACH";
        case ORDER_FIRMWARE_INFO:
            return "ORDER_FIRMWARE_INFO";
        case ORDER_RUN_RESULT:
            return "ORDER_RUN_RESULT";
        case ORDER_VIDEO_DATA:
            return "ORDER_VIDEO_DATA";
        case ORDER_HW_INFO:
            return "ORDER_HW_INFO";
        case ORDER_RESET_SPECTRA:
            return "ORDER_RESET_SPECTRA";
        case ORDER_GET_RAM_SPECTRUM:
            return "ORDER_GET_RAM_SPECTRUM";
        case ORDER_SET_BAUDRATE:
            return "ORDER_SET_BAUDRATE";
        case ORDER_HW_INFO_FILE:
            return "ORDER_HW_INFO_FILE";
        // An unlisted code gives an empty view; orderText tests for that and prints the hex code
        // instead, so 0x0C reads "order 0C".
        default:
            return {};
    }
}

}  // namespace kavrel
