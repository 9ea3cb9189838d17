#pragma once

#include "AnswerKeyImportSettings.h"
#include "StudentImportMapping.h"

#include <QString>
#include <optional>

// What the import windows remember of the last import that went through: the sheet, the
// first row and the columns (the last row belongs to one file and is not kept). Kept in
// the file "tercihler.ini" of the data folder, so it travels with the data and its backup.
class ImportMemory {
public:
    explicit ImportMemory(const QString& dataDir);

    static QString fileName() { return QStringLiteral("tercihler.ini"); }
    QString path() const { return m_path; }

    std::optional<StudentImportMapping> students() const;
    void rememberStudents(const StudentImportMapping& mapping);

    std::optional<AnswerKeyImportSettings> answerKeys() const;
    void rememberAnswerKeys(const AnswerKeyImportSettings& settings);

private:
    QString m_path;
};
