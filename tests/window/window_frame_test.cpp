/*
 * Checks the frame of the main window: the help popup, the default size, whether the pages fit
 * into it, and closing on SIGTERM. The fixture starts a window with no sensor configured. The test
 * over pairs of pages builds its own session instead, because it also needs a simulator and a
 * connection. Input is given by emitting widget signals or sending mouse events directly, and
 * results are read from the geometry, the recorded dialogs and the session state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <csignal>
#include <filesystem>

#include "window/close_on_signal.h"
#include "window/widgets/help_popup.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class WindowFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    MainWindow& w() { return s_.window(); }
    WindowSession s_;
};

TEST_F(WindowFrameTest, RightClickShowsTheHelpBesideTheControlAndAClickHidesIt) {
    struct Case {
        QWidget* control;
        // Offsets in pixels from the control's top right corner, before the popup is kept inside
        // the window.
        int dy;
        int dx;
        const char* text;
    };
    const Case cases[] = {
        {control<QPushButton>(w(), "BTNSend"), -25, 10,
         "SEND-BUTTON:\nSend parameter-frame to RAM / EEPROM memory of sensor or store "
         "parameter-frame "
         "to output FILE."},
        {control<QPushButton>(w(), "BTNGet"), -40, 10,
         "GET-BUTTON:\nRead parameter-frame from RAM / EEPROM memory of sensor, or read parametr "
         "from "
         "output FILE."},
        {control<QSlider>(w(), "BINSWpset"), -40, 20,
         "BINARY-SWITCH PARA-SET:\nSelect parameter SET0 or SET1. Switch the parameter and "
         "teach-table "
         "of the corresponding set."},
        {control<QPushButton>(w(), "CBTNDisconnect"), 0, 10,
         "DISCONNECT:\nCloses the RS232 or TCP port to the sensor."},
    };
    auto* popup = s_.control<HelpPopup>("PANELpopup");
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        w().showMainPage(MainPage::Connection);
        // The signal is emitted directly, without a mouse event. The click position plays no part
        // in the expected place, which depends on the control's bounds alone.
        emit c.control->customContextMenuRequested(QPoint(1, 1));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(s_.control<QLabel>("TEXTMSGhelp")->text().toStdString(), c.text);
        const QRect r = w().boundsInPanel(c.control);
        // Uses left plus width because QRect::right() is one pixel less than that sum.
        const QPoint wanted(r.left() + r.width() + c.dx, r.top() + c.dy);
        // The popup may not reach past the right or bottom edge. In a window 964 wide, a popup 300
        // wide would start at 664 at most, however far right its control is.
        const QPoint kept(std::min(wanted.x(), w().width() - popup->width()),
                          std::min(wanted.y(), w().height() - popup->height()));
        EXPECT_EQ(popup->pos(), kept) << c.control->objectName().toStdString();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2),
                          popup->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the popup's state can be checked at
        // once.
        QApplication::sendEvent(popup, &press);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(WindowFrameTest, TabInfoAndRightDoubleClickRestoreTheDefaultSize) {
    emit control<QTabWidget>(w(), "TABmain")->tabBar()->customContextMenuRequested(QPoint(1, 1));
    ASSERT_EQ(s_.dialogs.messages.size(), 1u);
    EXPECT_EQ(s_.dialogs.messages[0],
              std::make_pair(std::string("INFO!"), std::string("TabInfoMain")));
    // Moves away from the default size first, otherwise the check below would pass without any
    // restore.
    w().resize(1100, 700);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), w().mapToGlobal(QPointF(3, 3)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&w(), &twice);
    EXPECT_EQ(w().size(), QSize(964, 640));
}

TEST_F(WindowFrameTest, EveryPageFitsTheDefaultSizeWithoutClipping) {
    w().resize(964, 640);
    EXPECT_LE(w().minimumSizeHint().width(), 964);
    EXPECT_LE(w().minimumSizeHint().height(), 640);
    for (int i = 0; i < control<QTabWidget>(w(), "TABmain")->count(); ++i) {
        QWidget* page = control<QTabWidget>(w(), "TABmain")->widget(i);
        // The height of page 0 stands for the room that each page of the tab widget gets, with one
        // pixel of tolerance. A page whose layout needs more than that would be clipped.
        EXPECT_LE(page->minimumSizeHint().height(),
                  control<QTabWidget>(w(), "TABmain")->widget(0)->height() + 1)
            << page->objectName().toStdString();
    }
}

// With a sensor connected the link statistics take three lines; whatever pair of pages is shown,
// the panel still fits the default size and needs no scrolling.
TEST(WindowFrame, EveryPairOfPagesFitsTheDefaultSizeWithoutScrolling) {
    WindowSession s;
    // Declared after the session and therefore destroyed before it, so the simulator object goes
    // before the window is closed.
    const auto sim = startSimulator();
    ASSERT_TRUE(sim && sim->ready());
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    connectOverTcp(s, sim->tcpPort());
    ASSERT_EQ(s.state.tcpConnectResult, 1);
    w.resize(964, 640);
    auto* leftTabs = control<QTabWidget>(w, "TABmain");
    auto* rightTabs = control<QTabWidget>(w, "TABdisplay");
    const QScrollBar* scroll = control<QScrollArea>(w, "SCROLLpanel")->verticalScrollBar();
    for (int left = 0; left < leftTabs->count(); ++left) {
        // Hidden pages on the left are left out, whereas those on the right are made visible
        // below.
        if (!leftTabs->isTabVisible(left)) continue;
        leftTabs->setCurrentIndex(left);
        for (int right = 0; right < rightTabs->count(); ++right) {
            // The evaluation pages are shown by calculation mode; each must fit when it is.
            rightTabs->setTabVisible(right, true);
            rightTabs->setCurrentIndex(right);
            // A page switch asks for a new layout, and the scroll area's range follows it.
            for (int settle = 0; settle < 3; ++settle) QApplication::processEvents();
            // A maximum of 0 means that the whole content fits into the viewport.
            EXPECT_EQ(scroll->maximum(), 0)
                << leftTabs->widget(left)->objectName().toStdString() << " beside "
                << rightTabs->widget(right)->objectName().toStdString();
        }
    }
}

// SetUp has written the config file, so it is removed first; finding it again at the end shows
// that closing the window saved it.
TEST_F(WindowFrameTest, SigtermClosesTheWindowAsItsCloseBoxDoes) {
    std::filesystem::remove(s_.configPath);
    // Must exist before the signal is raised, since the default action of SIGTERM would end the
    // test process.
    const CloseOnSignal closeOnSignal([this] { w().closeAtOnce(); });
    std::raise(SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !w().isVisible(); }));
    // The window is closed but not yet destroyed, and the session's state stays readable.
    EXPECT_EQ(s_.state.quitRequest, 1);
    EXPECT_TRUE(std::filesystem::exists(s_.configPath));
}

}  // namespace
}  // namespace kavrel::test
