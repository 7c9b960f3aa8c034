// Writes the program's two twiddle-factor tables, as it does at every start, into a folder.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/acquisition/twiddle_export.h"
#include "messages.h"
#include "verb.h"

namespace kavrel::cli {

// Each table is tried even when the other fails, but one failure is enough to turn the exit code
// from 0 to 1.
int runTwiddle(const std::vector<std::string>& args) {
    // A word with a leading dash is refused as an option, so a folder called -x must be given as
    // ./-x.
    if (args.size() > 1 || (!args.empty() && args[0].starts_with("-")))
        return usageError("twiddle", "takes at most one folder");
    const std::filesystem::path dir = std::filesystem::path(args.empty() ? "." : args[0]);
    // One array serves both sizes, so it has room for the larger one, 128.
    std::array<TwiddleFactor, 128> scratch{};
    bool allWritten = true;
    for (const int n : {128, 64}) {
        const auto path = dir / *twiddleFileName(n);
        if (ExportTwiddleTables(scratch, n, dir)) {
            sayStatus("wrote " + path.string());
        } else {
            sayError("kavrelctl twiddle: cannot write " + path.string());
            allWritten = false;
        }
    }
    return allWritten ? kExitOk : kExitFailed;
}

}  // namespace kavrel::cli
