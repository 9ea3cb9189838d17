#pragma once

// Fixtures of the YKS definition tests: a fresh data folder and YKS exams with their keys.

#include "Query.h"
#include "TDM.h"
#include "Table.h"
#include "YksTests.h"

#include <QDate>
#include <QString>
#include <array>

namespace yksdefs {

// A key of `length` answers cycling through A to E, starting at `shift`.
inline QString key(int length, int shift = 0) {
    QString k;
    for (int i = 0; i < length; ++i)
        k += QChar(u'A' + (i + shift) % 5);
    return k;
}

// Booklet-A keys of full length: 40 letters, 20 for TYT Sosyal and TYT Fen.
inline std::array<QString, YksTests::kCount> fullKeys() {
    std::array<QString, YksTests::kCount> keys;
    for (std::size_t t = 0; t < keys.size(); ++t)
        keys[t] = key(YksTests::all()[t].width);
    return keys;
}

// Puts a new exam row into the shared table (left in insert state when `post` is false).
inline void addExam(TDM& dm, int sinif, const QString& code,
                    const std::array<QString, YksTests::kCount>& keysA = fullKeys(),
                    bool post = true) {
    Table& t = *dm.TYKSSNV();
    t.setFiltered(false);
    t.append();
    t.setValue(QStringLiteral("SinavKD"), code);
    t.setValue(QStringLiteral("SinavAd"), code + QStringLiteral(" DENEMESİ"));
    t.setValue(QStringLiteral("SnvTar"), QDate(2026, 12, 1));
    t.setValue(QStringLiteral("Sinif"), sinif);
    t.setValue(QStringLiteral("DY"), 4);
    const auto& tests = YksTests::all();
    for (std::size_t i = 0; i < tests.size(); ++i) {
        t.setValue(tests[i].keyA, keysA[i]);
        t.setValue(tests[i].keyB, key(tests[i].width, 1));
    }
    if (post)
        t.post();
}

inline void addResult(TDM& dm, int sinif, const QString& code, int ogrNo) {
    Query q(dm.database());
    q.add(QStringLiteral("Insert Into YKSSONUC (SinavKd, Sinif, OgrNo) Values (:k, :s, :n)"));
    q.bindValue(QStringLiteral(":k"), code);
    q.bindValue(QStringLiteral(":s"), sinif);
    q.bindValue(QStringLiteral(":n"), ogrNo);
    q.execute();
}

inline QVariant scalar(TDM& dm, const QString& sql, const QVariantList& values = {}) {
    Query q(dm.database());
    q.add(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(QStringLiteral(":p%1").arg(i), values[i]);
    q.open();
    return q.eof() ? QVariant() : q.valueAt(0, 0);
}

} // namespace yksdefs
