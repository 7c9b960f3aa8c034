/*
 * SIGINT and SIGTERM become an ordinary window close by way of a non-blocking pipe: the handler
 * writes a byte, the notifier wakes the event loop, and onSignalled empties the pipe and runs
 * closeWindow_. The pipe ends are shared by the whole file because a signal handler receives no
 * object, so one live instance at a time is the rule.
 */
#include "window/close_on_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <utility>

namespace kavrel {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void writeSignalByte(int) {
    const char byte = 1;
    // A failed write to a full pipe loses nothing: the bytes already waiting wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

CloseOnSignal::CloseOnSignal(QWidget& window) : CloseOnSignal([&window] { window.close(); }) {}

CloseOnSignal::CloseOnSignal(std::function<void()> closeWindow)
    : closeWindow_(std::move(closeWindow)) {
    if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignal::onSignalled);
    // Installed last, when the pipe the handler writes to exists.
    setHandler(writeSignalByte);
}

CloseOnSignal::~CloseOnSignal() {
    if (!notifier_) return;
    // Defaults return before the pipe closes, so no handler writes to a closed descriptor.
    setHandler(SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void CloseOnSignal::onSignalled() {
    char bytes[16];
    // The read fails once the pipe is empty, so several signals waiting together cause one close.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    closeWindow_();
}

}  // namespace kavrel
