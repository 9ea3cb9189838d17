/*
 * Both entry points end in check, which fills the checker's part of KttScore through a base-class
 * reference and then scores it; score only adds the choice of booklet.
 */
#include "KttScoring.h"

#include "AnswerChecker.h"
#include "KttExam.h"

KttScore KttScoring::check(const QString& answers, const QString& key, const KttExam& exam) {
    KttScore s;
    static_cast<CheckResult&>(s) = AnswerChecker::check(answers, key, ExamFamily::Ktt, exam.dy);
    AnswerChecker::scoreKtt(s, exam.dy, exam.maxPuan);
    s.key = key;
    return s;
}

KttScore KttScoring::score(const QString& decodedBooklet, const QString& answers,
                           const KttExam& exam) {
    const QString booklet = AnswerChecker::kttBooklet(decodedBooklet, answers, exam.keyList());
    KttScore s = check(answers, exam.keyFor(booklet), exam);
    s.booklet = booklet;
    return s;
}
