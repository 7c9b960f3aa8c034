#pragma once

#include <cstdint>

#include "core/protocol/write_verification.h"
#include "core/state/app_state.h"

namespace kavrel {

class Link;

// The sensor operations. Each runs one or two exchanges over `link`, copies the reply data into
// the AppState records only when the exchange succeeded and leaves its status text in
// statusText. While another exchange waits, each refuses at once with kLinkBusyText and result
// -1 and touches no record.

// Reads the set's ParameterSet and TeachTable from RAM or EEPROM (File: shows the set from
// memory). Returns 1 when both arrived, -1 otherwise.
int GetParameters(Link& link, TransferTarget target, int set);
// Reads the set's ParameterSet and TeachTable from RAM or EEPROM (any other target: RAM) into
// `read` as GetParameters does, but touches no record and shows nothing, so what the sensor
// holds can be set beside what the program holds. Returns 1 when both arrived; otherwise -1 with
// kLinkBusyText, "Timeout-RS-232 para ..." or "Timeout-RS-232 table ..." in statusText.
int ReadParameters(Link& link, TransferTarget target, int set, ReadBack& read);
// Writes the set's ParameterSet, then its TeachTable, to EEPROM (EEPROM target) or RAM (any
// other). Returns 1 when both were acknowledged, -1 otherwise. With verifyWrites on, an
// acknowledged set is read back from the same memory into scratch records (the shown ones stay
// as they are) and the status ends in " - verified" (1) or starts with "VERIFY FAILED: ..." (-1).
int SendParameters(Link& link, TransferTarget target, int set);
// Teaches row 0..20 (higher rows count as 20) of the set; returns 1 or -1.
int TeachSpectrum(Link& link, int row, int set);
// Fetches runResult; a failure sets loopState to 1. Returns 1 or -1.
int FetchRunResult(Link& link, std::uint16_t argument = 0);
// Fetches the video signal (0) into videoBuffer or the sensor spectrum (1) into sensorSpectrum;
// the calculation modes without a spectrum always fetch the video signal. Returns 1 or -1.
int FetchVideoData(Link& link, std::uint16_t argument);
// Resets one RAM spectrum (rows 0..4) or all five of a set (22 / 44); returns 1, -1, or 0 when
// the row names no RAM spectrum and nothing was sent.
int ResetSpectra(Link& link, int row, int set);
// Fetches the stored RAM spectrum of `row` of the current set into storedSpectra. Returns 1/-1.
int FetchStoredSpectrum(Link& link, int row);
// Order 0xC2 with the sensor's access value: the 512-byte hardware-information block into
// hwInfoBlock. Returns 1 or -1 with "Transmission [HW-INFO-FILE] successful!" or
// "Transmission error [GENERATE HW-INFO-FILE]!" in statusText (shown in the status line).
int FetchHardwareInfoBlock(Link& link, std::uint16_t accessValue);

}  // namespace kavrel
