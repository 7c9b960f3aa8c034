/*
 * Finds the lines of a parameter file that were not taken as written and words them for the user.
 * reportParameterText walks the parsed sections, tells known from foreign ones, and collects
 * unread lines and values that do not fit 16 bits, both in line order. The other two public
 * functions turn such a report into one compact text or into one remark per entry. The compact
 * text groups neighbouring lines into ranges, which relies on the unread lines being sorted and
 * free of repeats.
 */
#include "core/config/parameter_file_report.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/config/parameter_file.h"
#include "core/ini/ini_text.h"

namespace kavrel {

namespace {

// These caps shorten only the one-line text; parameterFileReportLines lists everything.
constexpr std::size_t kValuesShown = 6;
constexpr std::size_t kRangesShown = 8;

enum class SectionKind { Parameters, Teach, Foreign };

// Compares with the names the writer generates, so the two cannot drift apart. Rows run from 0 to
// kTeachRows - 1, so "TEACH-VECTOR-SET0 21" is already Foreign.
SectionKind kindOf(std::string_view name) {
    for (int set = 0; set < kSetCount; ++set) {
        if (iniNamesEqual(name, parameterSectionName(set))) return SectionKind::Parameters;
        for (int row = 0; row < kTeachRows; ++row)
            if (iniNamesEqual(name, teachSectionName(set, row))) return SectionKind::Teach;
    }
    return SectionKind::Foreign;
}

// The key as the file format spells it, when `tag` is one of the section's keys.
template <typename Record, std::size_t N>
std::optional<std::string_view> keyOf(std::string_view tag,
                                      const std::array<FileKey<Record>, N>& keys) {
    for (const auto& k : keys)
        if (iniNamesEqual(tag, k.key)) return k.key;
    return std::nullopt;
}

void noteItems(const IniDocument& ini, const IniSection& section, SectionKind kind,
               ParameterFileReport& report) {
    for (const IniItem& item : section.items) {
        if (item.line == 0) continue;
        const std::optional<std::string_view> key = kind == SectionKind::Parameters
                                                        ? keyOf(item.tag, kParameterKeys)
                                                        : keyOf(item.tag, kTeachKeys);
        const IniIntLookup value = ini.getInt(section.name, item.tag);
        if (!key || !value.found()) {
            report.unreadLines.push_back(item.line);
            continue;
        }
        // Only 0..0xFFFF passes the mask unchanged. 70000 is 0x11170, which leaves 0x1170 = 4464.
        // The mask has to match the one in getRecord, or the report would name a value the field
        // did not get.
        if (value.value < 0 || value.value > 0xFFFF)
            report.outOfRange.push_back({section.name, std::string(*key), value.value,
                                         static_cast<std::uint16_t>(value.value & 0xFFFF),
                                         item.line});
    }
}

// "14", "20-22"
std::vector<std::string> lineRanges(const std::vector<int>& lines) {
    // For 14, 20, 21, 22 the first pass stops at once and gives "14"; the second starts at index
    // 1, runs j to 3 and gives "20-22".
    std::vector<std::string> ranges;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        ranges.push_back(j == i ? std::to_string(lines[i])
                                : std::to_string(lines[i]) + "-" + std::to_string(lines[j]));
        i = j + 1;
    }
    return ranges;
}

std::string valueText(const OutOfRangeValue& v) {
    return "[" + v.section + "] " + v.key + " = " + std::to_string(v.read);
}

}  // namespace

ParameterFileReport reportParameterText(const IniDocument& ini) {
    ParameterFileReport report;
    report.unreadLines = ini.skippedLines();
    for (const IniSection& section : ini.sections()) {
        const SectionKind kind = kindOf(section.name);
        if (kind != SectionKind::Foreign) {
            noteItems(ini, section, kind, report);
            continue;
        }
        if (section.line > 0) report.unreadLines.push_back(section.line);
        for (const IniItem& item : section.items)
            if (item.line > 0) report.unreadLines.push_back(item.line);
    }
    // Parser-skipped lines come first in the list and the walk appends its own, so it has to be
    // sorted here. std::unique drops only neighbouring repeats and so needs the sort before it.
    std::sort(report.unreadLines.begin(), report.unreadLines.end());
    report.unreadLines.erase(std::unique(report.unreadLines.begin(), report.unreadLines.end()),
                             report.unreadLines.end());
    std::sort(report.outOfRange.begin(), report.outOfRange.end(),
              [](const OutOfRangeValue& a, const OutOfRangeValue& b) { return a.line < b.line; });
    return report;
}

std::string parameterFileReportText(const ParameterFileReport& report) {
    std::string text;
    const std::size_t values = std::min(report.outOfRange.size(), kValuesShown);
    for (std::size_t i = 0; i < values; ++i) {
        if (i > 0) text += "; ";
        const OutOfRangeValue& v = report.outOfRange[i];
        text += valueText(v) + " taken as " + std::to_string(v.taken);
    }
    // Reached only after kValuesShown values have been written, so the leading "; " always follows
    // something. Eight values give six in full and "2 more".
    if (values < report.outOfRange.size())
        text += "; " + std::to_string(report.outOfRange.size() - values) +
                " more values outside 0..65535";
    if (report.unreadLines.empty()) return text;

    const std::vector<std::string> ranges = lineRanges(report.unreadLines);
    if (!text.empty()) text += "; ";
    text += report.unreadLines.size() == 1 ? "line " : "lines ";
    // The cap and the "more" count refer to ranges, not lines: ten ranges give eight shown and
    // "and 2 more". The choice between "line" and "lines" above goes by lines, since "20-22" is
    // one range but three lines.
    const std::size_t shown = std::min(ranges.size(), kRangesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += ranges[i];
    }
    if (shown < ranges.size()) text += " and " + std::to_string(ranges.size() - shown) + " more";
    text += " not read";
    return text;
}

std::vector<std::string> parameterFileReportLines(const ParameterFileReport& report) {
    std::vector<std::pair<int, std::string>> remarks;
    for (const OutOfRangeValue& v : report.outOfRange)
        remarks.emplace_back(v.line, "line " + std::to_string(v.line) + ": " + valueText(v) +
                                         " is outside 0..65535, taken as " +
                                         std::to_string(v.taken));
    for (const int line : report.unreadLines)
        remarks.emplace_back(line, "line " + std::to_string(line) + " could not be read");
    // Value remarks were added first, and the stable sort keeps them ahead of an unread remark for
    // the same line.
    std::stable_sort(remarks.begin(), remarks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    lines.reserve(remarks.size());
    for (auto& remark : remarks) lines.push_back(std::move(remark.second));
    return lines;
}

}  // namespace kavrel
