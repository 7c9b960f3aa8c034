#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace kavrel {

// The parameter files last opened or saved, newest first, at most ten, kept in the configuration
// file. Their menu opens one again in one step; a file that is not there now (a drive not
// mounted) stays listed but cannot be chosen.
class RecentFiles : public QObject {
    Q_OBJECT

  public:
    using Opener = std::function<void(const std::string& path)>;

    RecentFiles(QMenu* menu, Opener open);

    // `path` becomes the newest entry; the same file named another way is not listed twice.
    void add(const std::string& path);
    const std::vector<std::string>& all() const { return paths_; }
    // The list as the configuration file holds it.
    void setAll(const std::vector<std::string>& paths);

  private:
    void fillMenu();

    QMenu* menu_;
    Opener open_;
    std::vector<std::string> paths_;
};

}  // namespace kavrel
