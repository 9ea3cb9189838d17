/*
 * Builds the SMS template window: a button row, then a stack whose list page shows the SMSSABLON
 * table and whose edit page binds its three fields. Add and change put the table into an insert or
 * edit state and switch to the edit page. Save posts the record and cancel discards it, and each
 * then returns to the list. Every button action goes through ActionGuard::wrap. Closing the window
 * cancels any pending insert or edit, so nothing half-typed is left on the table.
 */
#include "TSmsSablon.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "FieldBinder.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each selector matches an object name set in the constructor or in buildEdit, so renaming one of
// those widgets silently drops its style.
const char* kTemplateStyle = R"(
QWidget#SmsSablon { background: #f3f6fa; }
QFrame#SablonNote { background: #fff8e1; border: 1px solid #f0c36d; border-radius: 6px; }
QLabel#SablonNoteTitle { color: #b23c17; font-weight: bold; }
QPushButton#adsoyad, QPushButton#sinav, QPushButton#puanlar { color: #0d3c78; font-weight: bold; }
)";

} // namespace

TSmsSablon::TSmsSablon(TDM& dm, QWidget* parent)
    : QWidget(parent), m_table(dm.TSMSSABLON()), m_binder(new FieldBinder(dm.TSMSSABLON(), this)) {
    setObjectName(QStringLiteral("SmsSablon"));
    setWindowTitle(QStringLiteral("SMS ŞABLONLARI"));
    // A plain QWidget subclass paints a style-sheet background only with this attribute, so
    // without it the #SmsSablon rule would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kTemplateStyle));

    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Ekle"), this);
    m_add->setObjectName(QStringLiteral("Button1"));
    m_change = new QPushButton(QStringLiteral("Değiştir"), this);
    m_change->setObjectName(QStringLiteral("Button2"));
    m_delete = new QPushButton(QStringLiteral("Sil"), this);
    m_delete->setObjectName(QStringLiteral("Button3"));
    connect(m_add, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { add(); }));
    connect(m_change, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { change(); }));
    connect(m_delete, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { remove(); }));
    row->addWidget(m_add);
    row->addWidget(m_change);
    row->addWidget(m_delete);
    row->addStretch(1);
    outer->addLayout(row);

    // Page order matters: the list page is added first and shown first, and the actions switch
    // pages through m_liste and m_edit.
    m_pages = new QStackedWidget(this);
    m_liste = buildList();
    m_edit = buildEdit();
    m_pages->addWidget(m_liste);
    m_pages->addWidget(m_edit);
    m_pages->setCurrentWidget(m_liste);
    outer->addWidget(m_pages, 1);

    // Runs only after buildEdit has made all three bindings, so it covers every bound field.
    m_binder->refresh();
    resize(640, 460);
}

TSmsSablon::~TSmsSablon() = default;

QWidget* TSmsSablon::buildList() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("liste"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    // The model belongs to the page, and only MESAJTIP and ADI become grid columns; the message
    // text is seen only on the edit page.
    m_model = new TableModel(m_table, page);
    m_model->setColumns({QStringLiteral("MESAJTIP"), QStringLiteral("ADI")});
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    // The grid uses the model's own selection model, so a row picked in the grid is the same
    // selection the model keeps.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only; changes go through the edit page and its binder.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 120);
    v->addWidget(m_grid);
    return page;
}

QWidget* TSmsSablon::buildEdit() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("edit"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_type = new QComboBox(page);
    m_type->setObjectName(QStringLiteral("MESAJTIP"));
    // The message type can only be one of these four fixed values.
    m_type->addItems({QStringLiteral("GENEL"), QStringLiteral("KTT"), QStringLiteral("YGS"),
                      QStringLiteral("YKS")});
    m_binder->bind(m_type, QStringLiteral("MESAJTIP"));
    form->addRow(QStringLiteral("Mesaj Tipi :"), m_type);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("ADI"));
    // Fifty characters is the most the name box accepts from typing.
    m_name->setMaxLength(50);
    m_binder->bind(m_name, QStringLiteral("ADI"));
    form->addRow(QStringLiteral("Şablon Adı :"), m_name);
    left->addLayout(form);

    auto* box = new QGroupBox(QStringLiteral("MESAJ"), page);
    auto* boxLayout = new QVBoxLayout(box);
    m_message = new QPlainTextEdit(box);
    m_message->setObjectName(QStringLiteral("MESAJ"));
    m_binder->bind(m_message, QStringLiteral("MESAJ"));
    boxLayout->addWidget(m_message);
    auto* placeholders = new QHBoxLayout;
    // Each name becomes both the button text in braces, such as "{sinav}", and the object name the
    // style sheet uses.
    for (const char* name : {"adsoyad", "sinav", "puanlar"}) {
        const QString placeholder = QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}');
        auto* b = new QPushButton(placeholder, box);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this,
                ActionGuard::wrap(this, [this, placeholder] { appendPlaceholder(placeholder); }));
        placeholders->addWidget(b);
    }
    placeholders->addStretch(1);
    boxLayout->addLayout(placeholders);
    left->addWidget(box, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), page);
    save->setObjectName(QStringLiteral("KaydetBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), page);
    cancel->setObjectName(QStringLiteral("VazgecBtn"));
    // Inside this function the local button named save hides the member function, so the call must
    // be written as this->save().
    connect(save, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { this->save(); }));
    connect(cancel, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { discard(); }));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    left->addLayout(buttons);
    h->addLayout(left, 3);

    auto* note = new QFrame(page);
    note->setObjectName(QStringLiteral("SablonNote"));
    auto* noteLayout = new QVBoxLayout(note);
    auto* title = new QLabel(QStringLiteral("Not:"), note);
    title->setObjectName(QStringLiteral("SablonNoteTitle"));
    noteLayout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("{adsoyad} : Öğrencinin adı ve soyadı\n\n"
                                           "{sinav} : Seçilen sınavın adı\n\n"
                                           "{puanlar} : Öğrencinin o sınavdaki puanları"),
                            note);
    text->setWordWrap(true);
    noteLayout->addWidget(text);
    noteLayout->addStretch(1);
    // The stretch factors 3 and 2 give the editing column about three fifths of the width and the
    // note the rest.
    h->addWidget(note, 2);
    return page;
}

void TSmsSablon::add() {
    // A new record is appended and the edit page shown at once, with focus in the name box.
    m_table->append();
    m_pages->setCurrentWidget(m_edit);
    m_name->setFocus();
}

void TSmsSablon::change() {
    // With no records there is nothing to edit, so the call does nothing and the list stays shown.
    if (m_table->recordCount() == 0)
        return;
    m_table->edit();
    m_pages->setCurrentWidget(m_edit);
}

void TSmsSablon::remove() {
    if (m_table->recordCount() == 0)
        return;
    // The record is removed only when the user confirms; declining leaves the table and the page
    // unchanged.
    if (!DialogService::instance().question(this, windowTitle(),
                                            QStringLiteral("Kayıt Silinsin mi?")))
        return;
    m_table->remove();
    // Switching here also brings back the list when removal is started from the edit page.
    m_pages->setCurrentWidget(m_liste);
}

void TSmsSablon::save() {
    // A template without a type, a name or a text would be offered for sending and send
    // nothing useful; it is not kept.
    QStringList missing;
    // Checks read the table's field values, not the widgets, and whitespace-only text counts as
    // empty.
    if (m_table->asString(QStringLiteral("MESAJTIP")).trimmed().isEmpty())
        missing << QStringLiteral("Mesaj Tipi");
    if (m_table->asString(QStringLiteral("ADI")).trimmed().isEmpty())
        missing << QStringLiteral("Şablon Adı");
    if (m_table->asString(QStringLiteral("MESAJ")).trimmed().isEmpty())
        missing << QStringLiteral("Mesaj");
    // With type and text empty, the warning names "Mesaj Tipi, Mesaj". The record stays in its
    // insert or edit state on the edit page so the user can finish it.
    if (!missing.isEmpty()) {
        DialogService::instance().warning(
            this, windowTitle(),
            QStringLiteral("Şablon kaydedilmedi; şunlar boş: %1. Lütfen doldurup yeniden "
                           "kaydediniz.")
                .arg(missing.join(QStringLiteral(", "))));
        return;
    }
    m_table->post();
    m_pages->setCurrentWidget(m_liste);
}

void TSmsSablon::discard() {
    // Undoes the pending insert or edit before showing the list again.
    m_table->cancel();
    m_pages->setCurrentWidget(m_liste);
}

void TSmsSablon::appendPlaceholder(const QString& placeholder) {
    // Always at the end, whatever the cursor position.
    m_message->setPlainText(m_message->toPlainText() + QLatin1Char(' ') + placeholder);
}

void TSmsSablon::closeEvent(QCloseEvent* event) {
    // Only an open table that is not browsing has an insert or edit to cancel; the close is
    // accepted either way.
    if (m_table->isOpen() && m_table->state() != Table::State::Browse)
        m_table->cancel();
    event->accept();
}
