#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The report buttons of the KTT reports window: which kind each prints and what it needs
// chosen first.
class KttReportKind {
public:
    enum class Needs {
        Nothing,
        Lesson,        // the lesson box
        LessonAndExam, // both, one message for either
        LessonThenExam // the lesson first, then the exam, each with its own message
    };
    struct Button {
        QString objectName; // RzToolButtonN
        QString caption;
        QString kind; // report kind key (RAPOR.FLAG)
        Needs needs;
    };

    // In the window's order; the item-analysis button comes last.
    static const QList<Button>& buttons();
    static const Button* byKind(const QString& kind);
    // The kinds the design picker of the window offers.
    static QStringList kinds();

    static QString family() { return QStringLiteral("ktt"); }
    static QString frequencyKind() { return QStringLiteral("SoruAnaliz"); }
    static QString itemAnalysisKind() { return QStringLiteral("MaddeAnaliz"); }
};
