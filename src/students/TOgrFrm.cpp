/*
 * Builds the student register window: a toolbar over two stacked pages. The first page is a
 * read-only grid of the shared student table, with search boxes laid over its column titles. The
 * second is a details form bound through FieldBinder to the same table's current record. The
 * toolbar and form buttons move the table between browse, insert and edit, and switch pages: new
 * and change show the form, while save and cancel return to the list. Deletions go through
 * StudentRegister and the import through TExcelToOgr. A search box's text filters the table; any
 * pending edit and this window's filter are dropped when it closes.
 */
#include "TOgrFrm.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "FieldBinder.h"
#include "FittedPictureView.h"
#include "PictureView.h"
#include "StudentRegister.h"
#include "TDM.h"
#include "TExcelToOgr.h"
#include "Table.h"
#include "TableModel.h"
#include "UpperCaseValidator.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Describes one grid column: its table field, its header title, and its width counted in
// characters.
struct ListColumn {
    const char* field;
    const char* title;
    int width; // characters
};

// The order of this array is the order of the grid columns. listFields, titleClicked and
// placeSearchBoxes all map a header section to a field by its index here.
const ListColumn listColumns[] = {
    {"Sinif", "SINIF", 10},     {"Sube", "ŞUBE", 10},   {"OgrNo", "Numara", 6},
    {"Ad", "AD", 20},           {"Soyad", "SOYAD", 20}, {"TCkimlik", "T.C Kimlik No", 15},
    {"VeliTel", "VeliTel", 15},
};

// These are the search boxes that are created, one for each searchable column.
const StudentSearch::Box allBoxes[] = {StudentSearch::Box::Sinif, StudentSearch::Box::Sube,
                                       StudentSearch::Box::OgrNo, StudentSearch::Box::Ad,
                                       StudentSearch::Box::Soyad};

// Gives the object name of each search box.
QString boxName(StudentSearch::Box box) {
    switch (box) {
    case StudentSearch::Box::Sinif:
        return QStringLiteral("sinifara");
    case StudentSearch::Box::Sube:
        return QStringLiteral("subeara");
    case StudentSearch::Box::OgrNo:
        return QStringLiteral("noara");
    case StudentSearch::Box::Ad:
        return QStringLiteral("adara");
    case StudentSearch::Box::Soyad:
        return QStringLiteral("soyadara");
    }
    return {};
}

// Gives the grid field each box sits over. placeSearchBoxes looks this field up in listFields to
// find the header section.
QString boxField(StudentSearch::Box box) {
    switch (box) {
    case StudentSearch::Box::Sinif:
        return QStringLiteral("Sinif");
    case StudentSearch::Box::Sube:
        return QStringLiteral("Sube");
    case StudentSearch::Box::OgrNo:
        return QStringLiteral("OgrNo");
    case StudentSearch::Box::Ad:
        return QStringLiteral("Ad");
    case StudentSearch::Box::Soyad:
        return QStringLiteral("Soyad");
    }
    return {};
}

} // namespace

// Filtering is made case-insensitive before any search box can set a filter.
TOgrFrm::TOgrFrm(TDM* dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(objectNameText());
    setWindowTitle(QStringLiteral("Öğrenci Bilgileri"));
    // Closing destroys the window, so closeEvent is where the shared table gets reset.
    setAttribute(Qt::WA_DeleteOnClose);

    Table* table = students();
    table->setFilterCaseInsensitive(true);
    m_binder = new FieldBinder(table, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());

    m_page = new QStackedWidget(this);
    m_page->setObjectName(QStringLiteral("Page"));
    m_page->addWidget(buildListPage());
    m_page->addWidget(buildDetailsPage());
    m_page->setCurrentIndex(0);
    layout->addWidget(m_page, 1);
    resize(1000, 640);
    // Settle the size limits now, before a platform window exists to be told of them.
    layout->activate();
}

// Nulling m_grid makes placeSearchBoxes return at once if a late header signal still arrives.
TOgrFrm::~TOgrFrm() {
    // The header outlives this object's members while the children are torn down.
    if (m_grid)
        disconnect(m_grid->horizontalHeader(), nullptr, this, nullptr);
    m_grid = nullptr;
}

QStringList TOgrFrm::listFields() {
    QStringList fields;
    for (const ListColumn& c : listColumns)
        fields << QString::fromLatin1(c.field);
    return fields;
}

Table* TOgrFrm::students() const {
    return m_dm->TOgrenci();
}

// The button has no parent until the toolbar layout adds it. The icon comes in as an int and is
// cast back to a standard pixmap.
QToolButton* TOgrFrm::toolButton(const QString& objectName, const QString& text, int icon) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(96);
    return button;
}

QWidget* TOgrFrm::buildToolBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral(
        "#ToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f5f8f, "
        "stop:1 #1d3f63); }"
        "#ToolBar QToolButton { color: white; padding: 4px; }"
        "#ToolBar QToolButton:hover { background: rgba(255,255,255,40); border-radius: 4px; }"
        "#ToolBarTitle { color: white; font-size: 15pt; font-weight: bold; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 4);
    auto* title = new QLabel(QStringLiteral("ÖĞRENCİ KAYIT VE İNCELEME İŞLEMLERİ"), bar);
    title->setObjectName(QStringLiteral("ToolBarTitle"));
    row->addWidget(title);
    row->addStretch(1);

    // Each entry pairs a button with a member function that the loop below connects.
    struct Button {
        const char* name;
        const char* text;
        QStyle::StandardPixmap icon;
        void (TOgrFrm::*action)();
    };
    const Button buttons[] = {
        {"SpeedButton1", "Yeni Kayıt", QStyle::SP_FileIcon, &TOgrFrm::newRecord},
        {"SpeedButton2", "Değiştir", QStyle::SP_FileDialogDetailedView, &TOgrFrm::changeRecord},
        {"SpeedButton3", "Öğrenci Silme", QStyle::SP_TrashIcon, &TOgrFrm::deleteStudent},
        {"SpeedButton5", "Listelenen Öğrencileri Sil", QStyle::SP_DialogDiscardButton,
         &TOgrFrm::deleteListedStudents},
        {"SpeedButton4", "Excelden Öğrenci Kaydetme", QStyle::SP_DialogOpenButton,
         &TOgrFrm::importFromSpreadsheet},
    };
    for (const Button& b : buttons) {
        QToolButton* button =
            toolButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), int(b.icon));
        // The member pointer is copied into the lambda because b lives only for one turn of the
        // loop.
        const auto action = b.action;
        connect(button, &QToolButton::clicked, this,
                ActionGuard::wrap(this, [this, action] { (this->*action)(); }));
        row->addWidget(button);
    }
    // Closing is not wrapped in ActionGuard; closeEvent runs its own cleanup under one.
    QToolButton* close = toolButton(QStringLiteral("RzToolButton5"), QStringLiteral("ÇIKIŞ"),
                                    int(QStyle::SP_DialogCloseButton));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    row->addSpacing(12);
    row->addWidget(close);
    return bar;
}

QWidget* TOgrFrm::buildListPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Listtab"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(8, 8, 8, 8);

    m_model = new TableModel(students(), this);
    m_model->setColumns(listFields());
    for (const ListColumn& c : listColumns)
        m_model->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));

    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setModel(m_model);
    // The grid uses the model's own selection model instead of the one setModel would create.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setMinimumHeight(fontMetrics().height() + 12);
    header->setStretchLastSection(true);
    // A column's width is its character count × the width of W × 7/10 + 16 pixels. For example,
    // with W 10 pixels wide, a 20-character column gets 20×10×7/10+16 = 156 pixels.
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    for (int i = 0; i < int(std::size(listColumns)); ++i)
        m_grid->setColumnWidth(i, listColumns[i].width * charWidth * 7 / 10 + 16);
    // The section number is turned into a field name, so boxForField decides which columns can be
    // searched. TCkimlik and VeliTel have no box.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        const QStringList fields = listFields();
        if (section >= 0 && section < fields.size())
            ActionGuard::run(this, [&] { titleClicked(fields.at(section)); });
    });
    // The boxes are children of the header and lie over its sections, so they must be placed again
    // whenever a section or the header's geometry changes.
    connect(header, &QHeaderView::sectionResized, this, &TOgrFrm::placeSearchBoxes);
    connect(header, &QHeaderView::geometriesChanged, this, &TOgrFrm::placeSearchBoxes);

    for (const StudentSearch::Box box : allBoxes) {
        // The box starts hidden and appears only when its title is clicked. The event filter
        // handles Enter and focus loss for it.
        auto* edit = new QLineEdit(header);
        edit->setObjectName(boxName(box));
        edit->setPlaceholderText(QStringLiteral("Ara..."));
        edit->hide();
        edit->installEventFilter(this);
        // Every keystroke filters the table again.
        connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            ActionGuard::run(this, [&] { searchChanged(box, text); });
        });
        m_searchBoxes.insert(box, edit);
    }
    row->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    m_listPhoto = new FittedPictureView(page);
    m_listPhoto->setObjectName(QStringLiteral("ListPhoto"));
    m_listPhoto->setPlaceholder(QStringLiteral("Resim Yok"));
    m_listPhoto->setFixedSize(180, 220);
    m_listPhoto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_listPhoto->setFrameShape(QFrame::StyledPanel);
    // The list photo and the details photo are bound to the same picture field.
    m_binder->bind(m_listPhoto, QStringLiteral("RESIMJPG"));
    side->addWidget(m_listPhoto);
    side->addStretch(1);
    row->addLayout(side);
    return page;
}

QWidget* TOgrFrm::buildDetailsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("inceleTab"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    auto* outer = new QHBoxLayout;
    pageLayout->addLayout(outer);
    pageLayout->addStretch(1);
    outer->addStretch(1);

    auto* box = new QFrame(page);
    box->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(20, 20, 20, 16);
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);

    // One validator is shared by every text box on the form. The number box alone replaces it.
    auto* upper = new UpperCaseValidator(this);
    auto addEdit = [&](const QString& field, int widthChars) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("Edit") + field);
        edit->setValidator(upper);
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * widthChars * 7 /
                              10);
        m_binder->bind(edit, field);
        m_edits.insert(field, edit);
        return edit;
    };

    m_number = addEdit(QStringLiteral("OgrNo"), 10);
    // A number box takes digits only; the upper-case rule has nothing to do there.
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    form->addRow(QStringLiteral("Öğrenci No :"), m_number);
    form->addRow(QStringLiteral("Adı :"), addEdit(QStringLiteral("Ad"), 20));
    form->addRow(QStringLiteral("Soyadı :"), addEdit(QStringLiteral("Soyad"), 20));
    form->addRow(QStringLiteral("Sınıf :"), addEdit(QStringLiteral("Sinif"), 10));
    form->addRow(QStringLiteral("Şube :"), addEdit(QStringLiteral("Sube"), 10));
    form->addRow(QStringLiteral("TC. Kimlik :"), addEdit(QStringLiteral("TCkimlik"), 15));
    auto* address = new QVBoxLayout;
    address->setSpacing(4);
    address->addWidget(addEdit(QStringLiteral("Adres1"), 30));
    address->addWidget(addEdit(QStringLiteral("Adres2"), 30));
    address->addWidget(addEdit(QStringLiteral("Adres3"), 30));
    form->addRow(QStringLiteral("Adres :"), address);
    form->addRow(QStringLiteral("Tel :"), addEdit(QStringLiteral("Tel1"), 15));
    form->addRow(QStringLiteral("Veli Tel :"), addEdit(QStringLiteral("VeliTel"), 15));
    form->addRow(QStringLiteral("Cep Tel :"), addEdit(QStringLiteral("CepTel"), 15));

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Kaydet"), box);
    save->setObjectName(QStringLiteral("RzBitBtn1"));
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Vazgeç"), box);
    cancel->setObjectName(QStringLiteral("RzBitBtn2"));
    connect(save, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { this->save(); }));
    connect(cancel, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { cancelChanges(); }));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    outer->addWidget(box);

    auto* photoColumn = new QVBoxLayout;
    photoColumn->setContentsMargins(16, 0, 0, 0);
    m_photo = new PictureView(page);
    m_photo->setObjectName(QStringLiteral("RESIMJPG"));
    m_photo->setPlaceholder(QStringLiteral("Resim Yok"));
    m_photo->setFixedSize(180, 220);
    m_photo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_photo->setFrameShape(QFrame::StyledPanel);
    m_binder->bind(m_photo, QStringLiteral("RESIMJPG"));
    photoColumn->addWidget(m_photo);
    auto* photoButtons = new QHBoxLayout;
    auto* choose = new QToolButton(page);
    choose->setObjectName(QStringLiteral("SpeedButton7"));
    choose->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    choose->setToolTip(QStringLiteral("Resim Seç"));
    auto* clear = new QToolButton(page);
    clear->setObjectName(QStringLiteral("SpeedButton11"));
    clear->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    clear->setToolTip(QStringLiteral("Resmi Sil"));
    connect(choose, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this] { choosePhoto(); }));
    connect(clear, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { clearPhoto(); }));
    photoButtons->addStretch(1);
    photoButtons->addWidget(choose);
    photoButtons->addWidget(clear);
    photoButtons->addStretch(1);
    photoColumn->addLayout(photoButtons);
    photoColumn->addStretch(1);
    outer->addLayout(photoColumn);
    outer->addStretch(2);
    return page;
}

void TOgrFrm::showList() {
    m_page->setCurrentIndex(0);
}

void TOgrFrm::showDetails() {
    m_page->setCurrentIndex(1);
}

void TOgrFrm::message(const QString& text) {
    DialogService::instance().information(this, windowTitle(), text);
}

// The details page is shown before the insert begins, and the focus goes to the number box that
// save requires.
void TOgrFrm::newRecord() {
    showDetails();
    students()->append();
    m_number->setFocus();
}

// Only a browse-state table moves into edit or insert. A record that is already pending is left as
// it is, but the details page is shown in either case.
void TOgrFrm::changeRecord() {
    showDetails();
    Table* table = students();
    if (table->state() != Table::State::Browse)
        return;
    // Changing an empty list starts a new record, as data-aware forms always did.
    if (table->isEmpty())
        table->append();
    else
        table->edit();
}

// Checks run in this order. An empty number is refused first. A taken number is refused only for
// an inserted record, so an edited student is not checked against himself. A browse-state table is
// put into edit so that post has a pending record. An empty browse-state table leaves the form as
// it is.
void TOgrFrm::save() {
    Table* table = students();
    const QString number = m_number->text();
    if (number.isEmpty()) {
        message(QStringLiteral("Lütfen Öğrenci Numarası Giriniz"));
        m_number->setFocus();
        return;
    }
    if (table->state() == Table::State::Insert && StudentRegister(m_dm).numberTaken(number)) {
        message(number + QStringLiteral(" Numarası İle Daha Önce Öğrenci Kaydı Yapılmış") +
                QLatin1Char('\n') + QStringLiteral("Lütfen Numarayı Kontrol Edip Tekrar Deneyin"));
        m_number->setFocus();
        return;
    }
    if (table->state() == Table::State::Browse) {
        if (table->isEmpty())
            return;
        table->edit();
    }
    table->post();
    showList();
}

// Cancel runs only when something is pending. The list comes back either way.
void TOgrFrm::cancelChanges() {
    if (students()->state() != Table::State::Browse)
        students()->cancel();
    showList();
}

// An empty list does nothing and leaves the page unchanged. The details page is shown while the
// question is asked, so the operator sees which student will be deleted.
void TOgrFrm::deleteStudent() {
    if (students()->isEmpty())
        return;
    showDetails();
    const bool yes = DialogService::instance().question(
        this, windowTitle(),
        QStringLiteral("Öğrenci Kaydı ve Sonuçları Silinecek Onaylıyormusunuz"));
    // The list comes back whatever happens to the deletion.
    struct ListAgain {
        // The destructor runs whether deleteCurrent returns normally or exits by an exception.
        TOgrFrm* form;
        ~ListAgain() { form->showList(); }
    } listAgain{this};
    if (yes)
        StudentRegister(m_dm).deleteCurrent();
}

void TOgrFrm::deleteListedStudents() {
    if (students()->isEmpty()) {
        message(QStringLiteral("Öğrenci Kaydı Yok"));
        return;
    }
    const bool yes = DialogService::instance().question(
        this, windowTitle(),
        QStringLiteral("Listelenen Tüm Öğrenciler ve Sonuçları Silinecek.") + QLatin1Char('\n') +
            QStringLiteral("Onaylıyor musunuz? ......"));
    if (!yes)
        return;
    // A pending insert or edit is cancelled first, so only stored records are deleted.
    // deleteListed removes exactly the rows the current filter shows.
    if (students()->state() != Table::State::Browse)
        students()->cancel();
    StudentRegister(m_dm).deleteListed();
}

void TOgrFrm::importFromSpreadsheet() {
    // The import dialog is modal and is destroyed when exec returns.
    TExcelToOgr window(m_dm, this);
    window.exec();
}

void TOgrFrm::choosePhoto() {
    // An empty path means the file dialog was cancelled.
    const QString path = DialogService::instance().openFileName(this, QStringLiteral("Resim Seç"),
                                                                QString(), QString());
    if (path.isEmpty())
        return;
    // A file that is not a picture leaves the photo as it was, without a message.
    m_photo->loadFile(path);
}

// Clearing the photo from browse state first puts the current record into edit. The change then
// stays pending until Kaydet or Vazgeç.
void TOgrFrm::clearPhoto() {
    Table* table = students();
    if (table->state() == Table::State::Browse) {
        if (table->isEmpty())
            return;
        table->edit();
    }
    table->clearField(QStringLiteral("RESIMJPG"));
}

// Columns without a box are ignored. The boxes are placed before this one is shown, so it covers
// its column even if no geometry signal has come yet.
void TOgrFrm::titleClicked(const QString& field) {
    const std::optional<StudentSearch::Box> box = StudentSearch::boxForField(field);
    if (!box)
        return;
    placeSearchBoxes();
    QLineEdit* edit = m_searchBoxes.value(*box);
    edit->show();
    edit->raise();
    edit->setFocus();
}

// Filtering is switched off first, so empty text, or number text that is not a whole number,
// leaves the table unfiltered. A new filter replaces whatever another box had set.
// m_searchFiltered records whether this window turned filtering on, which closeEvent checks.
void TOgrFrm::searchChanged(StudentSearch::Box box, const QString& text) {
    Table* table = students();
    table->setFiltered(false);
    m_searchFiltered = false;
    const std::optional<QString> filter = StudentSearch::filterFor(box, text);
    if (!filter)
        return;
    table->setFilter(*filter);
    table->setFiltered(true);
    m_searchFiltered = true;
}

// Each box takes its section's rectangle in header coordinates. The x position comes from
// sectionViewportPosition, so the box follows horizontal scrolling.
void TOgrFrm::placeSearchBoxes() {
    if (!m_grid)
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    const QStringList fields = listFields();
    for (const StudentSearch::Box box : allBoxes) {
        const int section = int(fields.indexOf(boxField(box)));
        QLineEdit* edit = m_searchBoxes.value(box);
        edit->setGeometry(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                          header->height());
    }
}

// The boxes are placed once the header has real geometry.
void TOgrFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeSearchBoxes();
}

// Enter is consumed and moves the focus on instead of reaching the line edit. Leaving an empty box
// hides it and switches the filter off. All other events still go to the base filter.
bool TOgrFrm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && m_searchBoxes.values().contains(edit)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && edit->text().isEmpty()) {
            edit->hide();
            ActionGuard::run(this, [this] {
                students()->setFiltered(false);
                m_searchFiltered = false;
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Any pending edit is cancelled and this window's filter is removed before the window is
// destroyed. The close is accepted even if that cleanup fails.
void TOgrFrm::closeEvent(QCloseEvent* event) {
    ActionGuard::run(this, [this] {
        Table* table = students();
        if (table->state() != Table::State::Browse)
            table->cancel();
        // Other windows (reading screens, reports) expect to see every student.
        if (m_searchFiltered)
            table->setFiltered(false);
    });
    event->accept();
}
