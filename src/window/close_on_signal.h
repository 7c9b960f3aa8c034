#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

namespace kavrel {

// SIGINT and SIGTERM close the window as its close box does (configuration written, link
// closed). The handler only writes a byte into a pipe; the event loop, also one nested in a
// reply wait, reads it and closes the window.
class CloseOnSignal : public QObject {
    Q_OBJECT

  public:
    explicit CloseOnSignal(QWidget& window);
    // `closeWindow` closes the window without asking the user anything.
    explicit CloseOnSignal(std::function<void()> closeWindow);
    ~CloseOnSignal() override;

  private:
    void onSignalled();

    std::function<void()> closeWindow_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kavrel
