#include "window/files/parameter_file_flow.h"

#include "core/config/parameter_file.h"
#include "window/files/file_folders.h"
#include "window/status_line.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

FileChoice chooseParameterFile(Dialogs& dialogs, FileFolders& folders, bool forSaving) {
    const FileChoice choice =
        dialogs.selectFile({folders.dialogFolder(FileKind::ParameterFile), "KAVRELpara.ini",
                            "*.ini", "KAVREL-Series Parameter-File", forSaving, true});
    if (choice.result >= 1) folders.remember(FileKind::ParameterFile, choice.path);
    return choice;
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

bool saveParameterFileFlow(AppState& s, Dialogs& dialogs, FileFolders& folders,
                           StatusLine& status) {
    const FileChoice choice = chooseParameterFile(dialogs, folders, true);
    if (choice.result < 1) {
        status.showStatus("Parameter saving to file failed!");
        return false;
    }
    s.paramFilePath = choice.path;
    if (choice.result == 1 &&
        !dialogs.confirm("ATTENTION!", "Parameter-File already exists - overwrite ?")) {
        status.showStatus("Parameter not saved to file!");
        return false;
    }
    const FileOutcome outcome = saveParameterFile(s.paramFilePath, s.config);
    status.showStatus(outcome.ok() ? "Parameter saved to file!"
                                   : "Parameter file not saved: " + outcome.message);
    return outcome.ok();
}

ParameterFileLoad loadParameterFileFlow(AppState& s, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status) {
    const FileChoice choice = chooseParameterFile(dialogs, folders, false);
    if (choice.result < 1) {
        status.showStatus("Parameter not read from file!");
        return {};
    }
    s.paramFilePath = choice.path;
    IniDocument ini;
    const FileOutcome outcome = readIniFile(s.paramFilePath, ini);
    if (!outcome.ok()) {
        status.showStatus("Parameter file not read: " + outcome.message);
        return {};
    }
    if (!holdsParameterSections(ini)) {
        status.showStatus("Not a KAVREL parameter file, nothing read: " + s.paramFilePath);
        return {};
    }
    const ParameterFileReport report = readParameterSections(ini, s.config);
    s.statusText = "Parameter read from file!";
    status.showStatus(s.statusText);
    return {true, parameterFileReportText(report)};
}

}  // namespace kavrel
