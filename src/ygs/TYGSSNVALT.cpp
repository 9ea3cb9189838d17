#include "TYGSSNVALT.h"

#include "ActionGuard.h"
#include "DateEdit.h"
#include "DialogService.h"
#include "FieldBinder.h"
#include "TDM.h"
#include "Table.h"
#include "UpperCaseValidator.h"
#include "YgsKeyValidator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kFillFirst =
    QStringLiteral("Lütfen Öncelikle Sinif ve Sınav Bilgilerinizi Doldurunuz.");
const char* const kCellNames[] = {"Tab", "Tur", "Sos", "Mat", "Fen"};

QFont keyFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

void fillClasses(QComboBox* box) {
    box->addItem(QStringLiteral("9. Sınıflar"), 9);
    box->addItem(QStringLiteral("10. Sınıflar"), 10);
    box->addItem(QStringLiteral("11. Sınıflar"), 11);
    box->addItem(QStringLiteral("12. Sınıflar"), 12);
    box->addItem(QStringLiteral("Sınıf Seçiniz"), 0);
}

} // namespace

TYGSSNVALT::TYGSSNVALT(TDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("YGSSNVALT"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("YGS Bilgi Ekranı"));
    m_binder = new FieldBinder(dm.TYGSSNV(), this);

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("YGS Bilgi Ekranı"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    title->setFont(tf);
    root->addWidget(title);

    // Header fields of the exam row.
    auto* head = new QGridLayout;
    m_sinif = new QComboBox;
    m_sinif->setObjectName(QStringLiteral("SinifCombo"));
    fillClasses(m_sinif);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("SinavKd"));
    m_code->setMaxLength(30);
    m_code->setValidator(new UpperCaseValidator(m_code));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("SinavAdi"));
    m_name->setMaxLength(50);
    m_name->setValidator(new UpperCaseValidator(m_name));
    m_date = new DateEdit;
    m_date->setObjectName(QStringLiteral("SinavTar"));
    m_date->setMaximumWidth(160);
    m_dy = new QSpinBox;
    m_dy->setObjectName(QStringLiteral("DY"));
    m_dy->setRange(-99, 99);
    head->addWidget(new QLabel(QStringLiteral("1. Sınıf Seçiniz.")), 0, 0);
    head->addWidget(m_sinif, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("2. Sınav Kodu :")), 1, 0);
    head->addWidget(m_code, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("3. Sınav Adı :")), 2, 0);
    head->addWidget(m_name, 2, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("4. Sınav Tarihi :")), 3, 0);
    head->addWidget(m_date, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("Net Hesabı İçin Kaç Yanlış Bir Doğruyu Götürsün ?")),
                    4, 0, 1, 2);
    head->addWidget(m_dy, 4, 2);
    head->setColumnStretch(3, 1);
    root->addLayout(head);
    m_binder->bind(m_code, QStringLiteral("SinavKD"));
    m_binder->bind(m_name, QStringLiteral("SinavAd"));
    m_binder->bind(m_date, QStringLiteral("SnvTar"));
    m_binder->bind(m_dy, QStringLiteral("DY"));
    connect(m_sinif, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { classChosen(); }));
    connect(m_dm.TYGSSNV(), &DataSet::currentChanged, this, [this] { showClass(); });

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setMinimumHeight(34);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* saveBtn = button(QStringLiteral("Kaydet"), QStringLiteral("btnKaydet"));
    QPushButton* closeBtn = button(QStringLiteral("Kapat"), QStringLiteral("btnKapat"));
    QPushButton* keysBtn = button(QStringLiteral("Cevap Anahtarı ve Soru Sayıları"),
                                  QStringLiteral("btnCevapAnahtari"));
    QPushButton* formulaBtn =
        button(QStringLiteral("Sınav Formülleri"), QStringLiteral("btnFormuller"));
    buttons->addStretch(1);
    root->addLayout(buttons);
    connect(saveBtn, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { save(); }));
    connect(closeBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { closeWindow(); }));
    connect(keysBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { showKeysPage(); }));
    connect(formulaBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { showFormulas(); }));

    m_pages = new QStackedWidget;
    m_pages->addWidget(buildKeysPage());
    m_pages->addWidget(buildFormulaPage());
    root->addWidget(m_pages, 1);
    showClass();
    recomputeMaxima();
}

QWidget* TYGSSNVALT::buildKeysPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    auto* counts = new QGroupBox(QStringLiteral("Soru Sayıları"));
    auto* cl = new QVBoxLayout(counts);
    const QString headings[] = {QStringLiteral("TÜRKÇE"), QStringLiteral("SOSYAL"),
                                QStringLiteral("MATEMATİK"), QStringLiteral("FEN BİLİMLERİ")};
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        auto* box = new QGroupBox(headings[t]);
        auto* form = new QFormLayout(box);
        for (const YgsSubject& s : tests[t].subjects) {
            auto* spin = new QSpinBox;
            spin->setObjectName(s.examCount);
            spin->setRange(0, 40);
            form->addRow(s.title + QStringLiteral(" :"), spin);
            m_binder->bind(spin, s.examCount);
        }
        cl->addWidget(box);
    }
    cl->addStretch(1);
    row->addWidget(counts);

    auto* keys = new QGroupBox(QStringLiteral("Cevap Anahtarları"));
    auto* kg = new QGridLayout(keys);
    const QFont font = keyFont();
    const QString ruler = QStringLiteral("1234567890").repeated(4);
    const QString rows[] = {QStringLiteral("Türkçe /ED. :"), QStringLiteral("Sosyal :"),
                            QStringLiteral("Matematik :"), QStringLiteral("Fen Bilimleri :")};
    for (int b = 0; b < 2; ++b) {
        auto* heading =
            new QLabel(b == 0 ? QStringLiteral("A KİTAPÇIĞI") : QStringLiteral("B KİTAPÇIĞI"));
        QFont hf = heading->font();
        hf.setBold(true);
        heading->setFont(hf);
        kg->addWidget(heading, 0, 1 + b);
        auto* r = new QLabel(ruler);
        r->setFont(font);
        kg->addWidget(r, 1, 1 + b);
    }
    for (std::size_t t = 0; t < tests.size(); ++t) {
        kg->addWidget(new QLabel(rows[t]), static_cast<int>(t) + 2, 0);
        for (int b = 0; b < 2; ++b) {
            const QString field = b == 0 ? tests[t].keyA : tests[t].keyB;
            auto* edit = new QLineEdit;
            edit->setObjectName(field);
            edit->setFont(font);
            edit->setMaxLength(40);
            edit->setValidator(new YgsKeyValidator(edit));
            edit->setMinimumWidth(QFontMetrics(font).horizontalAdvance(ruler) + 16);
            kg->addWidget(edit, static_cast<int>(t) + 2, 1 + b);
            m_binder->bind(edit, field);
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
            auto* cell = new QDoubleSpinBox;
            cell->setObjectName(
                c < 5 ? QStringLiteral("P%1%2").arg(r + 1).arg(QLatin1String(kCellNames[c]))
                      : (r == 0 ? QStringLiteral("max1") : QStringLiteral("Max%1").arg(r + 1)));
            cell->setDecimals(3);
            cell->setRange(-1e7, 1e7);
            cell->setGroupSeparatorShown(true);
            cell->setButtonSymbols(QAbstractSpinBox::NoButtons);
            cell->setAlignment(Qt::AlignRight);
            cell->setMinimumWidth(96);
            if (c == 5)
                cell->setStyleSheet(QStringLiteral("font-weight:bold"));
            g->addWidget(cell, r + 1, c + 1);
            m_cells[r][c] = cell;
            // Any cell, a maximum included, recomputes every maximum.
            connect(cell, &QDoubleSpinBox::valueChanged, this, [this] { recomputeMaxima(); });
        }
    }
    v->addWidget(box);
    auto* again = new QPushButton(QStringLiteral("Sınav Formülleri"));
    again->setObjectName(QStringLiteral("btnFormuller2"));
    connect(again, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { showFormulas(); }));
    v->addWidget(again, 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

void TYGSSNVALT::setIdentityEditable(bool editable) {
    m_code->setEnabled(editable);
    m_sinif->setEnabled(editable);
}

int TYGSSNVALT::currentPage() const {
    return m_pages->currentIndex();
}

double TYGSSNVALT::cell(int row, int column) const {
    return m_cells[row][column]->value();
}

void TYGSSNVALT::setCell(int row, int column, double value) {
    m_cells[row][column]->setValue(value);
}

YgsDefinitions::Grid TYGSSNVALT::grid() const {
    YgsDefinitions::Grid g;
    for (std::size_t r = 0; r < g.size(); ++r) {
        const int i = static_cast<int>(r);
        g[r] = {cell(i, 0), cell(i, 1), cell(i, 2), cell(i, 3), cell(i, 4)};
    }
    return g;
}

void TYGSSNVALT::loadGridFromFormulas() {
    Table& rows = *m_dm.TYGSSNVFORMUL();
    for (int n = 1; n <= 6; ++n) {
        if (!rows.locate(QStringLiteral("sira"), {n}))
            continue;
        const YgsFormula f = YgsFormula::fromCurrent(rows);
        const double values[] = {f.taban, f.tk, f.sk, f.mk, f.fk};
        for (int c = 0; c < 5; ++c)
            setCell(n - 1, c, values[c]);
    }
    recomputeMaxima();
}

void TYGSSNVALT::recomputeMaxima() {
    Table& exams = *m_dm.TYGSSNV();
    std::array<QString, YgsTests::kCount> keysA;
    if (exams.recordCount() > 0 || exams.state() == Table::State::Insert) {
        const auto& tests = YgsTests::all();
        for (std::size_t t = 0; t < tests.size(); ++t)
            keysA[t] = exams.asString(tests[t].keyA);
    }
    const YgsDefinitions::Grid g = grid();
    for (int r = 0; r < 6; ++r) {
        const QSignalBlocker block(m_cells[r][5]);
        m_cells[r][5]->setValue(YgsDefinitions::maximum(g[static_cast<std::size_t>(r)], keysA));
    }
}

void TYGSSNVALT::showClass() {
    Table& exams = *m_dm.TYGSSNV();
    const bool has = exams.recordCount() > 0 || exams.state() == Table::State::Insert;
    const int sinif = has ? exams.asInteger(QStringLiteral("Sinif")) : 0;
    const int i = m_sinif->findData(sinif);
    const QSignalBlocker block(m_sinif);
    m_sinif->setCurrentIndex(i >= 0 ? i : m_sinif->findData(0));
}

void TYGSSNVALT::classChosen() {
    Table& exams = *m_dm.TYGSSNV();
    const int sinif = m_sinif->currentData().toInt();
    if (exams.state() == Table::State::Browse)
        exams.edit();
    exams.setValue(QStringLiteral("Sinif"), sinif);
    // The class's default counts replace the exam's (all 0 for a class without defaults).
    const std::vector<int> counts = YgsDefinitions::classCounts(m_dm, sinif);
    const std::vector<YgsSubject> subjects = YgsTests::subjects();
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        exams.setValue(subjects[i].examCount, counts[i]);
        // Shown here as well: a first exam being inserted has no record number the binder
        // could show it from.
        if (auto* spin = findChild<QSpinBox*>(subjects[i].examCount)) {
            const QSignalBlocker block(spin);
            spin->setValue(counts[i]);
        }
    }
}

bool TYGSSNVALT::checkIdentity() {
    if (m_sinif->currentData().toInt() == 0 || m_code->text().trimmed().isEmpty()) {
        message(kFillFirst);
        m_code->setFocus();
        return false;
    }
    return true;
}

void TYGSSNVALT::showKeysPage() {
    m_pages->setCurrentIndex(kKeysPage);
}

void TYGSSNVALT::showFormulas() {
    if (!checkIdentity())
        return;
    const auto defaults = YgsDefinitions::classDefaults(m_dm, m_sinif->currentData().toInt());
    const YgsDefinitions::Grid filled = YgsDefinitions::withDefaults(grid(), defaults);
    for (int r = 0; r < 6; ++r) {
        const YgsFormula& f = filled[static_cast<std::size_t>(r)];
        const double values[] = {f.taban, f.tk, f.sk, f.mk, f.fk};
        for (int c = 0; c < 5; ++c)
            setCell(r, c, values[c]);
    }
    recomputeMaxima();
    m_pages->setCurrentIndex(kFormulaPage);
}

bool TYGSSNVALT::save() {
    if (!checkIdentity())
        return false;
    if (!m_date->check())
        return false;
    Table& exams = *m_dm.TYGSSNV();
    const int sinif = m_sinif->currentData().toInt();
    const QString code = m_code->text().trimmed();
    if (exams.state() == Table::State::Browse)
        exams.edit();
    if (exams.state() == Table::State::Insert && YgsDefinitions::codeTaken(m_dm, sinif, code)) {
        message(QStringLiteral("Bu Sınav Kodu Daha Önce Kullanılmıştır.\nLütfen Sınav Kodunu "
                               "Degiştirip Tekrar Deneyiniz."));
        m_code->setFocus();
        return false;
    }
    for (int r = 0; r < 6; ++r) {
        if (cell(r, 0) == 0) {
            message(QStringLiteral("YGS Puanları Kat Sayıları Tanımlanmamış Lütfen Tanımlayın..."));
            return false;
        }
    }
    if (exams.asString(QStringLiteral("SinavKD")) != code)
        exams.setValue(QStringLiteral("SinavKD"), code);
    exams.setValue(QStringLiteral("Sinif"), sinif);
    YgsDefinitions::save(m_dm, grid());
    m_saved = true;
    closeWindow();
    return true;
}

void TYGSSNVALT::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TYGSSNVALT::closeEvent(QCloseEvent* event) {
    // Closing without saving drops the edits of the exam row.
    ActionGuard::run(this, [this] {
        Table& exams = *m_dm.TYGSSNV();
        if (exams.state() != Table::State::Browse)
            exams.cancel();
    });
    event->accept();
}

void TYGSSNVALT::message(const QString& text) {
    DialogService::instance().information(this, windowTitle(), text);
}
