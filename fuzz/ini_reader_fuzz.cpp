// Arbitrary bytes as an INI file: reading, looking up and writing again must never fail, and
// every item that reading produced must be found again under its own names.
#include <cstdlib>
#include <string_view>

#include "core/ini/ini_document.h"
#include "core/ini/ini_text.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniDocument ini = IniDocument::fromText(text);
    for (const IniSection& section : ini.sections()) {
        if (!ini.hasSection(section.name)) std::abort();
        for (const IniItem& item : section.items) {
            const auto found = ini.getString(section.name, item.tag);
            if (!found || *found != unescapeIniString(item.value)) std::abort();
            (void)ini.getInt(section.name, item.tag);
        }
    }
    const IniDocument again = IniDocument::fromText(ini.toText());
    (void)again.toText();
    return 0;
}
