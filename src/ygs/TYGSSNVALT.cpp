/*
 * Builds the YGS exam detail window's two pages and its formula grid, and fills the hooks the
 * shared detail window calls. The grid is six score rows by six columns of spin boxes. The first
 * five columns are read into a YgsDefinitions::Grid, and the sixth shows a maximum derived from
 * them and the exam's booklet-A keys. Grid values come from stored formula rows, from class
 * defaults for rows whose base is 0, or from the user. store hands the grid to
 * YgsDefinitions::save.
 */
#include "TYGSSNVALT.h"

#include "TDM.h"
#include "Table.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Suffixes for the names of formula columns 0 to 4, in grid column order.
const char* const kCellNames[] = {"Tab", "Tur", "Sos", "Mat", "Fen"};

} // namespace

TYGSSNVALT::TYGSSNVALT(TDM& dm, QWidget* parent)
    : ExamDetailWindow(dm, dm.TYGSSNV(), QStringLiteral("YGSSNVALT"),
                       QStringLiteral("YGS Bilgi Ekranı"), parent) {
    setPages(buildKeysPage(), buildFormulaPage());
    // Run once at construction so the Max column agrees with the initial cells.
    recomputeMaxima();
}

QWidget* TYGSSNVALT::buildKeysPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    auto* counts = new QGroupBox(QStringLiteral("Soru Sayıları"));
    auto* cl = new QVBoxLayout(counts);
    // headings is indexed by test number, so YgsTests::all() must list at most four tests, in this
    // order.
    const QString headings[] = {QStringLiteral("TÜRKÇE"), QStringLiteral("SOSYAL"),
                                QStringLiteral("MATEMATİK"), QStringLiteral("FEN BİLİMLERİ")};
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        auto* box = new QGroupBox(headings[t]);
        auto* form = new QFormLayout(box);
        for (const YgsSubject& s : tests[t].subjects)
            form->addRow(s.title + QStringLiteral(" :"), countSpin(s.examCount));
        cl->addWidget(box);
    }
    cl->addStretch(1);
    row->addWidget(counts);

    auto* keys = new QGroupBox(QStringLiteral("Cevap Anahtarları"));
    auto* kg = new QGridLayout(keys);
    const QString rows[] = {QStringLiteral("Türkçe /ED. :"), QStringLiteral("Sosyal :"),
                            QStringLiteral("Matematik :"), QStringLiteral("Fen Bilimleri :")};
    // Row 0 holds the booklet headings and row 1 a ruler under each. The four test rows take grid
    // rows 2 to 5, so the stretch goes on row 6.
    for (int b = 0; b < 2; ++b) {
        auto* heading =
            new QLabel(b == 0 ? QStringLiteral("A KİTAPÇIĞI") : QStringLiteral("B KİTAPÇIĞI"));
        QFont hf = heading->font();
        hf.setBold(true);
        heading->setFont(hf);
        kg->addWidget(heading, 0, 1 + b);
        kg->addWidget(rulerLabel(), 1, 1 + b);
    }
    for (std::size_t t = 0; t < tests.size(); ++t) {
        kg->addWidget(new QLabel(rows[t]), static_cast<int>(t) + 2, 0);
        for (int b = 0; b < 2; ++b) {
            const QString field = b == 0 ? tests[t].keyA : tests[t].keyB;
            kg->addWidget(keyEdit(field, 40), static_cast<int>(t) + 2, 1 + b);
        }
    }
    kg->setRowStretch(6, 1);
    row->addWidget(keys, 1);
    return page;
}

QWidget* TYGSSNVALT::buildFormulaPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("YGS Puan Formülleri"));
    auto* g = new QGridLayout(box);
    const QString titles[] = {QStringLiteral("Taban"),         QStringLiteral("Türkçe"),
                              QStringLiteral("Sosyal"),        QStringLiteral("Matematik"),
                              QStringLiteral("Fen Bilimleri"), QStringLiteral("Max Puan")};
    for (int c = 0; c < kColumns; ++c) {
        auto* l = new QLabel(titles[c]);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, c + 1);
    }
    for (int r = 0; r < 6; ++r) {
        g->addWidget(new QLabel(QStringLiteral("YGS%1").arg(r + 1)), r + 1, 0);
        for (int c = 0; c < kColumns; ++c) {
            // For example, row index 1 and column 3 give "P2Mat". The Max column is "max1" in the
            // first row and "Max2" to "Max6" below it.
            const QString name =
                c < 5 ? QStringLiteral("P%1%2").arg(r + 1).arg(QLatin1String(kCellNames[c]))
                      : (r == 0 ? QStringLiteral("max1") : QStringLiteral("Max%1").arg(r + 1));
            m_cells[r][c] = formulaCell(name, c == 5);
            g->addWidget(m_cells[r][c], r + 1, c + 1);
        }
    }
    v->addWidget(box);
    v->addWidget(formulaButton(), 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

double TYGSSNVALT::cell(int row, int column) const {
    return m_cells[row][column]->value();
}

void TYGSSNVALT::setCell(int row, int column, double value) {
    m_cells[row][column]->setValue(value);
}

YgsDefinitions::Grid TYGSSNVALT::grid() const {
    YgsDefinitions::Grid g;
    // Only columns 0 to 4 enter the grid; the Max column is derived and never read back.
    for (std::size_t r = 0; r < g.size(); ++r) {
        const int i = static_cast<int>(r);
        g[r] = {cell(i, 0), cell(i, 1), cell(i, 2), cell(i, 3), cell(i, 4)};
    }
    return g;
}

void TYGSSNVALT::loadGridFromFormulas() {
    Table& rows = *dm().TYGSSNVFORMUL();
    for (int n = 1; n <= 6; ++n) {
        // A score number with no formula row leaves its grid row unchanged.
        if (!rows.locate(QStringLiteral("sira"), {n}))
            continue;
        const YgsFormula f = YgsFormula::fromCurrent(rows);
        // The order matches grid columns 0 to 4.
        const double values[] = {f.taban, f.tk, f.sk, f.mk, f.fk};
        for (int c = 0; c < 5; ++c)
            setCell(n - 1, c, values[c]);
    }
    // The Max column is recomputed from the loaded values, not read from the rows.
    recomputeMaxima();
}

void TYGSSNVALT::recomputeMaxima() {
    std::array<QString, YgsTests::kCount> keysA;
    // Without a current exam row the four keys stay empty, and each maximum is computed with
    // question counts of 0.
    if (hasExamRow()) {
        const auto& tests = YgsTests::all();
        for (std::size_t t = 0; t < tests.size(); ++t)
            keysA[t] = exams().asString(tests[t].keyA);
    }
    const YgsDefinitions::Grid g = grid();
    for (int r = 0; r < 6; ++r) {
        // The Max cell's signals are blocked so that writing the derived value is not reported as
        // a change.
        const QSignalBlocker block(m_cells[r][5]);
        m_cells[r][5]->setValue(YgsDefinitions::maximum(g[static_cast<std::size_t>(r)], keysA));
    }
}

QList<QPair<QString, int>> TYGSSNVALT::classCounts(int sinif) {
    // counts follows YgsTests::subjects() order. Entry i therefore pairs subject i's exam field
    // name with the class default count.
    const std::vector<int> counts = YgsDefinitions::classCounts(dm(), sinif);
    const std::vector<YgsSubject> subjects = YgsTests::subjects();
    QList<QPair<QString, int>> out;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        out.append({subjects[i].examCount, counts[i]});
    return out;
}

void TYGSSNVALT::fillDefaultFormulas(int sinif) {
    const auto defaults = YgsDefinitions::classDefaults(dm(), sinif);
    // Only rows whose base is 0 receive defaults, and only where a default exists. The other rows
    // are written back unchanged.
    const YgsDefinitions::Grid filled = YgsDefinitions::withDefaults(grid(), defaults);
    for (int r = 0; r < 6; ++r) {
        const YgsFormula& f = filled[static_cast<std::size_t>(r)];
        const double values[] = {f.taban, f.tk, f.sk, f.mk, f.fk};
        for (int c = 0; c < 5; ++c)
            setCell(r, c, values[c]);
    }
}

bool TYGSSNVALT::formulasAcceptable() {
    for (int r = 0; r < 6; ++r) {
        // A base of exactly 0 marks a score row as undefined. The first such row shows the message
        // and returns false.
        if (cell(r, 0) == 0) {
            message(QStringLiteral("YGS Puanları Kat Sayıları Tanımlanmamış Lütfen Tanımlayın..."));
            return false;
        }
    }
    return true;
}

void TYGSSNVALT::store() {
    // The Max column is not passed; save computes the maxima itself from the exam's keys.
    YgsDefinitions::save(dm(), grid());
}
