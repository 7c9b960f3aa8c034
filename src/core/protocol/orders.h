#pragma once

#include <cstdint>
#include <string_view>

namespace kavrel {

// Order codes of the request frames; the sensor repeats the code in its reply, or sends 0 on error.
inline constexpr std::uint8_t ORDER_ERROR_REPLY = 0x00;
inline constexpr std::uint8_t ORDER_SEND_RAM = 0x01;
inline constexpr std::uint8_t ORDER_GET_RAM = 0x02;
inline constexpr std::uint8_t ORDER_SEND_EEPROM = 0x03;
inline constexpr std::uint8_t ORDER_GET_EEPROM = 0x04;
inline constexpr std::uint8_t ORDER_ECHO = 0x05;
inline constexpr std::uint8_t ORDER_TEACH = 0x06;
inline constexpr std::uint8_t ORDER_FIRMWARE_INFO = 0x07;
inline constexpr std::uint8_t ORDER_RUN_RESULT = 0x08;
inline constexpr std::uint8_t ORDER_VIDEO_DATA = 0x09;
inline constexpr std::uint8_t ORDER_HW_INFO = 0x0A;
inline constexpr std::uint8_t ORDER_RESET_SPECTRA = 0x0B;
inline constexpr std::uint8_t ORDER_GET_RAM_SPECTRUM = 0x13;
inline constexpr std::uint8_t ORDER_SET_BAUDRATE = 0xBE;
inline constexpr std::uint8_t ORDER_HW_INFO_FILE = 0xC2;

// Arguments of the send/get orders: which record of which set travels.
inline constexpr std::uint16_t ARG_PARAMS_SET0 = 0;
inline constexpr std::uint16_t ARG_PARAMS_SET1 = 1;
inline constexpr std::uint16_t ARG_TABLE_SET0 = 2;
inline constexpr std::uint16_t ARG_TABLE_SET1 = 3;

// Arguments of order 0x09.
inline constexpr std::uint16_t ARG_VIDEO_SIGNAL = 0;
inline constexpr std::uint16_t ARG_SENSOR_SPECTRUM = 1;

// Arguments of order 0x0B that reset all five RAM spectra of a set.
inline constexpr std::uint16_t ARG_RESET_ALL_SET0 = 22;
inline constexpr std::uint16_t ARG_RESET_ALL_SET1 = 44;

// The order's constant name ("ORDER_ECHO"), or an empty view for a code the program never sends.
std::string_view OrderName(std::uint8_t order);

}  // namespace kavrel
