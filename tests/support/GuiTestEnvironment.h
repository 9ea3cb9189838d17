#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest binaries that paint text (fonts) or use Qt Multimedia need a QGuiApplication; the
// tests run on the offscreen platform.
class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QGuiApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "reading-tests";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// Registers the environment once per test binary.
inline ::testing::Environment* const kGuiTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);
