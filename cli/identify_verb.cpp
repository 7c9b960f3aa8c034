// identify: the connection page's identification; what the sensor told about itself on standard
// output, the connection log on standard error.
#include <iostream>
#include <sstream>

#include "core/config/mode_texts.h"
#include "link/identification.h"
#include "messages.h"
#include "overlap_lines.h"
#include "record_output.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

// Appends one parameter set to a flat record. The prefix keeps the keys of the sets apart:
// calcMode of set 1 becomes `set1_calc_mode`. Scripts read these keys, so renaming one changes the
// verb's output format.
void addSet(Record& record, const ParameterSet& p, int set) {
    const std::string prefix = "set" + std::to_string(set) + "_";
    record.push_back({prefix + "calc_mode", p.calcMode});
    record.push_back({prefix + "calc_mode_text", QString::fromUtf8(calcModeText(p.calcMode))});
    record.push_back({prefix + "exposure_mode", p.exposureMode});
    // Dividing by 1000.0 rather than 1000 keeps the fraction: a stored 1500 is given as 1.5.
    record.push_back({prefix + "expt_ms", p.exposureTime / 1000.0});
    record.push_back({prefix + "led_power", p.power});
    record.push_back({prefix + "max_vector_no", p.maxVectorNo});
    record.push_back({prefix + "eval_mode", p.evalMode});
}

Record identityOf(const AppState& s) {
    const HardwareRecord& h = s.hardwareRecord;
    Record record = {
        {"firmware_text", QString::fromStdString(s.versionText)},
        {"hardware_type", s.hardwareType},
        {"serial_number", static_cast<std::uint16_t>(h.serialNumber)},
        {"firmware_version", h.firmwareVersion},
        {"pixels", h.pixelCount},
        {"variant", static_cast<qint64>(h.variantCode)},
        {"video_max", s.videoMax},
    };
    // The sets follow the sensor's own fields in ascending order, so set 0 comes first.
    for (int set = 0; set < kSetCount; ++set) addSet(record, s.config.paramSet(set), set);
    return record;
}

}  // namespace

int runIdentify(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("identify", args, {kFormatOption}, exit);
    if (!start) return exit;
    if (!start->args.words.empty())
        return usageError("identify", "takes no words besides the link");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // The result is kept instead of returned at once, so that the connection log is still said
    // when identification fails.
    const bool accepted = IdentifySensor(session.link()).done();
    // Said line by line, because sayStatus drops a line equal to the one before it; passed as one
    // block, repeats inside the log would stay. With --quiet none of it appears.
    std::istringstream log(session.effects().connectionLog());
    for (std::string line; std::getline(log, line);) sayStatus(line);
    if (accepted) printRecord(start->link.format, identityOf(session.state()));
    // Overlap lines are plain text that would break a CSV or JSON result, so they follow the
    // record in text format alone.
    if (accepted && start->link.format == OutputFormat::Text)
        for (int set = 0; set < kSetCount; ++set)
            printOverlaps(std::cout, session.state().config, set);
    return session.finish(accepted);
}

}  // namespace kavrel::cli
