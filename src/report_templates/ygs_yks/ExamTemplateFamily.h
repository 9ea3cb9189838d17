#pragma once

#include <QList>
#include <QString>

// What the YGS and YKS templates differ in: the result columns of their tests, subjects
// and scores, and the exam-definition data set they print the exam from. The templates
// are built from these tables so that the two families stay alike where they should.
struct ExamTemplateFamily {
    // A test or subject: caption and field prefix (pSS, pD, pY, pN; pCevap, pDCevap,
    // pKontrol for tests).
    struct Part {
        QString caption;
        QString prefix;
    };
    // A caption over several subjects in the subject list.
    struct Section {
        QString caption;
        QList<Part> parts;
    };
    struct Score {
        QString listCaption;  // in the general and subject lists ("YGS -1-", "TYT")
        QString shortCaption; // in the histories and comparisons ("YGS1", "SÖZ")
        QString field;        // "YGS1", "SOZ"
    };

    QString key;              // "YGS", "YKS"
    QString definitions;      // user name of the exam-definition data set
    QString codeField;        // its exam code field
    QList<Part> listTests;    // general list groups
    QList<Part> cardTests;    // report card test table and answer block
    QList<Part> answerLabels; // short names beside each test's answer strings (card)
    QList<Section> sections;  // subject list
    QList<Part> cardSubjects; // report card subject table
    QList<Score> scores;
    QString scoresCaption; // "YGS PUANLARI"
    // Nets of the tests in the histories and comparisons, in order (TN, SN ...).
    QList<Part> netTests;

    bool listLandscape = false;
    double listSideMargin = 100.0; // 0.1 mm
    double cardMargin = 100.0;
    double cardHeight = 1370.0;
    bool rotatedAnswerLabels = false;
    QString listDY[2];     // "Doğru"/"Yanlış" or "Doğ."/"Yan."
    QString answerCaption; // "Öğrenci Cevapları" or "Öğr. Cevapları"

    static const ExamTemplateFamily& ygs();
    static const ExamTemplateFamily& yks();

    // `<definitions."field">` with the family's data-set name.
    QString definitionField(const QString& field) const;
};
