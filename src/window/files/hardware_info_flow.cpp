/*
 * Runs one pass from the sensor to a file: fetch the block, ask for a path, gather the data from
 * AppState, write. A failed fetch or a cancelled dialog skips the remaining steps but still
 * reaches the final status update.
 */
#include "window/files/hardware_info_flow.h"

#include "core/files/hardware_info_file.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/files/file_folders.h"
#include "window/status_line.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

void WriteHardwareInfoFile(AppState& s, Link& link, Dialogs& dialogs, FileFolders& folders,
                           StatusLine& status) {
    if (FetchHardwareInfoBlock(link, s.hwInfoAccessValue).done()) {
        const FileChoice choice = dialogs.selectFile(
            {folders.dialogFolder(FileKind::HardwareInfoFile), "HardwareInfoFile.ini", "*.ini",
             "Generate Hardware Info File", true, false});
        // A result below 1 brings no file to write, so the stored path and the remembered folder
        // stay unchanged.
        if (choice.result >= 1) {
            s.hwInfoPath = choice.path;
            folders.remember(FileKind::HardwareInfoFile, choice.path);
            HardwareInfo info;
            // The block is taken from AppState, not from the fetch's return value, so this must
            // follow a successful fetch.
            info.block = s.hwInfoBlock;
            info.productName = s.productName;
            info.buildText = s.buildText;
            info.firmwareInfo = s.firmwareInfo;
            info.serialNumber = s.hardwareRecord.serialNumber;
            const FileOutcome outcome = writeHardwareInfoFile(s.hwInfoPath, info, s.config);
            status.showCommandOutcome("GENERATE HW-INFO-FILE", outcome.ok(),
                                      outcome.ok() ? "saved to " + s.hwInfoPath : outcome.message);
        }
    }
    // Outside both conditions, so the status text appears on every path, beside any outcome shown
    // above.
    status.showStatus(s.statusText);
}

}  // namespace kavrel
