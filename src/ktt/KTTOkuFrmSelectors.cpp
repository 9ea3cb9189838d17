// The KTT reading window's selectors and what they ask of the data module: the lesson, exam
// and branch lists, the filters of the shared tables and the exam as it stands now.
#include "KTTOkuFrm.h"
#include "KttFilters.h"
#include "KttLessons.h"
#include "Query.h"
#include "ReadingStudents.h"
#include "ReadingWindowKit.h"
#include "TDM.h"
#include "Table.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace {

const QString kNoKey = QStringLiteral("Seçilen Sınava Ait Cevap Anahtarı Girilmemiş.! LÜTFEN "
                                      "ÖNCELİKLE CEVAP ANAHTARINI GİRİNİZ.!");

} // namespace

void TKTTOkuFrm::fillLessons() {
    const QString keep = m_ders->currentText();
    m_ders->clear();
    m_ders->addItem(QString());
    // As the definitions window lists them; the lesson table's cursor stays put.
    m_ders->addItems(KttLessons::names(m_dm));
    m_ders->setCurrentIndex(std::max(0, m_ders->findText(keep)));
}

void TKTTOkuFrm::fillExams() {
    // Listed through a query of its own: filling the list must not move the shared exam
    // table under the definitions window.
    const QVariant keep = m_sinav->currentData();
    m_sinav->clear();
    m_sinav->addItem(QString());
    Query q(m_dm.database());
    q.add(QStringLiteral("Select SinavKd, SinavAdi, Ders From SnvTanim"));
    const QString lesson = m_ders->currentText();
    if (!lesson.isEmpty()) {
        q.add(QStringLiteral("Where Ders = :ders"));
        q.bindValue(QStringLiteral(":ders"), lesson);
    }
    q.add(QStringLiteral("Order By SinavKd"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.asString(QStringLiteral("SinavKd"));
        m_sinav->addItem(code + QStringLiteral("  -  ") + q.asString(QStringLiteral("SinavAdi")),
                         QStringList{q.asString(QStringLiteral("Ders")), code});
    }
    m_sinav->setCurrentIndex(std::max(0, m_sinav->findData(keep)));
}

void TKTTOkuFrm::fillBranches() {
    const QVariant keep = m_sube->currentData();
    m_sube->clear();
    m_sube->addItem(QString());
    Query& qs = *m_dm.QSube();
    qs.close();
    qs.clear();
    qs.add(QStringLiteral("Select Distinct(Sinif),Sube From Ogrenci"));
    qs.open();
    for (qs.first(); !qs.eof(); qs.next()) {
        const QString sube = qs.asString(QStringLiteral("Sube"));
        const QString sinif = qs.asString(QStringLiteral("Sinif"));
        if (sube.isEmpty() && sinif.isEmpty())
            continue;
        m_sube->addItem(sube + QStringLiteral("  -  ") + sinif, QStringList{sube, sinif});
    }
    m_sube->setCurrentIndex(std::max(0, m_sube->findData(keep)));
}

void TKTTOkuFrm::refreshLists() {
    // Exams, lessons and branches added in other windows meanwhile appear; the choices stay.
    const QString lesson = m_ders->currentText();
    fillLessons();
    if (m_ders->currentText() != lesson)
        return; // the lesson itself is gone: leave the lists until the operator chooses again
    fillExams();
    fillBranches();
}

void TKTTOkuFrm::lessonChosen() {
    // The exams are listed and read through queries of this window: the shared exam table
    // keeps the filter the definitions window gave it.
    const QString lesson = m_ders->currentText();
    // The exam list now holds the lesson's exams; an exam of another lesson is no longer
    // chosen, and the student shown belonged to the old choice.
    m_exam.reset();
    clearStudent();
    fillExams();
    applyResultFilter();
    if (!lesson.isEmpty())
        ReadingWindowKit::openList(m_sinav);
}

void TKTTOkuFrm::examChosen() {
    clearStudent(); // the student shown belonged to the previous exam
    const QStringList id = m_sinav->currentData().toStringList();
    if (id.size() != 2) {
        m_exam.reset();
        applyResultFilter();
        return;
    }
    m_exam = KttExam::find(m_dm, id.at(0), id.at(1));
    if (!m_exam) {
        applyResultFilter();
        return;
    }
    applyResultFilter();
    if (m_exam->keys[0].trimmed().isEmpty()) {
        message(kNoKey);
        return;
    }
    m_bookletLbl->setText(QStringLiteral("A Kitapçığı S. No"));
    m_keyLbl->setText(m_exam->keys[0]);
    setWindowTitle(m_ders->currentText() + QStringLiteral(" Dersi - ") + m_exam->name +
                   QStringLiteral(" Sınavı"));
    m_sube->setFocus();
}

void TKTTOkuFrm::branchChosen() {
    clearStudent();
    applyResultFilter();
}

bool TKTTOkuFrm::hasBranch() const {
    return m_sube->currentData().toStringList().size() == 2;
}

void TKTTOkuFrm::applyResultFilter() {
    Table& results = *m_dm.TSnvSonuc();
    const QString lesson = m_ders->currentText();
    const QString code = m_exam ? m_exam->code : QString();
    if (hasBranch()) {
        const QStringList b = m_sube->currentData().toStringList();
        results.setFilter(KttFilters::branchResults(lesson, code, b.at(0), b.at(1)));
    } else {
        results.setFilter(KttFilters::examResults(lesson, code));
    }
    results.setFiltered(true);
}

KttExam TKTTOkuFrm::currentExam() {
    // Read afresh each time (a key corrected meanwhile counts at once), without moving the
    // shared exam table that the definitions window may be showing.
    if (m_exam) {
        if (auto fresh = KttExam::find(m_dm, m_exam->lesson, m_exam->code))
            m_exam = *fresh;
    }
    return *m_exam;
}

bool TKTTOkuFrm::checkLessonAndExam() {
    if (m_ders->currentText().isEmpty()) {
        message(QStringLiteral("Öncelikle Ders Seçiniz."));
        m_ders->setFocus();
        return false;
    }
    if (!m_exam) {
        message(QStringLiteral("Öncelikle Sınav Seçiniz."));
        ReadingWindowKit::openList(m_sinav);
        return false;
    }
    return true;
}

bool TKTTOkuFrm::prepareScan() {
    if (!checkLessonAndExam())
        return false;
    const KttExam exam = currentExam();
    if (!exam.keys[0].trimmed().isEmpty()) {
        m_bookletLbl->setText(QStringLiteral("A Kitapçığı S. No"));
        m_keyLbl->setText(exam.keys[0]);
    } else {
        message(kNoKey);
    }
    QString studentFilter;
    if (hasBranch()) {
        const QStringList b = m_sube->currentData().toStringList();
        studentFilter = KttFilters::branchStudents(b.at(0), b.at(1));
    }
    m_scorer.setStudents(m_students->prepare(studentFilter));
    applyResultFilter();
    return true;
}
