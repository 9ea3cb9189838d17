#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One item of a fixed list: the text the window shows and the value it stands for.
struct ExamReportChoice {
    QString text;
    QString value;
};

// One sort order of the "SIRALAMA." list: the column it sorts on and its direction.
struct ExamSortOrder {
    QString text;
    QString column;
    bool descending = false;
};

// What a report button's query reads.
enum class ExamReportQuery {
    ResultList,     // the chosen exam's results of the class (lists and report cards)
    BranchHistory,  // branch averages of every exam of the class
    BranchCompare,  // branch averages of the chosen exam
    StudentHistory, // every result of every student of the class
    ExamCompare,    // exam averages of the class
    Detail          // one test per student, under the generic names
};

// One report button of a family's reports window.
struct ExamReportKind {
    QString buttonName;   // object name, e.g. "RzToolButton1"
    QString caption;      // text of the button; "\n" breaks the line
    QString kind;         // RAPOR.FLAG
    QString seedName;     // AD of the design seeded from the built-in template
    QString templateName; // name of the built-in template
    ExamReportQuery query = ExamReportQuery::ResultList;
};

// The YGS or YKS family as its reports window and its report jobs see it: tables, tests,
// score columns, sort orders and report buttons. The two windows and their jobs differ only
// in these lists.
class ExamReportFamily {
public:
    QString key;                   // "ygs" or "yks"
    QString title;                 // heading of the window
    QString objectName;            // "YGSRAP" / "YKSRAP"
    QString resultTable;           // YGSSONUC / YKSSONUC
    QString examTable;             // YGSSNV / YKSSNV
    QStringList nets;              // test net columns averaged by the comparisons
    QStringList scores;            // score columns
    QList<ExamReportChoice> tests; // detail analysis: test name -> column prefix
    QString noTestText;            // the list's "none chosen" item (value 0)
    QList<ExamSortOrder> orders;
    QList<ExamReportKind> kinds;

    static const ExamReportFamily& ygs();
    static const ExamReportFamily& yks();
    // nullptr for another key.
    static const ExamReportFamily* byKey(const QString& key);

    // The kind of a report button, nullptr when the family has none of that name.
    const ExamReportKind* kind(const QString& kindKey) const;
    // A sort order by its text or by its column (any case); nullptr when unknown.
    const ExamSortOrder* order(const QString& textOrColumn) const;
    // A test of the detail analysis by its prefix or by its text; nullptr when the text is
    // none of the fixed list (the "none chosen" item included).
    const ExamReportChoice* test(const QString& prefixOrText) const;
    QStringList kindKeys() const;
};

// The requirement messages of the reports windows.
namespace ExamReportMessages {
inline QString classAndExam() {
    return QStringLiteral("Lütfen Öncelikle Sınıf ve Sınav Kodunu Seçiniz.");
}
inline QString classExamAndTest() {
    return QStringLiteral("Öncelikle Sınıf,Sınav ve DERS Seçiniz.");
}
} // namespace ExamReportMessages
