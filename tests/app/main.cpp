// Qt
#include <QApplication>

// GoogleTest
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    // The real widgets, without a display, also when CTest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
