#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrel::testing {

// A fresh directory under the system's temporary directory for one test, removed with everything
// in it at the end.
class TempDir {
  public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

void writeBytes(const std::string& path, std::string_view bytes);
// The whole file; empty when it cannot be read.
std::string readBytes(const std::string& path);

}  // namespace kavrel::testing
