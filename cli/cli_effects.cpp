#include "cli_effects.h"

#include <iostream>

namespace kavrel::cli {

void CliEffects::showMessage(const std::string& title, const std::string& text) {
    std::cerr << title << '\n' << text << '\n';
}

}  // namespace kavrel::cli
