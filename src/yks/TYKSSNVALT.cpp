/*
 * Builds the YKS exam detail window. The keys page holds both sessions' booklet A and B keys and
 * their sub-subject count spins. The formula page is a grid of spin boxes m_cells[score][row]:
 * four score columns, each with seven formula rows and a Max Puan row. The max row is derived,
 * never stored: recomputeMaxima fills it from rows 0–6 and the booklet-A keys. The base window
 * drives the overrides that load, default, count and store the grid.
 */
#include "TYKSSNVALT.h"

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

// Formula rows: caption and the name part of their cells (P1Tab ... P4Fen).
const char* const kRowTitles[] = {"Taban",  "Türkçe",    "T. Matematik",  "Edebiyat",
                                  "Sosyal", "Matematik", "Fen Bilimleri", "Max Puan"};
// Only the seven formula rows have cell names; the max row's cells are named separately in
// buildFormulaPage.
const char* const kCellNames[] = {"Tab", "Tur", "TMat", "Edeb", "Sos", "Mat", "Fen"};
// Column headings, in the same order as score indexes 0–3.
const char* const kScoreTitles[] = {"TYT P.", "EA P.", "SAY P.", "SÖZ P."};
// The AYT count groups, in the order of the AYT tests.
const char* const kAytGroups[] = {"TÜRK DİLİ ve EDEBİYAT", "SOSYAL BİLİMLER", "MATEMATİK",
                                  "FEN BİLİMLERİ"};

QLabel* boldLabel(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TYKSSNVALT::TYKSSNVALT(TDM& dm, QWidget* parent)
    : ExamDetailWindow(dm, dm.TYKSSNV(), QStringLiteral("YKSSNVALT"),
                       QStringLiteral("YKS Bilgi Ekranı"), parent) {
    // Both pages, and so every cell, must exist before recomputeMaxima reads the grid; this sets
    // the max row consistently from the start.
    setPages(buildKeysPage(), buildFormulaPage());
    recomputeMaxima();
}

QWidget* TYKSSNVALT::buildKeysPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(buildHalf(true));
    v->addWidget(buildHalf(false));
    v->addStretch(1);
    return page;
}

// With tyt true this builds session I, otherwise session II, taking kPerHalf tests from
// YksTests::firstOf(tyt). Key rows start at grid row 2 because rows 0 and 1 hold the booklet
// headings and the rulers.
QGroupBox* TYKSSNVALT::buildHalf(bool tyt) {
    auto* half = new QGroupBox(tyt ? QStringLiteral("I. OTURUM") : QStringLiteral("II. OTURUM"));
    half->setObjectName(tyt ? QStringLiteral("grpOturum1") : QStringLiteral("grpOturum2"));
    auto* outer = new QVBoxLayout(half);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    auto* kg = new QGridLayout;
    kg->setVerticalSpacing(3);
    // Both halves put their keys in the same place, under the same ruler position.
    kg->setColumnMinimumWidth(
        0, fontMetrics().horizontalAdvance(QStringLiteral("Temel Matematik :")) + 8);
    kg->addWidget(boldLabel(QStringLiteral("A KİTAPÇIĞI")), 0, 1);
    kg->addWidget(boldLabel(QStringLiteral("B KİTAPÇIĞI")), 0, 2);
    kg->addWidget(rulerLabel(), 1, 1);
    kg->addWidget(rulerLabel(), 1, 2);
    const auto& tests = YksTests::all();
    const int first = YksTests::firstOf(tyt);
    for (int i = 0; i < YksTests::kPerHalf; ++i) {
        const YksTest& t = tests[static_cast<std::size_t>(first + i)];
        kg->addWidget(new QLabel(t.title), i + 2, 0);
        kg->addWidget(keyEdit(t.keyA, t.width), i + 2, 1, Qt::AlignLeft);
        kg->addWidget(keyEdit(t.keyB, t.width), i + 2, 2, Qt::AlignLeft);
    }
    top->addLayout(kg);

    if (tyt) {
        // TYT Sosyal and TYT Fen: a caption over each count.
        auto* counts = new QGroupBox(QStringLiteral("Soru Sayıları"));
        auto* cg = new QGridLayout(counts);
        cg->setVerticalSpacing(2);
        int row = 0;
        for (int i = 0; i < YksTests::kPerHalf; ++i) {
            const YksTest& t = tests[static_cast<std::size_t>(first + i)];
            if (t.subjects.empty())
                continue;
            for (std::size_t s = 0; s < t.subjects.size(); ++s) {
                cg->addWidget(new QLabel(t.subjects[s].title), row, static_cast<int>(s) + 1);
                cg->addWidget(countSpin(t.subjects[s].examCount), row + 1, static_cast<int>(s) + 1);
            }
            cg->addWidget(new QLabel(t.title), row + 1, 0);
            row += 2;
        }
        top->addWidget(counts, 0, Qt::AlignTop);
        top->addStretch(1);
    } else {
        top->addStretch(1);
        // The four AYT tests, each with its count edits under its group caption.
        auto* groups = new QHBoxLayout;
        // kAytGroups is indexed by i, so this assumes kPerHalf is at most four.
        for (int i = 0; i < YksTests::kPerHalf; ++i) {
            const YksTest& t = tests[static_cast<std::size_t>(first + i)];
            auto* box = new QGroupBox(QString::fromUtf8(kAytGroups[i]));
            auto* form = new QFormLayout(box);
            form->setVerticalSpacing(2);
            for (const YksSubject& s : t.subjects)
                form->addRow(s.title + QStringLiteral(" :"), countSpin(s.examCount));
            groups->addWidget(box, 0, Qt::AlignTop);
        }
        groups->addStretch(1);
        outer->addLayout(groups);
    }
    return half;
}

// Builds the heading row, then grid rows 1–8 for formula rows 0–7. A formula cell for score s and
// row r is named "P" + (s+1) + cell name; for example, s=1 and r=2 gives P2TMat. Max row cells are
// named max1, Max2, Max3 and Max4.
QWidget* TYKSSNVALT::buildFormulaPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("YKS Puan Formülleri"));
    auto* g = new QGridLayout(box);
    for (int s = 0; s < YksFormulas::kCount; ++s) {
        auto* l = boldLabel(QString::fromUtf8(kScoreTitles[s]));
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, s + 1);
    }
    for (int r = 0; r < kRows; ++r) {
        const QString caption = QString::fromUtf8(kRowTitles[r]);
        g->addWidget(r == kMaxRow ? boldLabel(caption) : new QLabel(caption), r + 1, 0);
        for (int s = 0; s < YksFormulas::kCount; ++s) {
            const QString name =
                r < kMaxRow
                    ? QStringLiteral("P%1%2").arg(s + 1).arg(QLatin1String(kCellNames[r]))
                    : (s == 0 ? QStringLiteral("max1") : QStringLiteral("Max%1").arg(s + 1));
            m_cells[s][r] = formulaCell(name, r == kMaxRow);
            g->addWidget(m_cells[s][r], r + 1, s + 1);
        }
    }
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch(1);
    v->addLayout(row);
    v->addWidget(formulaButton(), 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

double TYKSSNVALT::cell(int score, int row) const {
    return m_cells[score][row]->value();
}

void TYKSSNVALT::setCell(int score, int row, double value) {
    m_cells[score][row]->setValue(value);
}

// Collects only rows 0–6 of each column, in Taban, Türkçe, T. Matematik, Edebiyat, Sosyal,
// Matematik, Fen order. The derived max row is left out.
YksDefinitions::Grid TYKSSNVALT::grid() const {
    YksDefinitions::Grid g;
    for (std::size_t s = 0; s < g.size(); ++s) {
        const int i = static_cast<int>(s);
        g[s] = {cell(i, 0), cell(i, 1), cell(i, 2), cell(i, 3), cell(i, 4), cell(i, 5), cell(i, 6)};
    }
    return g;
}

// Writes rows 0–6 in the same field order that grid() reads. The max row is untouched, so callers
// must recompute it.
void TYKSSNVALT::setColumn(int score, const YksFormula& f) {
    const double values[] = {f.taban, f.tk, f.tmk, f.ek, f.sk, f.mk, f.fk};
    for (int r = 0; r < kMaxRow; ++r)
        setCell(score, r, values[r]);
}

// A sira value with no matching row leaves that column as it was. The maxima are recomputed once
// after all four lookups.
void TYKSSNVALT::loadGridFromFormulas() {
    Table& rows = *dm().TYKSSNVFORMUL();
    for (int n = 1; n <= YksFormulas::kCount; ++n)
        if (rows.locate(QStringLiteral("sira"), {n}))
            setColumn(n - 1, YksFormula::fromCurrent(rows));
    recomputeMaxima();
}

// Each column's maximum comes from its formula and the booklet-A keys. The signal blocker makes
// writing the derived value emit no valueChanged, so handlers connected to the cell do not react
// to it.
void TYKSSNVALT::recomputeMaxima() {
    const auto keys = YksDefinitions::keysA(dm());
    const YksDefinitions::Grid g = grid();
    for (int s = 0; s < YksFormulas::kCount; ++s) {
        const QSignalBlocker block(m_cells[s][kMaxRow]);
        m_cells[s][kMaxRow]->setValue(g[static_cast<std::size_t>(s)].maximum(keys));
    }
}

// Pairs each sub-subject's count field name with the class count at the same index; counts must
// have at least as many entries as subjects.
QList<QPair<QString, int>> TYKSSNVALT::classCounts(int sinif) {
    const std::vector<int> counts = YksDefinitions::classCounts(dm(), sinif);
    const std::vector<YksSubject> subjects = YksTests::subjects();
    QList<QPair<QString, int>> out;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        out.append({subjects[i].examCount, counts[i]});
    return out;
}

// Merges the class defaults into the current grid through withDefaults and writes rows 0–6 of
// every column. The max row is not recomputed here.
void TYKSSNVALT::fillDefaultFormulas(int sinif) {
    const YksDefinitions::Grid filled =
        YksDefinitions::withDefaults(grid(), YksDefinitions::classDefaults(dm(), sinif));
    for (int s = 0; s < YksFormulas::kCount; ++s)
        setColumn(s, filled[static_cast<std::size_t>(s)]);
}

// Saves only rows 0–6; the max row is always derived again.
void TYKSSNVALT::store() {
    YksDefinitions::save(dm(), grid());
}
