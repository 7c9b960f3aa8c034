#pragma once

#include <span>
#include <string>
#include <vector>

namespace kavrel::sim {

// Cuts a control stream into lines without letting one endless line grow without bound: a line
// longer than the limit comes out as a single overflow marker and is otherwise skipped.
class LineSplitter {
  public:
    static constexpr std::size_t kMaxLine = 1024;
    static constexpr const char* kOverflow = "\x01overflow";

    std::vector<std::string> feed(std::span<const char> bytes);

  private:
    std::string pending_;
    bool overflowed_ = false;
};

}  // namespace kavrel::sim
