/*
 * Validates an exam before it is stored. Lesson, code and A key are required in that order, each
 * with its own message, and then the duplicate check runs on the shared query. The static texts
 * are the messages returned, and storedMaxPuan turns a missing full mark into 100.
 */
#include "KttExamValidator.h"

#include "Query.h"

KttExamValidator::KttExamValidator(Query& query) : m_query(query) {}

KttExamValidator::Result KttExamValidator::check(const Exam& exam) const {
    if (exam.lesson.trimmed().isEmpty())
        return {Failure::Lesson, lessonMissingText()};
    if (exam.code.trimmed().isEmpty())
        return {Failure::Code, codeMissingText()};
    if (exam.keyA.trimmed().isEmpty())
        return {Failure::KeyA, keyMissingText()};

    // An unchanged existing exam skips the query, since its own row would match; a moved one runs
    // the query with its own REF excluded instead.
    const bool moved = exam.lesson != exam.originalLesson || exam.code != exam.originalCode;
    if (exam.isNew || moved) {
        const QVariant exclude = exam.isNew ? QVariant() : exam.ref;
        if (isDuplicate(exam.lesson, exam.code, exclude))
            return {Failure::Duplicate, duplicateText(exam.lesson, exam.code)};
    }
    return {};
}

bool KttExamValidator::isDuplicate(const QString& lesson, const QString& code,
                                   const QVariant& excludeRef) const {
    // The shared query is closed and cleared before use and closed after, so any earlier text or
    // result set on it is lost.
    m_query.close();
    m_query.clear();
    m_query.add(QStringLiteral("Select *  from snvtanim where (Ders=:ders) and (SinavKd=:kd)"));
    // A null or invalid ref adds no REF clause, so for a new exam every row with this lesson and
    // code counts as a duplicate.
    const bool exclude = excludeRef.isValid() && !excludeRef.isNull();
    if (exclude)
        m_query.add(QStringLiteral("and (REF<>:ref)"));
    m_query.bindValue(QStringLiteral(":ders"), lesson);
    m_query.bindValue(QStringLiteral(":kd"), code);
    if (exclude)
        m_query.bindValue(QStringLiteral(":ref"), excludeRef);
    m_query.open();
    const bool found = m_query.recordCount() > 0;
    m_query.close();
    return found;
}

QString KttExamValidator::lessonMissingText() {
    return QStringLiteral("Lütfen Ders Seçin");
}

QString KttExamValidator::codeMissingText() {
    return QStringLiteral("Öncelikle Sınav Kodu Girmelisiniz.");
}

QString KttExamValidator::keyMissingText() {
    return QStringLiteral("Lütfen Sınav Cevap Anahtarını Giriniz");
}

QString KttExamValidator::duplicateText(const QString& lesson, const QString& code) {
    return lesson + QStringLiteral(" Dersi İçin ") + code +
           QStringLiteral(" Kodlu Başka Bir Sınav Tanımlanmış") + QLatin1Char('\n') +
           QStringLiteral("Lütfen Bu Sınava Başka Bir Kod Vermeyi Deneyin");
}

double KttExamValidator::storedMaxPuan(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 100.0;
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Text that does not convert, and 0, also fall back to 100; for example, "abc" gives 100 and
    // "50" gives 50.
    return (!ok || v == 0.0) ? 100.0 : v;
}
