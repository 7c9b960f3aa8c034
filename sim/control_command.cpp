/*
 * Turns one line of control text into a ControlCommand or an error text for the sender. The line
 * is split at whitespace, the first word picks a branch, and each branch checks its word count and
 * range before it returns. Nothing is carried out here and no state is kept between lines.
 */
#include "sim/control_command.h"

#include <sstream>
#include <vector>

#include "sim/sensor_model.h"
#include "sim/surfaces.h"

namespace kavrel::sim {
namespace {

std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

ControlParse parseControlCommand(std::string_view line) {
    using Kind = ControlCommand::Kind;
    const auto w = words(line);
    ControlCommand c;
    if (w.empty()) return {c, {}};
    const std::string& verb = w[0];
    if (verb == "fault") {
        // Tested before the general form, which also takes two words and would hand "off" to
        // parseFault as a kind.
        if (w.size() == 2 && w[1] == "off") {
            c.kind = Kind::FaultsOff;
            return {c, {}};
        }
        if (w.size() < 2 || w.size() > 3)
            return {std::nullopt, "usage: fault KIND[=VALUE] [EVERY_N] | fault off"};
        // A separate count is joined on with a colon: "fault KIND=2 3" reaches parseFault as
        // "KIND=2:3".
        const auto parsed = parseFault(w.size() == 3 ? w[1] + ":" + w[2] : w[1]);
        if (!parsed.rule) return {std::nullopt, parsed.error};
        c.kind = Kind::SetFault;
        c.fault = *parsed.rule;
        return {c, {}};
    }
    if (verb == "input" || verb == "baud") {
        const int limit = verb == "input" ? 1 : kBaudIndexCount - 1;
        // Comparing a single character works only while the limit is one digit. For input the
        // limit is 1, so "2" and "01" are both refused.
        if (w.size() != 2 || w[1].size() != 1 || w[1][0] < '0' || w[1][0] > '0' + limit)
            return {std::nullopt, "usage: " + verb + " 0.." + std::to_string(limit)};
        c.kind = verb == "input" ? Kind::Input : Kind::Baud;
        c.value = w[1][0] - '0';
        return {c, {}};
    }
    if (verb == "surface") {
        const auto count = builtInSurfaces().size();
        const std::string usage = "usage: surface 1.." + std::to_string(count) + " | surface auto";
        if (w.size() != 2) return {std::nullopt, usage};
        c.kind = Kind::Surface;
        // The value stays at its default 0, which no numbered surface can have.
        if (w[1] == "auto") return {c, {}};
        // At most two characters, all digits, so std::stoi can neither throw nor overflow. "00"
        // gets past this test and is refused by the range check.
        if (w[1].size() > 2 || w[1].find_first_not_of("0123456789") != std::string::npos)
            return {std::nullopt, usage};
        c.value = std::stoi(w[1]);
        if (c.value < 1 || static_cast<std::size_t>(c.value) > count) return {std::nullopt, usage};
        return {c, {}};
    }
    if (w.size() == 1 && verb == "status")
        c.kind = Kind::Status;
    else if (w.size() == 1 && verb == "help")
        c.kind = Kind::Help;
    else if (w.size() == 1 && verb == "quit")
        c.kind = Kind::Quit;
    else
        return {std::nullopt, "unknown command '" + std::string(line) + "' (try help)"};
    return {c, {}};
}

}  // namespace kavrel::sim
