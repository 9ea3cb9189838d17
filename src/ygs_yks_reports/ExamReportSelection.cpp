/*
 * Converts a ReportRequest's raw texts into the values the query builder binds: the class as a
 * number; the exam, branch and booklet trimmed; and the order and test looked up in the family's
 * lists.
 */
#include "ExamReportSelection.h"

#include "ReportRequest.h"

int ExamReportSelection::classValue(const QString& text) {
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        digits += c;
    }
    bool ok = false;
    // Only leading digits are read, and at most 4 are kept: "9. Sınıflar" gives 9, "12345" gives
    // 1234, and "abc" or "" fails toInt and gives 0.
    const int value = digits.left(4).toInt(&ok);
    return ok && value > 0 ? value : 0;
}

ExamReportSelection ExamReportSelection::from(const ExamReportFamily& family,
                                              const ReportRequest& request, bool* unknownOrder) {
    ExamReportSelection s;
    s.sinif = classValue(request.classText);
    s.exam = request.exam.trimmed();
    s.branch = request.branch.trimmed();
    s.booklet = request.booklet.trimmed();
    // The booklet list of the window starts on "A".
    if (s.booklet.isEmpty())
        s.booklet = QStringLiteral("A");
    if (unknownOrder)
        *unknownOrder = false;
    if (!request.order.trimmed().isEmpty()) {
        s.order = family.order(request.order);
        if (!s.order && unknownOrder)
            *unknownOrder = true;
    }
    s.test = family.test(request.test);
    return s;
}
