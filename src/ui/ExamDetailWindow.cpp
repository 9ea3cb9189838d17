/*
 * Builds the shared frame of an exam detail window: a header grid of the exam row's fields, four
 * action buttons and a page stack that the family fills through setPages. Most header edits go
 * through a FieldBinder on the exam table, while the class selector is kept in step by hand, with
 * showClass following the table and classChosen writing the class and its default counts. The
 * formula page is reached only through showFormulas, which first checks class and code. save runs
 * identity, date, duplicate-code and formula checks before the family's store writes the row and
 * the window closes.
 */
#include "ExamDetailWindow.h"

#include "ActionGuard.h"
#include "AnswerKeyValidator.h"
#include "DateEdit.h"
#include "DecimalSpinBox.h"
#include "DialogService.h"
#include "ExamDefinitionStore.h"
#include "ExamListWindow.h"
#include "FieldBinder.h"
#include "TDM.h"
#include "Table.h"
#include "UpperCaseValidator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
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
// Forty digits, "1234567890" four times, shown above a key edit in the same fixed-pitch font so
// each answer letter can be counted against the digit over it.
const QString kRuler = QStringLiteral("1234567890").repeated(4);

} // namespace

ExamDetailWindow::ExamDetailWindow(TDM& dm, Table* exams, const QString& objectName,
                                   const QString& title, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_exams(exams) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // The binder is made before anything is bound, since keyEdit and countSpin, called while the
    // family builds its pages, bind through it.
    m_binder = new FieldBinder(exams, this);

    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(title);
    QFont tf = heading->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    heading->setFont(tf);
    root->addWidget(heading);

    // Header fields of the exam row.
    auto* head = new QGridLayout;
    // The class selector is not bound: the binder would store the item text, whereas the exam row
    // holds the item data, a class number such as 10, so classChosen and showClass carry it
    // instead.
    m_sinif = new QComboBox;
    m_sinif->setObjectName(QStringLiteral("SinifCombo"));
    ExamListWindow::addClassItems(m_sinif);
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
    // Each bind shows the current row at once, so a new exam's date and DY appear as soon as the
    // window is built.
    m_binder->bind(m_code, QStringLiteral("SinavKD"));
    m_binder->bind(m_name, QStringLiteral("SinavAd"));
    m_binder->bind(m_date, QStringLiteral("SnvTar"));
    m_binder->bind(m_dy, QStringLiteral("DY"));
    // activated comes only from a user choice, so showClass setting the index never writes the
    // class back into the row.
    connect(m_sinif, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { classChosen(); }));
    // A record move in the exam table re-selects the class of the new current row.
    connect(exams, &DataSet::currentChanged, this, [this] { showClass(); });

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

    // The stack stays empty until setPages, so currentPage returns -1 before then.
    m_pages = new QStackedWidget;
    root->addWidget(m_pages, 1);
}

// Keys first and formulas second gives them the indexes kKeysPage 0 and kFormulaPage 1; showClass
// then matches the selector to the row the window opened on.
void ExamDetailWindow::setPages(QWidget* keys, QWidget* formulas) {
    m_pages->addWidget(keys);
    m_pages->addWidget(formulas);
    showClass();
}

// Courier New first and then the other monospace families in order, so key letters line up with
// the ruler's digits wherever one of them is installed.
QFont ExamDetailWindow::keyFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

QLabel* ExamDetailWindow::rulerLabel() const {
    auto* r = new QLabel(kRuler);
    r->setFont(keyFont());
    return r;
}

// Width example: maxLength 25 measures the first 25 ruler digits plus 16 pixels; past 40 the whole
// ruler is measured, because left returns all of it.
QLineEdit* ExamDetailWindow::keyEdit(const QString& field, int maxLength) {
    const QFont font = keyFont();
    auto* edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setFont(font);
    edit->setMaxLength(maxLength);
    edit->setValidator(new AnswerKeyValidator(maxLength, edit));
    edit->setMinimumWidth(QFontMetrics(font).horizontalAdvance(kRuler.left(maxLength)) + 16);
    m_binder->bind(edit, field);
    return edit;
}

// Named after its field so classChosen can find it with findChild when a class's default counts
// are written.
QSpinBox* ExamDetailWindow::countSpin(const QString& field) {
    auto* spin = new QSpinBox;
    spin->setObjectName(field);
    spin->setRange(0, 40);
    m_binder->bind(spin, field);
    return spin;
}

// Three decimals within plus or minus ten million and no arrows, so values are typed; a maximum
// cell differs only by its bold font.
QDoubleSpinBox* ExamDetailWindow::formulaCell(const QString& name, bool maximum) {
    auto* cell = new DecimalSpinBox;
    cell->setObjectName(name);
    cell->setDecimals(3);
    cell->setRange(-1e7, 1e7);
    cell->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cell->setAlignment(Qt::AlignRight);
    cell->setMinimumWidth(96);
    if (maximum)
        cell->setStyleSheet(QStringLiteral("font-weight:bold"));
    // Any cell, a maximum included, recomputes every maximum.
    connect(cell, &QDoubleSpinBox::valueChanged, this, [this] { recomputeMaxima(); });
    return cell;
}

QPushButton* ExamDetailWindow::formulaButton() {
    auto* again = new QPushButton(QStringLiteral("Sınav Formülleri"));
    again->setObjectName(QStringLiteral("btnFormuller2"));
    connect(again, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { showFormulas(); }));
    return again;
}

void ExamDetailWindow::setIdentityEditable(bool editable) {
    m_code->setEnabled(editable);
    m_sinif->setEnabled(editable);
}

int ExamDetailWindow::currentPage() const {
    return m_pages->currentIndex();
}

// An empty table in Insert state is holding a first exam being added, which still counts as a row.
bool ExamDetailWindow::hasExamRow() const {
    return m_exams->recordCount() > 0 || m_exams->state() == Table::State::Insert;
}

void ExamDetailWindow::showClass() {
    // With no row the class is 0, so the selector falls back to the "Sınıf Seçiniz" item; a stored
    // class with no item, say 8, falls back to it as well.
    const int sinif =
        hasExamRow() ? static_cast<int>(m_exams->asInteger(QStringLiteral("Sinif"))) : 0;
    const int i = m_sinif->findData(sinif);
    const QSignalBlocker block(m_sinif);
    m_sinif->setCurrentIndex(i >= 0 ? i : m_sinif->findData(0));
}

void ExamDetailWindow::classChosen() {
    const int sinif = m_sinif->currentData().toInt();
    // A browsing row is put into edit first so setValue has a buffer to write into.
    if (m_exams->state() == Table::State::Browse)
        m_exams->edit();
    m_exams->setValue(QStringLiteral("Sinif"), sinif);
    // The class's default counts replace the exam's.
    for (const auto& [field, count] : classCounts(sinif)) {
        m_exams->setValue(field, count);
        // Shown here as well: a first exam being inserted has no record number the binder
        // could show it from.
        if (auto* spin = findChild<QSpinBox*>(field)) {
            // Blocked so the spin's valueChanged does not reach the binder and store the same
            // count a second time.
            const QSignalBlocker block(spin);
            spin->setValue(count);
        }
    }
}

bool ExamDetailWindow::checkIdentity() {
    // Data 0 is the "Sınıf Seçiniz" placeholder, and a code of only spaces counts as empty; focus
    // goes to the code edit in either case.
    if (m_sinif->currentData().toInt() == 0 || m_code->text().trimmed().isEmpty()) {
        message(kFillFirst);
        m_code->setFocus();
        return false;
    }
    return true;
}

void ExamDetailWindow::showKeysPage() {
    m_pages->setCurrentIndex(kKeysPage);
}

void ExamDetailWindow::showFormulas() {
    // Identity is checked first because the defaults are chosen by class, and with no class there
    // is nothing to fill from.
    if (!checkIdentity())
        return;
    fillDefaultFormulas(m_sinif->currentData().toInt());
    recomputeMaxima();
    m_pages->setCurrentIndex(kFormulaPage);
}

bool ExamDetailWindow::save() {
    if (!checkIdentity())
        return false;
    if (!m_date->check())
        return false;
    const int sinif = m_sinif->currentData().toInt();
    const QString code = m_code->text().trimmed();
    if (m_exams->state() == Table::State::Browse)
        m_exams->edit();
    // Duplicate codes are looked for only on a row being inserted; for an edited exam the list
    // window disables the code edit through setIdentityEditable(false).
    if (m_exams->state() == Table::State::Insert &&
        ExamDefinitionStore::codeTaken(*m_exams, sinif, code)) {
        message(QStringLiteral("Bu Sınav Kodu Daha Önce Kullanılmıştır.\nLütfen Sınav Kodunu "
                               "Degiştirip Tekrar Deneyiniz."));
        m_code->setFocus();
        return false;
    }
    if (!formulasAcceptable())
        return false;
    // The trimmed code is written only when it differs, so " ABC " typed becomes "ABC"; Sinif is
    // always written from the selector just before store.
    if (m_exams->asString(QStringLiteral("SinavKD")) != code)
        m_exams->setValue(QStringLiteral("SinavKD"), code);
    m_exams->setValue(QStringLiteral("Sinif"), sinif);
    store();
    // When store has posted the row, the table is back in Browse and closeEvent has nothing to
    // cancel.
    closeWindow();
    return true;
}

void ExamDetailWindow::closeWindow() {
    // Inside an MDI area the sub-window is closed so its frame goes too; WA_DeleteOnClose then
    // deletes this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ExamDetailWindow::closeEvent(QCloseEvent* event) {
    // Closing without saving drops the edits of the exam row.
    ActionGuard::run(this, [this] {
        // Only an insert or edit in progress is cancelled; ActionGuard reports a failing cancel,
        // and the close still goes ahead because the event is accepted afterwards.
        if (m_exams->state() != Table::State::Browse)
            m_exams->cancel();
    });
    event->accept();
}

void ExamDetailWindow::message(const QString& text) {
    // Titled with the window title, the same heading the family gave the window.
    DialogService::instance().information(this, windowTitle(), text);
}
