/*
 * Registers a global Google Test environment that creates a QCoreApplication before the tests,
 * unless one exists, and deletes it afterwards.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

// Qt SQL loads its driver plugin through the application object.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, because QCoreApplication keeps argc and argv for its whole lifetime.
        static int argc = 1;
        static char name[] = "data_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = new QCoreApplication(argc, argv);
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QCoreApplication* m_app = nullptr;
};

[[maybe_unused]] static ::testing::Environment* const qtEnv =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
