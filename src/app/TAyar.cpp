/*
 * Edits the single record of the settings table through a FieldBinder that links each widget to a
 * field of that record. The constructor opens the record for editing, or appends one with
 * defaults, before building the form, so bound widgets show it at once. Branch names are loaded in
 * the constructor, cities and districts on the first show, and the district list follows each city
 * the user picks. Picture columns are kept by field name for loading and clearing. Closing the
 * window posts the record and stays open if posting fails. The connection box inside saves
 * separately through its own buttons.
 */
#include "TAyar.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "FieldBinder.h"
#include "PictureView.h"
#include "Query.h"
#include "ServerConnectionBox.h"
#include "SheetPictureStore.h"
#include "ShellArt.h"
#include "TDM.h"
#include "Table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The object names matched here are the ones set below on the window, header, title, note and
// hint; renaming a widget without its selector loses its look.
const char* kSettingsStyle = R"(
QWidget#Ayar { background: #f3f6fa; }
QFrame#AyarHeader {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0f2f5c, stop:1 #1f6fa8);
}
QFrame#AyarHeader QLabel { color: white; background: transparent; }
QLabel#AyarTitle { font-size: 14pt; font-weight: bold; }
QGroupBox {
    font-weight: bold; color: #0d3c78; background: #ffffff;
    border: 1px solid #c3cfe0; border-radius: 6px; margin-top: 12px; padding-top: 8px;
}
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QGroupBox QLabel { font-weight: normal; color: #25344a; }
QGroupBox QCheckBox { font-weight: normal; color: #25344a; }
QFrame#AyarNote { background: #fff8e1; border: 1px solid #f0c36d; border-radius: 6px; }
QLabel#AyarNoteTitle { color: #b23c17; font-weight: bold; }
QLabel#AyarNoteText { color: #4e3b12; }
QLabel#AyarHint { color: #5b6b82; font-style: italic; }
PictureView { background: #ffffff; border: 1px dashed #9fb0c8; color: #8a97aa; }
)";

QStringList sortedTurkish(QStringList items) {
    items.removeAll(QString());
    items.removeDuplicates();
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    std::sort(items.begin(), items.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return items;
}

} // namespace

// The table pointer and the binder both use the same settings table, so what the binder writes is
// the record that closeEvent posts.
TAyar::TAyar(TDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_table(dm.TAyar()), m_binder(new FieldBinder(dm.TAyar(), this)) {
    setObjectName(QStringLiteral("Ayar"));
    setWindowTitle(QStringLiteral("Genel Ayarlar"));
    setWindowIcon(ShellArt::icon(ShellArt::Icon::Settings));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kSettingsStyle));

    // The record first, so that the edits show it as soon as they are bound.
    if (m_table->recordCount() > 0) {
        m_table->first();
        m_table->edit();
    } else {
        m_table->append();
        setDefaults(*m_table);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->setSpacing(8);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("AyarHeader"));
    header->setFixedHeight(58);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 6, 14, 6);
    auto* headerIcon = new QLabel(header);
    headerIcon->setPixmap(ShellArt::iconPixmap(ShellArt::Icon::Settings, 40));
    headerRow->addWidget(headerIcon);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("GENEL AYARLAR"), header);
    title->setObjectName(QStringLiteral("AyarTitle"));
    headerText->addWidget(title);
    headerText->addWidget(
        new QLabel(QStringLiteral("Öğretmen, kurum ve okuma ayarlarınız"), header));
    headerRow->addLayout(headerText, 1);
    outer->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(12);
    auto* forms = new QVBoxLayout;
    forms->setSpacing(6);
    forms->addWidget(buildPersonal());
    forms->addWidget(buildProfessional());
    m_connection = new ServerConnectionBox(m_dm.dataDir(), this);
    forms->addWidget(m_connection);
    forms->addStretch(1);
    body->addLayout(forms, 3);
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(buildNote());
    side->addWidget(buildBandPictures());
    side->addStretch(1);
    body->addLayout(side, 2);
    outer->addLayout(body, 1);

    auto* hint = new QLabel(QStringLiteral("Bilgileriniz pencere kapatılırken kaydedilir."), this);
    hint->setObjectName(QStringLiteral("AyarHint"));
    hint->setContentsMargins(14, 0, 14, 0);
    outer->addWidget(hint);

    // Branch names must be in the combo before refresh() so the stored branch can be selected;
    // cities and districts wait for the first show.
    fillBranches();
    m_binder->refresh();
    // Wide enough for every caption on one line; as high as the wrapped texts need at that
    // width (the minimum size alone leaves them too little room).
    constexpr int kWidth = 980;
    setMinimumWidth(kWidth - 40);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth)
                                                     : minimumSizeHint().height();
    resize(kWidth, std::max(height, minimumSizeHint().height()) + 20);
}

TAyar::~TAyar() = default;

// Values for a newly appended record: the two numbers and the three switches stored as the
// binder's false text.
void TAyar::setDefaults(Table& settings) {
    settings.setValue(QStringLiteral("MinOkuma"), 10);
    settings.setValue(QStringLiteral("Ciftark"), 3);
    settings.setValue(QStringLiteral("Sesuyari"), FieldBinder::falseText());
    settings.setValue(QStringLiteral("OgrKayit"), FieldBinder::falseText());
    // The window shows two switches; both start as a stored "False".
    settings.setValue(QStringLiteral("ZumreB"), FieldBinder::falseText());
    // Read sheets keep their pictures unless the school turns it off.
    if (settings.fieldIndex(SheetPictureStore::settingField()) >= 0)
        settings.setValue(SheetPictureStore::settingField(), FieldBinder::trueText());
}

// Creates a line edit named "Ed" plus the field, for example "EdOGRETMEN", bound to that field; a
// maximum width of 0 or less leaves its width open.
QLineEdit* TAyar::addLine(const QString& field, int maxWidth) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Ed") + field);
    if (maxWidth > 0)
        edit->setMaximumWidth(maxWidth);
    m_binder->bind(edit, field);
    return edit;
}

QWidget* TAyar::buildPersonal() {
    auto* box = new QGroupBox(QStringLiteral("KİŞİSEL BİLGİLER"), this);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    form->addRow(QStringLiteral("Ad Soyad"), addLine(QStringLiteral("OGRETMEN")));
    form->addRow(QStringLiteral("Adres"), addLine(QStringLiteral("Adres1")));

    // Left empty here; the first showEvent fills it, after which the binder selects the stored
    // city.
    m_city = new QComboBox(this);
    m_city->setObjectName(QStringLiteral("CbSehir"));
    m_city->setMinimumWidth(180);
    m_city->setMaxVisibleItems(20);
    m_binder->bind(m_city, QStringLiteral("Sehir"));
    // Runs after the binder stored the chosen city.
    connect(m_city, &QComboBox::activated, this, ActionGuard::wrap(this, [this] { cityChosen(); }));

    m_district = new QComboBox(this);
    m_district->setObjectName(QStringLiteral("CbIlce"));
    m_district->setMinimumWidth(180);
    m_district->setMaxVisibleItems(20);
    m_binder->bind(m_district, QStringLiteral("ilce"));
    // The caption is kept as a member so setDistrictShown() can hide it together with the district
    // list.
    m_districtCaption = new QLabel(QStringLiteral("İlçe"), this);

    auto* place = new QHBoxLayout;
    place->addWidget(m_city, 1);
    place->addSpacing(10);
    place->addWidget(m_districtCaption);
    place->addSpacing(4);
    place->addWidget(m_district, 1);
    form->addRow(QStringLiteral("Şehir"), place);

    auto* phones = new QHBoxLayout;
    phones->addWidget(addLine(QStringLiteral("CepTel")), 1);
    phones->addSpacing(10);
    phones->addWidget(new QLabel(QStringLiteral("GSM"), this));
    phones->addSpacing(4);
    phones->addWidget(addLine(QStringLiteral("GSMTel")), 1);
    form->addRow(QStringLiteral("Telefon"), phones);
    form->addRow(QStringLiteral("E- Posta"), addLine(QStringLiteral("EPosta1")));
    return box;
}

QWidget* TAyar::buildProfessional() {
    auto* box = new QGroupBox(QStringLiteral("PROFESYONEL BİLGİLER"), this);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(12);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("Kurum Adı"), addLine(QStringLiteral("OKUL")));
    m_branch = new QComboBox(this);
    m_branch->setObjectName(QStringLiteral("CbBrans"));
    m_branch->setMaxVisibleItems(20);
    m_binder->bind(m_branch, QStringLiteral("Brans"));
    form->addRow(QStringLiteral("Branşı"), m_branch);
    m_zumre = new QCheckBox(QStringLiteral("Zümre Başkanı İseniz Lütfen İşaretleyiniz."), this);
    m_zumre->setObjectName(QStringLiteral("ChkZumreB"));
    m_binder->bind(m_zumre, QStringLiteral("ZumreB"));
    form->addRow(QString(), m_zumre);
    m_sound = new QCheckBox(QStringLiteral("Sınav Okurken Sesli  Uyarı Ver"), this);
    m_sound->setObjectName(QStringLiteral("ChkSesuyari"));
    m_binder->bind(m_sound, QStringLiteral("Sesuyari"));
    form->addRow(QString(), m_sound);
    auto* pictures = new QCheckBox(QStringLiteral("Okunan Formların Resmini Sakla"), this);
    pictures->setObjectName(QStringLiteral("ChkFormSakla"));
    m_binder->bind(pictures, SheetPictureStore::settingField());
    form->addRow(QString(), pictures);
    row->addLayout(form, 1);

    // The logo column stands beside the form and is registered under the field "logo", which
    // loadLogo() and clearLogo() use.
    QVBoxLayout* logoColumn = pictureColumn(QStringLiteral("Kurum Logosu"), QStringLiteral("logo"),
                                            QStringLiteral("Logo yok"), QSize(150, 110));
    row->addLayout(logoColumn);
    return box;
}

QWidget* TAyar::buildNote() {
    auto* note = new QFrame(this);
    note->setObjectName(QStringLiteral("AyarNote"));
    note->setMaximumWidth(280);
    auto* col = new QVBoxLayout(note);
    col->setContentsMargins(12, 10, 12, 12);
    auto* title = new QLabel(QStringLiteral("ÖNEMLİ NOT (LÜTFEN OKUYUNUZ)"), note);
    title->setObjectName(QStringLiteral("AyarNoteTitle"));
    title->setWordWrap(true);
    col->addWidget(title);
    auto* text = new QLabel(
        QStringLiteral("Lütfen bu bilgileri eksiksiz ve doğru olarak doldurunuz. Kurum adı ve "
                       "logosu raporlarınızda, iletişim bilgileriniz ise size ulaşabilmemiz "
                       "için kullanılır.\n\nGirdiğiniz bilgiler hiçbir şekilde üçüncü "
                       "kişilerle paylaşılmaz."),
        note);
    text->setObjectName(QStringLiteral("AyarNoteText"));
    text->setWordWrap(true);
    col->addWidget(text);
    col->addStretch(1);
    return note;
}

// Names come from the branch table's ACK column; a missing or closed table gives an empty list.
// Signals are blocked while the list is rebuilt, so clearing and refilling emit no index changes.
void TAyar::fillBranches() {
    QStringList names;
    Table* branches = m_dm.TBrans();
    if (branches && branches->isOpen()) {
        for (branches->first(); !branches->eof(); branches->next())
            names << branches->asString(QStringLiteral("ACK"));
    }
    const QSignalBlocker blocker(m_branch);
    m_branch->clear();
    m_branch->addItems(sortedTurkish(names));
}

// After the list is rebuilt, refreshField() selects the stored city again, because clearing the
// combo lost the selection.
void TAyar::fillCities() {
    Query* cities = m_dm.Qilkod();
    QStringList names;
    if (cities) {
        // Opened afresh each time, so cities added since start-up are offered.
        cities->close();
        cities->open();
        for (cities->first(); !cities->eof(); cities->next())
            names << cities->asString(QStringLiteral("iladi"));
    }
    const QSignalBlocker blocker(m_city);
    m_city->clear();
    m_city->addItems(sortedTurkish(names));
    m_binder->refreshField(QStringLiteral("Sehir"));
}

void TAyar::fillDistricts(const QString& city) {
    Table* districts = m_dm.Tilkod();
    // Filters the shared district table on its city-name column with the quoted city; the filter
    // stays set on that table after this call.
    districts->setFilter(QStringLiteral("iladi = ") + TDM::quoted(city));
    districts->setFiltered(true);
    QStringList names;
    for (districts->first(); !districts->eof(); districts->next())
        names << districts->asString(QStringLiteral("ilceadi"));
    const QSignalBlocker blocker(m_district);
    m_district->clear();
    m_district->addItems(sortedTurkish(names));
    // The binder reselects the stored district if the new list holds it.
    m_binder->refreshField(QStringLiteral("ilce"));
}

void TAyar::setDistrictShown(bool shown) {
    m_districtCaption->setVisible(shown);
    m_district->setVisible(shown);
}

// Only the first show loads cities, so hiding and showing the window again keeps the user's
// current choices. Districts are loaded and shown only when the record already names a city.
void TAyar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ActionGuard::run(this, [this] {
        fillCities();
        const QString city = m_table->asString(QStringLiteral("Sehir"));
        if (city.isEmpty()) {
            setDistrictShown(false);
        } else {
            fillDistricts(city);
            setDistrictShown(true);
        }
    });
}

// An empty city text only shows a message, leaving the district list as it was; otherwise the
// districts of the chosen city are loaded and focus moves there.
void TAyar::cityChosen() {
    const QString city = m_city->currentText();
    if (city.isEmpty()) {
        DialogService::instance().information(this, windowTitle(),
                                              QStringLiteral("Lütfen Yaşadığınız Şehri Seçiniz."));
        return;
    }
    fillDistricts(city);
    setDistrictShown(true);
    m_district->setFocus();
}

// Builds caption, picture view and load/clear buttons for one field. Names use "Logo" for the logo
// field and the field itself otherwise, for example "ImgLogo" and "BtnLogoYukle", or "Imgkotu" and
// "BtnkotuYukle". The column is recorded under its field for loadPicture() and clearPicture().
QVBoxLayout* TAyar::pictureColumn(const QString& caption, const QString& field,
                                  const QString& placeholder, QSize size) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new QLabel(caption, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* view = new PictureView(this);
    const QString name = field == QLatin1String("logo") ? QStringLiteral("Logo") : field;
    view->setObjectName(QStringLiteral("Img") + name);
    view->setPlaceholder(placeholder);
    view->setFixedSize(size);
    view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_binder->bind(view, field);
    column->addWidget(view, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Yükle..."), this);
    load->setObjectName(QStringLiteral("Btn") + name + QStringLiteral("Yukle"));
    auto* clear = new QPushButton(QStringLiteral("Temizle"), this);
    clear->setObjectName(QStringLiteral("Btn") + name + QStringLiteral("Temizle"));
    connect(load, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this, field] { loadPicture(field); }));
    connect(clear, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this, field] { clearPicture(field); }));
    buttons->addWidget(load);
    buttons->addWidget(clear);
    column->addLayout(buttons);
    m_pictures.insert(field, {view, caption});
    return column;
}

QWidget* TAyar::buildBandPictures() {
    auto* box = new QGroupBox(QStringLiteral("SONUÇ RESİMLERİ"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const QList<QPair<QString, QString>> bands = {
        {QStringLiteral("kotu"), QStringLiteral("Kötü")},
        {QStringLiteral("orta"), QStringLiteral("Orta")},
        {QStringLiteral("iyi"), QStringLiteral("İyi")},
        {QStringLiteral("pekiyi"), QStringLiteral("Pekiyi")}};
    // Two columns per row: i/2 gives the row and i%2 the column, so "kotu" and "orta" fill row 0,
    // "iyi" and "pekiyi" row 1; the hint spans both columns in row 2.
    for (int i = 0; i < bands.size(); ++i)
        grid->addLayout(pictureColumn(bands[i].second, bands[i].first, QStringLiteral("Resim yok"),
                                      QSize(112, 84)),
                        i / 2, i % 2);
    auto* hint = new QLabel(QStringLiteral("KTT okunurken sonuca göre gösterilir."), box);
    hint->setWordWrap(true);
    grid->addWidget(hint, 2, 0, 1, 2);
    return box;
}

// For a field without a picture column this returns the view of a default entry; clearPicture()
// acts only on a non-null pointer.
PictureView* TAyar::pictureView(const QString& field) const {
    return m_pictures.value(field).view;
}

// A field without a picture column, or a cancelled dialog with an empty path, returns without
// touching anything; the dialog title is the column's caption.
void TAyar::loadPicture(const QString& field) {
    const auto it = m_pictures.constFind(field);
    if (it == m_pictures.cend())
        return;
    const QString path = DialogService::instance().openFileName(
        this, it->caption, QString(),
        QStringLiteral("Resim dosyaları (*.jpg *.jpeg *.png *.bmp *.gif *.ico);;Tüm dosyalar (*)"));
    if (path.isEmpty())
        return;
    // A file that is no readable picture leaves the field as it was.
    it->view->loadFile(path);
}

void TAyar::clearPicture(const QString& field) {
    if (PictureView* view = pictureView(field))
        view->clearPicture();
}

// loadLogo() and clearLogo() are the picture actions fixed to the "logo" field.
void TAyar::loadLogo() {
    loadPicture(QStringLiteral("logo"));
}

void TAyar::clearLogo() {
    clearPicture(QStringLiteral("logo"));
}

// A record back in browse state is put into edit again so post() has something to write. run()
// reports whether the block went through, which decides whether the close is accepted.
void TAyar::closeEvent(QCloseEvent* event) {
    const bool saved = ActionGuard::run(this, [this] {
        if (m_table->state() == Table::State::Browse)
            m_table->edit();
        m_table->post();
    });
    // A record that could not be saved keeps its window, so the edits are not lost.
    if (saved)
        event->accept();
    else
        event->ignore();
}
