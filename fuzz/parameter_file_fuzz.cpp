// Arbitrary bytes as a parameter file: whatever a file sets, saving the result and loading it
// into fresh defaults must give the same configuration.
#include <cstdlib>
#include <string_view>

#include "core/config/parameter_file.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SensorConfiguration loaded;
    initParameterData(loaded);
    readParameterSections(IniDocument::fromText(text), loaded);

    IniDocument saved;
    writeParameterSections(saved, loaded);
    SensorConfiguration reloaded;
    initParameterData(reloaded);
    readParameterSections(IniDocument::fromText(saved.toText()), reloaded);
    if (!(reloaded == loaded)) std::abort();
    return 0;
}
