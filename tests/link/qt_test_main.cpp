#include <gtest/gtest.h>

#include <QCoreApplication>

// The link waits in Qt event loops, so its tests run inside a QCoreApplication.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
