/*
 * Builds the class, exam and branch selectors of an exam window and fills the exam and branch
 * lists for the chosen class. The class list starts on its "Sınıf Seçiniz." entry, whose value is
 * 0, so both other lists hold only their blank first item. Exams are read through a query of their
 * own, and branches through TDM's shared QSube query. Each refill keeps the earlier choice when it
 * is still listed. followChanges refills both lists when the exams or the student table change.
 */
#include "ExamSelectors.h"

#include "ListRefresher.h"
#include "Query.h"
#include "ReadingWindowKit.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <algorithm>

ExamSelectors::ExamSelectors(TDM& dm, const QString& examTable) : m_dm(dm), m_examTable(examTable) {
    m_sinif = new QComboBox;
    m_sinif->setObjectName(QStringLiteral("SinifCombo"));
    m_sinif->addItem(QStringLiteral("9. Sınıflar"), 9);
    m_sinif->addItem(QStringLiteral("10. Sınıflar"), 10);
    m_sinif->addItem(QStringLiteral("11. Sınıflar"), 11);
    m_sinif->addItem(QStringLiteral("12. Sınıflar"), 12);
    // Value 0 means no class is chosen; fillExams and fillBranches stop after adding the blank
    // item.
    m_sinif->addItem(QStringLiteral("Sınıf Seçiniz."), 0);
    m_sinif->setCurrentIndex(4);
    m_sinav = new QComboBox;
    m_sinav->setObjectName(QStringLiteral("SinavCombo"));
    ReadingWindowKit::steadySelector(m_sinav, 26);
    m_sube = new QComboBox;
    m_sube->setObjectName(QStringLiteral("SubeCombo"));
    ReadingWindowKit::steadySelector(m_sube, 8);
    m_layout = new QGridLayout;
    m_layout->addWidget(new QLabel(QStringLiteral("SINIF SEÇİNİZ.")), 0, 0);
    m_layout->addWidget(new QLabel(QStringLiteral("SINAV SEÇİNİZ.")), 0, 1);
    m_layout->addWidget(new QLabel(QStringLiteral("ŞUBE SEÇİNİZ.")), 0, 2);
    m_layout->addWidget(m_sinif, 1, 0);
    m_layout->addWidget(m_sinav, 1, 1);
    m_layout->addWidget(m_sube, 1, 2);
    m_layout->setColumnStretch(1, 1);
    fillExams();
    fillBranches();
}

int ExamSelectors::classValue() const {
    return m_sinif->currentData().toInt();
}

QString ExamSelectors::examCode() const {
    return m_sinav->currentData().toString();
}

QString ExamSelectors::branch() const {
    return m_sube->currentData().toString();
}

void ExamSelectors::fillExams() {
    // Listed through a query of its own: filling the list must not move the shared exam
    // table under the definitions window.
    const QVariant keep = m_sinav->currentData();
    // The blank first item shows that nothing is chosen. When the kept value is no longer listed,
    // findData gives -1 and std::max picks that blank item.
    m_sinav->clear();
    m_sinav->addItem(QString());
    const int sinif = classValue();
    if (sinif == 0)
        return;
    Query q(m_dm.database());
    // Exams come ordered by code, each shown with its code and name and holding the code as its
    // data.
    q.add(QStringLiteral("Select SinavKD, SinavAd From %1 Where Sinif = :sinif").arg(m_examTable));
    q.add(QStringLiteral("Order By SinavKD"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.asString(QStringLiteral("SinavKD"));
        m_sinav->addItem(code + QStringLiteral("  -  ") + q.asString(QStringLiteral("SinavAd")),
                         code);
    }
    m_sinav->setCurrentIndex(std::max(0, m_sinav->findData(keep)));
}

void ExamSelectors::fillBranches() {
    const QVariant keep = m_sube->currentData();
    m_sube->clear();
    m_sube->addItem(QString());
    const int sinif = classValue();
    if (sinif == 0)
        return;
    // The shared query is closed and cleared before its text is replaced, since it may still hold
    // its previous result.
    Query& qs = *m_dm.QSube();
    qs.close();
    qs.clear();
    qs.add(QStringLiteral("Select Distinct(Sinif),Sube From Ogrenci Where (sinif=:sinif)"));
    qs.bindValue(QStringLiteral(":sinif"), QString::number(sinif));
    qs.open();
    for (qs.first(); !qs.eof(); qs.next()) {
        const QString sube = qs.asString(QStringLiteral("Sube"));
        // Branches with an empty name are skipped; each item shows the branch and class and holds
        // the branch as its data.
        if (sube.isEmpty())
            continue;
        m_sube->addItem(sube + QStringLiteral("  -  ") + qs.asString(QStringLiteral("Sinif")),
                        sube);
    }
    m_sube->setCurrentIndex(std::max(0, m_sube->findData(keep)));
}

void ExamSelectors::refreshLists() {
    fillExams();
    fillBranches();
}

void ExamSelectors::followChanges(QWidget* window, DataSet* exams, std::function<bool()> held) {
    // Both lists are refilled when the watched exam data set or the student table changes; held is
    // passed to the refresher as it was given.
    auto* lists = new ListRefresher(window, [this] { refreshLists(); });
    lists->watch(exams);
    lists->watch(m_dm.TOgrenci());
    lists->setHeld(std::move(held));
}

void ExamSelectors::classChosen(Table& exams) {
    // Clearing both choices first means the refills keep nothing from the previous class, so both
    // lists end on their blank first item.
    m_sinav->setCurrentIndex(-1);
    m_sube->setCurrentIndex(-1);
    // The exams are listed through a query of their own; the shared exam table keeps the
    // filter of the definitions window.
    Q_UNUSED(exams);
    fillExams();
    fillBranches();
    m_sinav->setCurrentIndex(0);
    m_sube->setCurrentIndex(0);
}

QTableView* ExamSelectors::resultGrid(Table* results, QWidget* owner) {
    auto* grid = new QTableView(owner);
    grid->setObjectName(QStringLiteral("gridSonuc"));
    // The model is parented to the grid, so it is destroyed with the grid. Six columns are shown,
    // five of them with their own titles.
    auto* model = new TableModel(results, grid);
    model->setColumns({QStringLiteral("Sinif"), QStringLiteral("Sube"), QStringLiteral("OgrNo"),
                       QStringLiteral("KT"), QStringLiteral("AD"), QStringLiteral("Soyad")});
    model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("Sınıf"));
    model->setColumnTitle(QStringLiteral("Sube"), QStringLiteral("Şube"));
    model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("No"));
    model->setColumnTitle(QStringLiteral("AD"), QStringLiteral("Adı"));
    model->setColumnTitle(QStringLiteral("Soyad"), QStringLiteral("Soyadı"));
    ReadingWindowKit::setupResultGrid(grid, model, {40, 40, 60, 30, 110});
    return grid;
}
