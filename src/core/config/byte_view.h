#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace kavrel {

// Records travel as their memory image, which is the little-endian wire image only on such hosts.
static_assert(std::endian::native == std::endian::little,
              "records are exchanged as little-endian memory images");

template <typename Record>
concept WireRecord = std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>;

template <WireRecord Record>
std::span<const std::uint8_t, sizeof(Record)> bytesOf(const Record& record) {
    return std::span<const std::uint8_t, sizeof(Record)>(
        reinterpret_cast<const std::uint8_t*>(&record), sizeof(Record));
}

// Copies received bytes over a record. A shorter block leaves the rest of the record untouched;
// bytes beyond the record are ignored.
template <WireRecord Record>
void copyFromBytes(Record& record, std::span<const std::uint8_t> bytes) {
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(Record)));
}

template <WireRecord Record>
Record recordFromBytes(std::span<const std::uint8_t> bytes) {
    Record record{};
    copyFromBytes(record, bytes);
    return record;
}

}  // namespace kavrel
