/*
 * Runs the exam definitions window over the data module's shared exam table: a list page shows its
 * rows through a TableModel, and a detail page edits one record's values and its four booklet
 * keys. Yeni Sınav Oluşturma and İnceleme Değiştirme put the table into insert or edit, loadEdits
 * copies the record into the edits, and saveExam writes them back with storeEdits, checks them
 * with KttExamValidator and posts. Vazgeç and closing the window cancel any pending insert or
 * edit. The lesson filter box and the table's filter are kept in step both ways: applyLessonFilter
 * writes the filter, and syncLessonFilterBox reads it back whenever the table's rows change.
 * Deleting removes the exam's results and the exam in one transaction.
 */
#include "KTTSNVFRM.h"

#include "ActionGuard.h"
#include "DateEdit.h"
#include "DecimalSpinBox.h"
#include "DersTan.h"
#include "DialogService.h"
#include "KttExamValidator.h"
#include "KttKeyValidator.h"
#include "KttLessons.h"
#include "LengthLimit.h"
#include "Query.h"
#include "TDM.h"
#include "TExcelToSnv.h"
#include "Table.h"
#include "TableModel.h"
#include "TransactionGuard.h"
#include "UpperCaseValidator.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Parallel arrays: index i gives both the column holding booklet i's key and that booklet's
// letter, used by every loop of four over the key edits.
const char* const kKeyFields[4] = {"CevapA", "CevapB", "CevapC", "CevapD"};
const char* const kBooklets[4] = {"A", "B", "C", "D"};

// The title of every dialog this window shows.
QString messageTitle() {
    return QStringLiteral("Pelmora LİSE");
}

// Bold fixed-pitch font of the key edits and their ruler, so the character under each
// digit of the ruler is that question's answer.
QFont keyFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    font.setBold(true);
    // If the requested family resolves to a proportional font, ruler digits and key letters would
    // drift apart, so the system's fixed font is taken instead, with the same size and weight.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
        font.setBold(true);
    }
    return font;
}

// Every action button gets the same minimum size and a standard style icon; the object name lets
// it be found by name.
QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent,
                        QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(44);
    button->setMinimumWidth(130);
    return button;
}

} // namespace

// reloadLessons has to run after both pages are built, because it fills the filter box of the list
// page and the lesson box of the detail page.
TKTTSNVFRM::TKTTSNVFRM(TDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("KTTSNVFRM"));
    // Closing destroys the widget; closeEvent first cancels any pending insert or edit.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SINAV TANIMLAMA İŞLEMLERİ"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // The list page is added first and the detail page second; showListPage and showDetailPage
    // choose between them through kListPage and kDetailPage.
    m_pages->addWidget(buildListPage());
    m_pages->addWidget(buildDetailPage());
    layout->addWidget(m_pages, 1);

    reloadLessons();
    // Another window may change or clear the shared table's filter, so every row change re-reads
    // that filter into the box.
    connect(m_dm.TSnvTanim(), &Table::rowsChanged, this, [this] { syncLessonFilterBox(); });
    m_pages->setCurrentIndex(kListPage);
}

TKTTSNVFRM::~TKTTSNVFRM() = default;

// All reading and editing goes through the data module's shared table, so its cursor, filter and
// state are also what other windows see.
Table& TKTTSNVFRM::exams() const {
    return *m_dm.TSnvTanim();
}

int TKTTSNVFRM::currentPage() const {
    return m_pages->currentIndex();
}

QWidget* TKTTSNVFRM::buildTitleBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("TitleBar"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0x2f, 0x55, 0x8a));
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 8, 6);
    auto* title = new QLabel(QStringLiteral("SINAV TANIMLAMA İŞLEMLERİ"), bar);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    title->setFont(f);
    row->addWidget(title, 1);
    auto* exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                 QStringLiteral("ÇIKIŞ"), bar);
    exit->setObjectName(QStringLiteral("btnCikis"));
    exit->setMinimumSize(90, 32);
    row->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(); });
    return bar;
}

QWidget* TKTTSNVFRM::buildListPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("ListPage"));
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(10, 10, 10, 10);

    auto* left = new QVBoxLayout;
    auto* filterRow = new QHBoxLayout;
    auto* filterCaption =
        new QLabel(QStringLiteral("Sınavını\nİnceleyeceginiz \nDersinizi Seçiniz."), page);
    filterRow->addWidget(filterCaption);
    m_lessonFilter = new QComboBox(page);
    m_lessonFilter->setObjectName(QStringLiteral("DersFiltre"));
    m_lessonFilter->setMinimumWidth(240);
    m_lessonFilter->setPlaceholderText(QStringLiteral("Tüm Dersler"));
    m_lessonFilter->setToolTip(QStringLiteral("Delete tuşu seçimi temizler"));
    // The window watches the box for focus loss and for Delete or Backspace; see eventFilter.
    m_lessonFilter->installEventFilter(this);
    filterRow->addWidget(m_lessonFilter);
    filterRow->addStretch(1);
    left->addLayout(filterRow);

    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_model = new TableModel(m_dm.TSnvTanim(), this);
    m_model->setColumns({QStringLiteral("Ders"), QStringLiteral("SinavKd"),
                         QStringLiteral("SinavAdi"), QStringLiteral("SinavTar")});
    m_model->setColumnTitle(QStringLiteral("Ders"), QStringLiteral("Ders Adı"));
    m_model->setColumnTitle(QStringLiteral("SinavKd"), QStringLiteral("Sinav Kodu"));
    m_model->setColumnTitle(QStringLiteral("SinavAdi"), QStringLiteral("Sinav Adı"));
    m_model->setColumnTitle(QStringLiteral("SinavTar"), QStringLiteral("Sınav Tarihi"));
    m_grid->setModel(m_model);
    // The grid takes the model's own selection model instead of making one, so grid and model
    // share one selection.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Only the first three columns get fixed widths; the date column stretches to the right edge.
    m_grid->setColumnWidth(0, 200);
    m_grid->setColumnWidth(1, 160);
    m_grid->setColumnWidth(2, 380);
    left->addWidget(m_grid, 1);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* btnNew = makeButton(QStringLiteral("Yeni Sınav \nOluşturma"), QStringLiteral("btnYeni"),
                              page, QStyle::SP_FileIcon);
    auto* btnEdit =
        makeButton(QStringLiteral("İnceleme\nDeğiştirme"), QStringLiteral("btnDegistir"), page,
                   QStyle::SP_FileDialogContentsView);
    auto* btnDelete =
        makeButton(QStringLiteral("Silme"), QStringLiteral("btnSil"), page, QStyle::SP_TrashIcon);
    auto* btnLessons = makeButton(QStringLiteral("Ders \nTanımları"), QStringLiteral("btnDersler"),
                                  page, QStyle::SP_FileDialogListView);
    m_importButton = makeButton(QStringLiteral("EXCEL den \nSınav Transferi"),
                                QStringLiteral("btnExcel"), page, QStyle::SP_DialogOpenButton);
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnLessons, m_importButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { newExam(); }));
    connect(btnEdit, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { editExam(); }));
    connect(btnDelete, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteExam(); }));
    connect(btnLessons, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { openLessons(); }));
    connect(m_importButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { openKeyImport(); }));
    connect(m_grid, &QTableView::doubleClicked, this,
            ActionGuard::wrap(this, [this] { editExam(); }));
    // Choosing from the list closes the drop-down: the filter follows the choice at once.
    connect(m_lessonFilter, &QComboBox::activated, this, ActionGuard::wrap(this, [this] {
                // An activated choice writes the spaced form "Ders = "; leaving the box writes
                // "Ders=". Both forms are recognised by applyLessonFilter and syncLessonFilterBox.
                applyLessonFilter(m_lessonFilter->currentText(), true);
            }));
    return page;
}

QLineEdit* TKTTSNVFRM::makeKeyEdit(const QString& objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setFont(keyFont());
    // One character per question, at most 100, matching the 100 digits of the ruler.
    LengthLimit::apply(edit, 100);
    auto* validator = new KttKeyValidator(edit);
    edit->setValidator(validator);
    edit->setToolTip(
        QStringLiteral("Her soru için bir harf: A, B, C, D, E; iptal edilen soru için *"));
    // The same frame and padding on the ruler and the keys keep their characters aligned.
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #8a9bb0; padding: 1px 2px;"
                                       " background: white; }"
                                       "QLineEdit:focus { border: 1px solid #2f558a; }"));
    // The width of 100 zeros in the key font, plus 10 for frame and padding, and never under 713
    // pixels. The ruler uses the same sum, so both boxes are equally wide: at 7 pixels a digit,
    // 700 + 10 = 710 gives 713.
    const int width = QFontMetrics(edit->font()).horizontalAdvance(QString(100, QLatin1Char('0')));
    edit->setFixedWidth(std::max(713, width + 10));
    return edit;
}

QWidget* TKTTSNVFRM::buildDetailPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("DetailPage"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 12, 16, 12);

    // Exam values and keys sit in two panels, the buttons under them.
    auto* infoPanel = new QFrame(page);
    infoPanel->setObjectName(QStringLiteral("InfoPanel"));
    infoPanel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(infoPanel);
    form->setContentsMargins(14, 12, 14, 12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    m_code = new QLineEdit(page);
    m_code->setObjectName(QStringLiteral("SinavKd"));
    LengthLimit::apply(m_code, 30);
    m_code->setMinimumWidth(220);
    m_code->setValidator(new UpperCaseValidator(m_code));
    form->addRow(QStringLiteral("Sınav Kodu :"), m_code);

    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("SinavAdi"));
    LengthLimit::apply(m_name, 50);
    m_name->setMinimumWidth(420);
    m_name->setValidator(new UpperCaseValidator(m_name));
    form->addRow(QStringLiteral("Açıklama :"), m_name);

    // An exam date may stay unset: the box is then empty.
    m_date = new DateEdit(page);
    m_date->setObjectName(QStringLiteral("SinavTar"));
    m_date->setMinimumWidth(140);
    m_date->setMaximumWidth(160);
    form->addRow(QStringLiteral("Tarih :"), m_date);

    m_lesson = new QComboBox(page);
    m_lesson->setObjectName(QStringLiteral("Ders"));
    m_lesson->setMinimumWidth(260);
    m_lesson->setPlaceholderText(QStringLiteral("Ders Seçiniz"));
    form->addRow(QStringLiteral("Ders :"), m_lesson);

    m_maxPuan = new DecimalSpinBox(page);
    m_maxPuan->setObjectName(QStringLiteral("MaxPuan"));
    m_maxPuan->setRange(0, 100000);
    m_maxPuan->setDecimals(2);
    m_maxPuan->setMinimumWidth(120);
    form->addRow(QStringLiteral("En Büyük Puan :"), m_maxPuan);

    m_dy = new QSpinBox(page);
    m_dy->setObjectName(QStringLiteral("DY"));
    m_dy->setRange(0, 100);
    m_dy->setMinimumWidth(80);
    form->addRow(QStringLiteral("Net Hesabı için Kaç Yanlış Bir Doğruyu Götürsün :"), m_dy);
    auto* column = new QWidget(page);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(infoPanel);

    auto* keyPanel = new QFrame(page);
    keyPanel->setObjectName(QStringLiteral("KeyPanel"));
    keyPanel->setFrameShape(QFrame::StyledPanel);
    auto* keys = new QGridLayout(keyPanel);
    keys->setContentsMargins(14, 10, 14, 12);
    keys->setHorizontalSpacing(8);
    keys->setVerticalSpacing(4);
    auto* ruler = new QLineEdit(page);
    ruler->setObjectName(QStringLiteral("Cetvel"));
    ruler->setFont(keyFont());
    // Ten runs of "1234567890" make 100 characters; each key character sits under the last digit
    // of its question number, so question 23 is under the 3 of the third run.
    ruler->setText(QStringLiteral("1234567890").repeated(10));
    ruler->setReadOnly(true);
    ruler->setFocusPolicy(Qt::NoFocus);
    ruler->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid transparent; padding: 1px 2px;"
                       " background: transparent; color: #2f558a; }"));
    const int width = QFontMetrics(ruler->font()).horizontalAdvance(QString(100, QLatin1Char('0')));
    ruler->setFixedWidth(std::max(713, width + 10));
    keys->addWidget(ruler, 0, 1);
    // Row i + 1 of the grid holds booklet i: caption in column 0, key edit in column 1 under the
    // ruler in row 0, question count in column 2.
    for (int i = 0; i < 4; ++i) {
        m_keys[i] = makeKeyEdit(QString::fromLatin1(kKeyFields[i]));
        auto* caption =
            new QLabel(QString::fromLatin1(kBooklets[i]) + QStringLiteral(" Kitapçığı"), page);
        caption->setBuddy(m_keys[i]);
        m_keyCounts[i] = new QLabel(page);
        m_keyCounts[i]->setObjectName(QStringLiteral("Sayi") + QString::fromLatin1(kBooklets[i]));
        m_keyCounts[i]->setMinimumWidth(70);
        keys->addWidget(caption, i + 1, 0, Qt::AlignRight);
        keys->addWidget(m_keys[i], i + 1, 1);
        keys->addWidget(m_keyCounts[i], i + 1, 2);
        connect(m_keys[i], &QLineEdit::textChanged, this, [this] { updateKeyCounts(); });
    }
    // The empty column 3 takes the spare width, so the key columns keep their fixed size.
    keys->setColumnStretch(3, 1);
    col->addSpacing(10);
    col->addWidget(keyPanel);

    auto* buttons = new QHBoxLayout;
    auto* save = makeButton(QStringLiteral("Kaydet"), QStringLiteral("btnKaydet"), page,
                            QStyle::SP_DialogSaveButton);
    auto* cancel = makeButton(QStringLiteral("Vazgeç"), QStringLiteral("btnVazgec"), page,
                              QStyle::SP_DialogCancelButton);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    col->addSpacing(12);
    col->addLayout(buttons);
    outer->addWidget(column, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(1);

    connect(save, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { saveExam(); }));
    connect(cancel, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { cancelExam(); }));
    return page;
}

// The count is the key's character count, one per question: a 40-letter key shows "40 soru", an
// empty key shows nothing.
void TKTTSNVFRM::updateKeyCounts() {
    for (int i = 0; i < 4; ++i) {
        const int n = int(m_keys[i]->text().size());
        m_keyCounts[i]->setText(n > 0 ? QStringLiteral("%1 soru").arg(n) : QString());
    }
}

void TKTTSNVFRM::reloadLessons() {
    // A query of its own: the lesson table's cursor (shown by the lesson window) stays
    // where it is, and the shared Query1 keeps whatever another window opened in it.
    const QStringList names = KttLessons::names(m_dm);

    {
        // The blocker keeps the clear and refill from emitting signals; the box's selection is
        // then set by syncLessonFilterBox from the table's actual filter, not left where the
        // refill put it.
        const QSignalBlocker blocker(m_lessonFilter);
        m_lessonFilter->clear();
        m_lessonFilter->addItems(names);
    }
    syncLessonFilterBox();

    // The detail box keeps its lesson by text; if that lesson is no longer listed, indexOf gives
    // -1 and the box shows its placeholder.
    const QString lesson = m_lesson->currentText();
    m_lesson->clear();
    m_lesson->addItems(names);
    m_lesson->setCurrentIndex(int(names.indexOf(lesson)));
}

void TKTTSNVFRM::syncLessonFilterBox() {
    // The exam table is shared: another window may have changed or cleared the lesson
    // filter. The box shows the lesson the list is filtered on, or nothing.
    const Table& t = exams();
    // -1 stands for no match: with no filter, or a filter of any other form, the box shows its
    // placeholder "Tüm Dersler".
    int index = -1;
    if (t.filtered()) {
        for (int i = 0; i < m_lessonFilter->count(); ++i) {
            // Each item is quoted the way applyLessonFilter quotes it and compared against both
            // the spaced and the unspaced spelling of the filter.
            const QString quoted = TDM::quoted(m_lessonFilter->itemText(i));
            if (t.filter() == QStringLiteral("Ders = ") + quoted ||
                t.filter() == QStringLiteral("Ders=") + quoted) {
                index = i;
                break;
            }
        }
    }
    // Set only on a change, so a row change with the same filter does not touch the box.
    if (m_lessonFilter->currentIndex() != index)
        m_lessonFilter->setCurrentIndex(index);
}

// An empty lesson means no filter. If the filter the call asks for is already in effect, in either
// spelling, the table is left alone; otherwise it is written in the spelling chosen by spaced.
void TKTTSNVFRM::applyLessonFilter(const QString& lesson, bool spaced) {
    Table& t = exams();
    const QString wanted =
        lesson.isEmpty()
            ? QString()
            : (spaced ? QStringLiteral("Ders = ") : QStringLiteral("Ders=")) + TDM::quoted(lesson);
    const QString other =
        lesson.isEmpty()
            ? QString()
            : (spaced ? QStringLiteral("Ders=") : QStringLiteral("Ders = ")) + TDM::quoted(lesson);
    // Leaving the box without a new choice must not re-filter: that would move the
    // current exam back to the first row.
    if (lesson.isEmpty() ? !t.filtered()
                         : t.filtered() && (t.filter() == wanted || t.filter() == other))
        return;
    if (lesson.isEmpty()) {
        // Filtering is switched off before the text is cleared; for a lesson, the text is set
        // before filtering is switched on.
        t.setFiltered(false);
        t.setFilter(QString());
    } else {
        t.setFilter((spaced ? QStringLiteral("Ders = ") : QStringLiteral("Ders=")) +
                    TDM::quoted(lesson));
        t.setFiltered(true);
    }
}

// Besides filling the edits, remembers the record's lesson and code; saveExam passes them to the
// validator as originalLesson and originalCode when the record already exists.
void TKTTSNVFRM::loadEdits() {
    const Table& t = exams();
    m_originalLesson = t.asString(QStringLiteral("Ders"));
    m_originalCode = t.asString(QStringLiteral("SinavKd"));
    m_code->setText(m_originalCode);
    m_name->setText(t.asString(QStringLiteral("SinavAdi")));
    // A null date becomes an invalid QDate, which the date edit shows as an empty box.
    const QDate date =
        t.isNull(QStringLiteral("SinavTar")) ? QDate() : t.asDate(QStringLiteral("SinavTar"));
    m_date->setDate(date);
    // With no stored lesson the index stays -1 and the box shows "Ders Seçiniz".
    int index = m_lesson->findText(m_originalLesson);
    if (index < 0 && !m_originalLesson.isEmpty()) {
        // A lesson renamed or deleted since: the exam keeps its name until changed here.
        m_lesson->addItem(m_originalLesson);
        index = m_lesson->count() - 1;
    }
    m_lesson->setCurrentIndex(index);
    m_maxPuan->setValue(t.asFloat(QStringLiteral("MaxPuan")));
    m_dy->setValue(t.asInteger(QStringLiteral("DY")));
    for (int i = 0; i < 4; ++i) {
        // Keys brought in from spreadsheets may be in lower case; they are kept upper case
        // like typed ones (checking ignores case, so no score changes).
        QString key = t.asString(QString::fromLatin1(kKeyFields[i]));
        // Only a to e are raised; any other character, such as an asterisk, is kept as stored.
        for (QChar& c : key) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('e'))
                c = c.toUpper();
        }
        // The cast relies on makeKeyEdit having installed a KttKeyValidator on every key edit; the
        // stored key goes to tolerate before setText puts it into the edit.
        static_cast<KttKeyValidator*>(const_cast<QValidator*>(m_keys[i]->validator()))
            ->tolerate(key);
        m_keys[i]->setText(key);
    }
    updateKeyCounts();
}

// Writes every edit into the current record without posting; saveExam checks and posts afterwards.
void TKTTSNVFRM::storeEdits() {
    Table& t = exams();
    // The code is trimmed in the edit too, so what is shown is what is stored.
    m_code->setText(m_code->text().trimmed());
    t.setValue(QStringLiteral("SinavKd"), m_code->text());
    t.setValue(QStringLiteral("SinavAdi"), m_name->text());
    // An unset date is written as a null field, not as an invalid date value.
    if (!m_date->date().isValid())
        t.clearField(QStringLiteral("SinavTar"));
    else
        t.setValue(QStringLiteral("SinavTar"), m_date->date());
    t.setValue(QStringLiteral("Ders"),
               m_lesson->currentIndex() < 0 ? QString() : m_lesson->currentText());
    t.setValue(QStringLiteral("MaxPuan"), m_maxPuan->value());
    t.setValue(QStringLiteral("DY"), m_dy->value());
    for (int i = 0; i < 4; ++i)
        t.setValue(QString::fromLatin1(kKeyFields[i]), m_keys[i]->text());
}

void TKTTSNVFRM::showListPage() {
    m_pages->setCurrentIndex(kListPage);
    m_grid->setFocus();
}

void TKTTSNVFRM::showDetailPage() {
    m_pages->setCurrentIndex(kDetailPage);
    m_code->setFocus();
}

void TKTTSNVFRM::newExam() {
    Table& t = exams();
    // A pending insert or edit is cancelled first, so append always starts from browse state.
    if (t.state() != Table::State::Browse)
        t.cancel();
    t.append();
    // The defaults go into the new record before loadEdits copies it into the edits: 4 wrong
    // answers cancel one right, and the highest score is 100.
    t.setValue(QStringLiteral("DY"), 4);
    t.setValue(QStringLiteral("MaxPuan"), 100);
    loadEdits();
    showDetailPage();
}

void TKTTSNVFRM::editExam() {
    Table& t = exams();
    // With no exam in the list there is nothing to look at; a blank exam is made only by
    // "Yeni Sınav Oluşturma", with its defaults.
    if (t.recordCount() == 0)
        return;
    if (t.state() != Table::State::Browse)
        t.cancel();
    t.edit();
    loadEdits();
    showDetailPage();
}

bool TKTTSNVFRM::saveExam() {
    Table& t = exams();
    if (t.state() == Table::State::Browse) {
        showListPage();
        return false;
    }
    // A date that is no date is refused, never stored as an unset one.
    if (!m_date->check())
        return false;
    // Stored before validation, so the checks below read exactly the values that would be posted.
    storeEdits();

    KttExamValidator::Exam exam;
    exam.lesson = t.asString(QStringLiteral("Ders"));
    exam.code = t.asString(QStringLiteral("SinavKd"));
    exam.keyA = t.asString(QStringLiteral("CevapA"));
    // For a new record there is no REF yet and no original lesson or code to compare with.
    exam.isNew = t.state() == Table::State::Insert;
    exam.ref = exam.isNew ? QVariant() : t.value(QStringLiteral("REF"));
    exam.originalLesson = exam.isNew ? QString() : m_originalLesson;
    exam.originalCode = exam.isNew ? QString() : m_originalCode;

    // The validator is given the data module's Query1, the same query deleteExam uses.
    const KttExamValidator validator(*m_dm.Query1());
    const KttExamValidator::Result result = validator.check(exam);
    DialogService& dialogs = DialogService::instance();
    // Each failure shows its message and focuses the field at fault; the record stays in insert or
    // edit so the operator can correct it and save again.
    switch (result.failure) {
    case KttExamValidator::Failure::None:
        break;
    case KttExamValidator::Failure::Lesson:
        dialogs.information(this, messageTitle(), result.message);
        m_lesson->setFocus();
        return false;
    case KttExamValidator::Failure::Code:
        dialogs.information(this, messageTitle(), result.message);
        m_code->setFocus();
        return false;
    case KttExamValidator::Failure::KeyA:
        dialogs.information(this, messageTitle(), result.message);
        m_keys[0]->setFocus();
        return false;
    case KttExamValidator::Failure::Duplicate:
        dialogs.information(this, messageTitle(), result.message);
        m_code->setFocus();
        return false;
    }

    // MaxPuan passes through storedMaxPuan and is written to both the record and the spin box, so
    // the edit shows the value that is posted.
    const double maxPuan = KttExamValidator::storedMaxPuan(t.value(QStringLiteral("MaxPuan")));
    t.setValue(QStringLiteral("MaxPuan"), maxPuan);
    m_maxPuan->setValue(maxPuan);
    t.post();
    showListPage();
    return true;
}

void TKTTSNVFRM::cancelExam() {
    Table& t = exams();
    if (t.state() != Table::State::Browse)
        t.cancel();
    showListPage();
}

void TKTTSNVFRM::deleteExam() {
    Table& t = exams();
    // deleteExam on an empty table does nothing.
    if (t.recordCount() == 0)
        return;
    if (!DialogService::instance().question(this, messageTitle(),
                                            QStringLiteral("Kaydı Silinecek Onaylıyormusunuz")))
        return;
    // Code and lesson are read before anything is deleted; they select the results to remove.
    const QString code = t.asString(QStringLiteral("SinavKd"));
    const QString lesson = t.asString(QStringLiteral("Ders"));

    // The exam and its results go together or not at all.
    TransactionGuard transaction(*m_dm.database());
    Query& q = *m_dm.Query1();
    q.close();
    q.clear();
    // Results are matched on both code and lesson, since the same code may be used under another
    // lesson.
    q.add(QStringLiteral("Delete From SnvSonuc Where (SinavKd=:kd)"));
    q.add(QStringLiteral("And (Ders=:ders)"));
    q.bindValue(QStringLiteral(":kd"), code);
    q.bindValue(QStringLiteral(":ders"), lesson);
    q.execute();
    t.remove();
    // The commit comes only after both the results delete and the exam record removal have run.
    transaction.commit();
    // The results table is refreshed so views of it drop the deleted rows.
    m_dm.TSnvSonuc()->refresh();
}

void TKTTSNVFRM::openLessons() {
    {
        // The dialog lives in its own scope, so it is destroyed before reloadLessons reads the
        // lesson names again.
        TDersTan lessons(m_dm, this);
        lessons.exec();
    }
    reloadLessons();
}

void TKTTSNVFRM::openKeyImport() {
    TExcelToSnv::open(&m_dm, this);
    // After the import the exam table is refreshed and the lesson lists are read again, so rows
    // and lessons written by the import appear.
    exams().refresh();
    reloadLessons();
}

void TKTTSNVFRM::closeWindow() {
    // Inside an MDI area the sub-window is closed, which closes this widget along with it;
    // otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TKTTSNVFRM::closeEvent(QCloseEvent* event) {
    ActionGuard::run(this, [this] {
        Table& t = exams();
        // A pending insert or edit on the shared table is cancelled, so no other window finds it
        // half edited; the close is always accepted.
        if (t.state() != Table::State::Browse)
            t.cancel();
    });
    event->accept();
}

bool TKTTSNVFRM::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the filter box applies its text in the unspaced form; applyLessonFilter returns
    // early when that filter is already in effect.
    if (watched == m_lessonFilter && event->type() == QEvent::FocusOut) {
        ActionGuard::run(this, [this] { applyLessonFilter(m_lessonFilter->currentText(), false); });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool clearKey = key == Qt::Key_Delete || key == Qt::Key_Backspace;
        // Delete or Backspace on the filter box clears the choice and the table's filter, and the
        // key is swallowed; every other event goes on to QWidget.
        if (watched == m_lessonFilter && clearKey) {
            m_lessonFilter->setCurrentIndex(-1);
            ActionGuard::run(this, [this] { applyLessonFilter(QString()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
