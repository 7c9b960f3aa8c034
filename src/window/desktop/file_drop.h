#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace kavrel {

// The one parameter file (a local "*.ini" file) that dragged data names, if it names exactly one.
std::optional<QString> droppedParameterFile(const QMimeData* data);

// A parameter file dropped anywhere on the window, fields included, is opened; anything else
// dropped keeps its usual meaning (text into a field).
class FileDrop : public QObject {
  public:
    using Opener = std::function<void(const QString& path)>;

    FileDrop(QWidget& window, Opener open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    Opener open_;
};

}  // namespace kavrel
