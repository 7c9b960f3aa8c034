#include "cli_effects.h"

#include <iostream>

namespace kavrel::cli {

void CliEffects::showMessage(const std::string& title, const std::string& text) {
    std::cerr << title << '\n' << text << '\n';
}

void CliEffects::explainSerialOpenFailure(int, const std::string& reason) {
    std::cerr << "kavrelctl: " << reason << '\n';
}

}  // namespace kavrel::cli
