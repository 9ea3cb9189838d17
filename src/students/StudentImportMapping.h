#pragma once

#include <QString>

// The texts of the import window's mapping boxes, as the operator typed them. Rows and
// columns count from 1 (column 1 is A); a field column of 0 or not a number is unmapped.
struct StudentImportMapping {
    QString sheet = QStringLiteral("1");
    QString firstRow = QStringLiteral("0");
    QString lastRow = QStringLiteral("0");
    QString number = QStringLiteral("0");
    QString name = QStringLiteral("0");
    QString surname = QStringLiteral("0");
    QString className = QStringLiteral("0");
    QString branch = QStringLiteral("0");
    QString parentPhone = QStringLiteral("0");
};
