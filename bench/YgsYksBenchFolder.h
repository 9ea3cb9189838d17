#pragma once

// What the YGS and YKS benches share: a data folder with one class of students whose exam's
// results are listed, and the webcam frame of a filled sheet.

#include "CaptureSimulator.h"
#include "ExamFilters.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace exambench {

// `length` answers cycling through the letters from `offset`.
inline QString pattern(int offset, int length = 40) {
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char("ABCDE"[(i + offset) % 5]);
    return s;
}

struct Folder {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    // Students 1 to `students` in branch A of the class.
    Folder(int students, int sinif) {
        dm = std::make_unique<TDM>(dir.path() + QStringLiteral("/Data"));
        TransactionGuard t(*dm->database());
        Table& s = *dm->TOgrenci();
        for (int no = 1; no <= students; ++no) {
            s.append();
            s.setValue(QStringLiteral("OgrNo"), no);
            s.setValue(QStringLiteral("Sinif"), QString::number(sinif));
            s.setValue(QStringLiteral("Sube"), QStringLiteral("A"));
            s.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(no));
            s.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad"));
            s.post();
        }
        t.commit();
    }
    // The class's students and the exam's results listed, as the reading window lists them.
    void listExam(Table& results, const QString& code, int sinif) const {
        dm->TOgrenci()->setFilter(ExamFilters::classStudents(sinif));
        dm->TOgrenci()->setFiltered(true);
        results.setFilter(ExamFilters::examResults(code, sinif));
        results.setFiltered(true);
    }
};

// A 1280x720 webcam frame of student 12's sheet, booklet A, with every question of the four
// answer fields marked.
inline cv::Mat filledSheet(SheetRenderer::Sheet sheet, const QStringList& fields) {
    CaptureSimulator sim(5);
    CaptureSimulator::Sample sample;
    sample.sheet = sheet;
    const QString digits = QStringLiteral("00012");
    for (int i = 0; i < 5; ++i)
        sample.content.marks.append({QStringLiteral("number"), i, digits.at(i).digitValue(), 40});
    sample.content.marks.append({QStringLiteral("booklet"), 0, 3, 40});
    for (const QString& field : fields)
        for (int q = 0; q < 40; ++q)
            sample.content.marks.append({field, q, (q * 3) % 5, 40});
    sim.capture(sample, CaptureSimulator::conditions(QStringLiteral("nominal-1280")));
    return sample.frame;
}

} // namespace exambench
