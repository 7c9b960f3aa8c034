#pragma once

#include <string>

namespace kavrel {
class Link;
}

namespace kavrel::cli {

// What the window would show, for a terminal: the connection log is collected for the verbs
// that print it and popups go to stderr; the rest of what the link shows only decorates
// controls, so nothing listens for it.
class CliEffects {
  public:
    // Listens to `link` from now on; the link must not outlive this.
    void listenTo(Link& link);
    const std::string& connectionLog() const { return log_; }

  private:
    std::string log_;
};

}  // namespace kavrel::cli
