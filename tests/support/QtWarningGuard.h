#pragma once

#include <QRegularExpression>
#include <QTest>

// Window tests fail on any Qt warning, except the offscreen platform's notices that it
// lacks a window-manager feature ("This plugin does not support raise()" and the like),
// which every shown window produces. Call it in init(): Qt Test forgets it after each test
// function.
inline void failOnUnexpectedQtWarnings() {
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support ).*")));
}
