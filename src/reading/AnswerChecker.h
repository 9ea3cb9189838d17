#pragma once

#include "CheckResult.h"
#include "ExamFamily.h"

#include <QString>
#include <QStringList>

// Checks answers against keys, computes nets, the KTT score and percentage, and infers the
// booklet from the answers when its bubble was left blank or marked twice.
class AnswerChecker {
public:
    // Per-question check. KTT loses one question per cancelled ("*") key position; YGS and
    // YKS keep it. Counts only; the net is filled with the DY rule when dy is given.
    static CheckResult check(const QString& answers, const QString& key, ExamFamily family);
    // check() followed by the net with `dy`.
    static CheckResult check(const QString& answers, const QString& key, ExamFamily family, int dy);

    // N = D - Y / DY rounded to two decimals; N = D when DY < 1.
    static double net(int d, int y, int dy);
    // KTT: net, then (only when SS >= 1) Puan = N x maxPuan / SS and Yuzde = N x 100 / SS.
    static void scoreKtt(CheckResult& result, int dy, double maxPuan);

    // Formats with the pattern "0.00" (halves away from zero) and reads the text back.
    static double round2(double value);
    static QString format2(double value);

    // Positions where key and answers hold the same character after upper-casing both;
    // positions beyond the answers do not match; an empty key has 0.
    static int matches(const QString& answers, const QString& key);

    // KTT: booklet with most matches among keys A..D (missing keys count as empty); ties go to
    // the earlier letter.
    static QString inferKttBooklet(const QString& answers, const QStringList& keys);
    // YGS / YKS: "B" only when B strictly beats A.
    static QString inferTwoBooklet(const QString& answers, const QString& keyA,
                                   const QString& keyB);

    // KTT booklet decision for a read: infer when the trimmed decoded booklet is "" or "*",
    // then fall back to "A" when the booklet's key is empty after trimming.
    static QString kttBooklet(const QString& decoded, const QString& answers,
                              const QStringList& keys);
};
