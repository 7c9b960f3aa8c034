/*
 * Computes the cosine and sine of equally spaced angles around one full turn and stores them as
 * array text in a header file. ExportTwiddleTables drives the steps: it fills the caller's table,
 * looks up the file name for the size, then formats the entries and replaces the file.
 */
#include "core/acquisition/twiddle_export.h"

#include <cmath>

#include "core/files/file_access.h"

namespace kavrel {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

std::optional<std::string> twiddleFileName(int n) {
    if (n == 64 || n == 128 || n == 256) return "twiddle_float_" + std::to_string(n) + ".h";
    return std::nullopt;
}

void fillTwiddleTable(std::span<TwiddleFactor> table) {
    // The step comes from the span's length, so the caller passes exactly the entries wanted: with
    // 128 entries, k = 32 gives pi/2 and the factor (0, 1) up to rounding.
    const auto n = static_cast<double>(table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        const double angle = 2.0 * static_cast<double>(k) * kPi / n;
        table[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
}

std::string twiddleTableText(std::span<const TwiddleFactor> table) {
    std::string text;
    char group[64];
    for (std::size_t k = 0; k + 4 <= table.size(); k += 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            const TwiddleFactor& t = table[k + i];
            std::snprintf(group, sizeof group, "%10.6f,  %10.6f,", static_cast<double>(t.re),
                          static_cast<double>(t.im));
            if (i != 0) text += '\t';
            text += group;
        }
        text += '\n';
    }
    return text;
}

bool ExportTwiddleTables(std::span<TwiddleFactor> table, int n,
                         const std::filesystem::path& directory) {
    if (n <= 0 || static_cast<std::size_t>(n) > table.size()) return false;
    const auto entries = table.first(static_cast<std::size_t>(n));
    // Runs before the size is looked up, so n = 32 still leaves 32 filled entries although the
    // call returns false.
    fillTwiddleTable(entries);
    const auto name = twiddleFileName(n);
    if (!name) return false;

    // Written anew, never through a symbolic link someone placed at the name: the program made
    // neither the link nor what it points to.
    return replaceFileText((directory / *name).string(), twiddleTableText(entries),
                           LinkAtPath::Replace)
        .ok();
}

}  // namespace kavrel
