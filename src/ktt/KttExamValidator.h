#pragma once

#include <QString>
#include <QVariant>

class Query;

// The checks an exam definition must pass before it is stored, in the order the user meets
// them. GUI-free so the order and the duplicate rule can be tested without a window.
class KttExamValidator {
public:
    enum class Failure { None, Lesson, Code, KeyA, Duplicate };

    struct Exam {
        QString lesson; // Ders
        QString code;   // SinavKd
        QString keyA;   // CevapA
        bool isNew = true;
        // For an existing exam: its REF and the lesson and code it had when editing began.
        // Moving it onto the code of another exam of the lesson would give two exams one
        // set of results, so a changed code or lesson is checked as well.
        QVariant ref;
        QString originalLesson;
        QString originalCode;
    };

    struct Result {
        Failure failure = Failure::None;
        QString message;
        bool ok() const { return failure == Failure::None; }
    };

    // The duplicate check runs on the given query (the data module's shared one).
    explicit KttExamValidator(Query& query);

    Result check(const Exam& exam) const;

    // True when another exam of the lesson already has the code (excluding ref if valid).
    bool isDuplicate(const QString& lesson, const QString& code,
                     const QVariant& excludeRef = QVariant()) const;

    static QString lessonMissingText();
    static QString codeMissingText();
    static QString keyMissingText();
    static QString duplicateText(const QString& lesson, const QString& code);

    // A full mark of 0 (or none) would make every score 0: it is stored as 100.
    static double storedMaxPuan(const QVariant& value);

private:
    Query& m_query;
};
