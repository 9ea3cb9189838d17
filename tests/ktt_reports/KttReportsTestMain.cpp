#include <QGuiApplication>
#include <gtest/gtest.h>

// Text layout needs the fonts of a GUI application; Qt SQL needs the application object.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
