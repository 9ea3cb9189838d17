#pragma once

#include <QString>

// The boxes of the answer-key import window. Rows and columns count from 1.
struct AnswerKeyImportSettings {
    QString lesson;
    QString codeColumn = QStringLiteral("1");
    QString nameColumn = QStringLiteral("2");
    QString keyColumn = QStringLiteral("3");
    int firstRow = 0;
    int lastRow = 0;
    QString sheet = QStringLiteral("1");
};
