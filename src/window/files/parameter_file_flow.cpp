#include "window/files/parameter_file_flow.h"

#include "core/config/parameter_file.h"
#include "window/files/file_folders.h"
#include "window/main_window.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

FileRequest parameterFileRequest(MainWindow& window, bool forSaving) {
    return {fileDialogFolder(window, FileKind::ParameterFile), "KAVRELpara.ini", "*.ini",
            "KAVREL-Series Parameter-File", forSaving, true};
}

namespace {

// Whether the text holds any section a parameter file writes.
bool holdsParameterSections(const IniDocument& ini) {
    for (int set = 0; set < kSetCount; ++set) {
        if (ini.hasSection(parameterSectionName(set))) return true;
        for (int row = 0; row < kTeachRows; ++row)
            if (ini.hasSection(teachSectionName(set, row))) return true;
    }
    return false;
}

}  // namespace

bool saveParameterFileFlow(MainWindow& window) {
    AppState& s = window.state();
    const FileChoice choice = window.dialogs().selectFile(parameterFileRequest(window, true));
    if (choice.result < 1) {
        window.showStatus("Parameter saving to file failed!");
        return false;
    }
    s.paramFilePath = choice.path;
    rememberFileFolder(window, FileKind::ParameterFile, choice.path);
    if (choice.result == 1 &&
        !window.dialogs().confirm("ATTENTION!", "Parameter-File already exists - overwrite ?")) {
        window.showStatus("Parameter not saved to file!");
        return false;
    }
    const FileOutcome outcome = saveParameterFile(s.paramFilePath, s.config);
    window.showStatus(outcome.ok() ? "Parameter saved to file!"
                                   : "Parameter file not saved: " + outcome.message);
    return outcome.ok();
}

bool loadParameterFileFlow(MainWindow& window) {
    AppState& s = window.state();
    const FileChoice choice = window.dialogs().selectFile(parameterFileRequest(window, false));
    if (choice.result < 1) {
        window.showStatus("Parameter not read from file!");
        return false;
    }
    s.paramFilePath = choice.path;
    rememberFileFolder(window, FileKind::ParameterFile, choice.path);
    IniDocument ini;
    const FileOutcome outcome = readIniFile(s.paramFilePath, ini);
    if (!outcome.ok()) {
        window.showStatus("Parameter file not read: " + outcome.message);
        return false;
    }
    if (!holdsParameterSections(ini)) {
        window.showStatus("Not a KAVREL parameter file, nothing read: " + s.paramFilePath);
        return false;
    }
    readParameterSections(ini, s.config);
    s.statusText = "Parameter read from file!";
    window.showStatus(s.statusText);
    return true;
}

}  // namespace kavrel
