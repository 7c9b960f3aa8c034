#pragma once

#include <QObject>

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
    ~CloseOnSignal() override;

  private:
    void onSignalled();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kavrel
