#include "cli_effects.h"

#include <iostream>

#include "link/link.h"

namespace kavrel::cli {

void CliEffects::listenTo(Link& link) {
    QObject::connect(&link, &Link::connectionLogAppended,
                     [this](const std::string& text) { log_ += text; });
    QObject::connect(&link, &Link::messageShown,
                     [](const std::string& title, const std::string& text) {
                         std::cerr << title << '\n' << text << '\n';
                     });
    // Why a device did not open, beside the open error text the tool prints.
    QObject::connect(&link, &Link::lineEvent, [](const LineEvent& event) {
        if (event.kind == LineEvent::Kind::SerialNotOpened)
            std::cerr << "kavrelctl: " << event.reason << '\n';
    });
}

}  // namespace kavrel::cli
