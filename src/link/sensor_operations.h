#pragma once

#include <cstdint>

#include "core/protocol/operation_result.h"
#include "core/protocol/write_verification.h"
#include "core/state/app_state.h"

namespace kavrel {

class Link;

// The sensor operations. Each runs one or two exchanges over `link`, copies the reply data into
// the AppState records only when the exchange succeeded and leaves its status text in
// statusText and in the result's text. While another exchange waits, each refuses at once
// (RefusedBusy with the busy text, nothing shown) and touches no record. Done unless said otherwise
// below; Failed when an exchange failed.

// Reads the set's ParameterSet and TeachTable from RAM or EEPROM; with the File target nothing
// is exchanged and the set in memory is shown. The view names the set to show once both
// records arrived (or at once for File).
OperationResult GetParameters(Link& link, TransferTarget target, int set);
// Reads the set's ParameterSet and TeachTable from RAM or EEPROM (any other target: RAM) into
// `read` as GetParameters does, but touches no record and shows nothing, so what the sensor
// holds can be set beside what the program holds. A failure leaves "Timeout-RS-232 para ..." or
// "Timeout-RS-232 table ..." in statusText.
OperationResult ReadParameters(Link& link, TransferTarget target, int set, ReadBack& read);
// Writes the set's ParameterSet, then its TeachTable, to EEPROM (EEPROM target) or RAM (any
// other). With verifyWrites on, an acknowledged set is read back from the same memory into
// scratch records (the shown ones stay as they are): the status then ends in " - verified"
// (Done) or starts with "VERIFY FAILED: ..." (VerifyFailed).
OperationResult SendParameters(Link& link, TransferTarget target, int set);
// Teaches row 0..20 (higher rows count as 20) of the set; the view carries the taught row.
OperationResult TeachSpectrum(Link& link, int row, int set);
// Fetches runResult; a failure sets loopState to 1.
OperationResult FetchRunResult(Link& link, std::uint16_t argument = 0);
// Fetches the video signal (0) into videoBuffer or the sensor spectrum (1) into sensorSpectrum;
// the calculation modes without a spectrum always fetch the video signal.
OperationResult FetchVideoData(Link& link, std::uint16_t argument);
// Resets one RAM spectrum (rows 0..4) or all five of a set (22 / 44); NothingToDo when the row
// names no RAM spectrum and nothing was sent.
OperationResult ResetSpectra(Link& link, int row, int set);
// Fetches the stored RAM spectrum of `row` of the current set into storedSpectra.
OperationResult FetchStoredSpectrum(Link& link, int row);
// Order 0xC2 with the sensor's access value: the 512-byte hardware-information block into
// hwInfoBlock, with "Transmission [HW-INFO-FILE] successful!" or
// "Transmission error [GENERATE HW-INFO-FILE]!" in statusText (shown in the status line).
OperationResult FetchHardwareInfoBlock(Link& link, std::uint16_t accessValue);

}  // namespace kavrel
