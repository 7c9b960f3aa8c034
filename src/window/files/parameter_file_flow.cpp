/*
 * Saves the parameter sets to a file and loads them back, each as a chain of steps that ends at
 * the first failure. Both flows choose the file through chooseParameterFile, work on AppState's
 * config and return a ParameterFileStep for the caller to report. The short text goes to the
 * status line here, while the returned text may carry the detailed reason.
 */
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
    // Kept as soon as a file is chosen, even if the user then declines to overwrite it or the file
    // proves unreadable.
    if (choice.result >= 1) folders.remember(FileKind::ParameterFile, choice.path);
    return choice;
}

namespace {

// Whether the text holds any section a parameter file writes.
bool holdsParameterSections(const IniDocument& ini) {
    // One section is enough, and a teach table counts without its set, so a partial parameter file
    // is accepted.
    for (int set = 0; set < kSetCount; ++set) {
        if (ini.hasSection(parameterSectionName(set))) return true;
        for (int row = 0; row < kTeachRows; ++row)
            if (ini.hasSection(teachSectionName(set, row))) return true;
    }
    return false;
}

}  // namespace

ParameterFileStep saveParameterFileFlow(AppState& s, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status) {
    // Shows the text and hands it back, so the status line and the returned step agree.
    const auto said = [&status](const std::string& text) {
        status.showStatus(text);
        return text;
    };
    const FileChoice choice = chooseParameterFile(dialogs, folders, true);
    if (choice.result < 1) return {false, said("Parameter saving to file failed!")};
    s.paramFilePath = choice.path;
    // Result 1 stands for an existing file; a higher one goes straight to saving. paramFilePath is
    // already set by now and keeps the chosen path even if the user declines.
    if (choice.result == 1 &&
        !dialogs.confirm("ATTENTION!", "Parameter-File already exists - overwrite ?"))
        return {false, said("Parameter not saved to file!")};
    const FileOutcome outcome = saveParameterFile(s.paramFilePath, s.config);
    if (!outcome.ok()) {
        // The returned value is dropped on purpose: the status line gets the short text, the step
        // the reason.
        said("Parameter saving to file failed!");
        return {false, "Parameter file not saved: " + outcome.message};
    }
    return {true, said("Parameter saved to file!")};
}

ParameterFileStep loadParameterFileFlow(AppState& s, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status) {
    const auto notRead = [&status](const std::string& why) {
        status.showStatus("Parameter not read from file!");
        return ParameterFileStep{false, why};
    };
    const FileChoice choice = chooseParameterFile(dialogs, folders, false);
    if (choice.result < 1) return notRead("Parameter not read from file!");
    s.paramFilePath = choice.path;
    IniDocument ini;
    const FileOutcome outcome = readIniFile(s.paramFilePath, ini);
    if (!outcome.ok()) return notRead("Parameter file not read: " + outcome.message);
    // Tested before readParameterSections is given s.config, so a foreign file leaves the settings
    // untouched.
    if (!holdsParameterSections(ini))
        return notRead("Not a KAVREL parameter file, nothing read: " + s.paramFilePath);
    const ParameterFileReport report = readParameterSections(ini, s.config);
    // Stored in AppState as well as shown, unlike the texts of the save flow and of a failed load.
    s.statusText = "Parameter read from file!";
    status.showStatus(s.statusText);
    std::string said = s.statusText;
    // Remarks do not make the load fail: they are added after " - ", and ok stays true.
    if (const std::string remarks = parameterFileReportText(report); !remarks.empty())
        said += " - " + remarks;
    return {true, said};
}

}  // namespace kavrel
