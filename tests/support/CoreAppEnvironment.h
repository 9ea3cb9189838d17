#pragma once

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest binaries whose code runs on Qt's event loop (network requests, timers) need a
// QCoreApplication.
class CoreAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "core-tests";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

inline ::testing::Environment* const kCoreAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreAppEnvironment);
