/*
 * Runs the modal report design window, in which a canvas scene, a property panel and a toolbar all
 * edit the ReportTemplate the window was given, through one undo stack. Each template edit here
 * copies the whole template, changes the copy and passes it to commit(), which pushes a
 * TemplateEditCommand carrying the before and after templates, with apply() as its callback.
 * apply() writes the template, rebuilds the scene and refreshes the panel from the selection,
 * except while m_panelEditing is set by an edit that came from the panel itself. Arrow keys,
 * Delete and Ctrl+wheel on the canvas are handled in eventFilter().
 */
#include "ReportDesigner.h"

#include "ActionGuard.h"
#include "DesignBandPlacement.h"
#include "DesignObjectItem.h"
#include "DesignPropertyPanel.h"
#include "DialogService.h"
#include "OutputFile.h"
#include "ReportDataRegistry.h"
#include "ReportDesignScene.h"
#include "ReportTemplateJson.h"
#include "TemplateEditCommand.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// 254 tenths of a millimetre make an inch; setZoomPercent() divides the screen's dpi by this value
// to get pixels per scene unit.
constexpr double kDesignUnitsPerInch = 254.0;
const int kDesignerZoomSteps[] = {50, 75, 100, 125, 150, 200};

// One toolbar entry for adding an object: its kind, the action's object name, the button text, the
// stem that uniqueName() numbers, and the default size in 0.1 mm.
struct NewObject {
    ReportObjectKind kind;
    const char* action;
    const char* text;
    const char* stem;
    QSizeF size;
};

// addObject() looks up the entry by kind; the Line entry has zero height, which addObject() leaves
// as it is.
const NewObject newObjects[] = {
    {ReportObjectKind::Text, "actAddText", "Metin", "Memo", {400, 50}},
    {ReportObjectKind::Picture, "actAddPicture", "Resim", "Picture", {250, 300}},
    {ReportObjectKind::Line, "actAddLine", "Çizgi", "Line", {500, 0}},
    {ReportObjectKind::Rectangle, "actAddRect", "Dikdörtgen", "Shape", {400, 200}},
    {ReportObjectKind::Bar, "actAddBar", "Çubuk", "Bar", {400, 40}},
    {ReportObjectKind::Chart, "actAddChart", "Grafik", "Chart", {1000, 600}},
};

// The kinds offered by "Bant ekle", in printing order.
const ReportBandKind addableBands[] = {
    ReportBandKind::ReportTitle,   ReportBandKind::PageHeader, ReportBandKind::GroupHeader,
    ReportBandKind::MasterData,    ReportBandKind::Child,      ReportBandKind::GroupFooter,
    ReportBandKind::ReportSummary, ReportBandKind::PageFooter,
};

// A design file is a few hundred kilobytes even with pictures; anything far larger is
// not one, and is refused before it is read into memory.
constexpr qint64 kLargestDesignFile = 64 * 1024 * 1024;

// The smallest printable area the margins may leave, 0.1 mm.
constexpr double kSmallestPrintable = 200.0;

} // namespace

// Edits are written straight into *report, so it must outlive the dialog. data may be null; the
// field picker then lists no data sets and new bands get an empty data set.
ReportDesigner::ReportDesigner(ReportTemplate* report, const ReportDataRegistry* data,
                               QWidget* parent)
    : QDialog(parent), m_report(report), m_data(data) {
    setObjectName(objectNameText());
    setWindowTitle(QStringLiteral("Rapor Tasarımı") +
                   (report->name.isEmpty() ? QString() : QStringLiteral(" - ") + report->name));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);

    m_undo = new QUndoStack(this);
    m_scene = new ReportDesignScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("designCanvas"));
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setRubberBandSelectionMode(Qt::IntersectsItemShape);
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The filter goes on both the view and its viewport, since key presses and wheel events are
    // watched on each.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    m_panel = new DesignPropertyPanel(this);
    FieldPickerDialog::DataSetFields sets;
    // A name the registry lists but cannot find is left out of the field picker.
    if (m_data)
        for (const QString& name : m_data->names())
            if (ReportDataSource* source = m_data->find(name))
                sets.append({name, source->fieldNames()});
    m_panel->setDataSets(sets);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("designerToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(18, 18));
    buildToolBar(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_view);
    splitter->addWidget(m_panel);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
    m_hint = new QLabel(QStringLiteral("Oklar: taşı (Ctrl: 0,1 mm)   Shift+oklar: boyutlandır   "
                                       "Del: sil   Ctrl+tık: çoklu seçim   Boş sayfaya tık: sayfa "
                                       "düzeni"),
                        this);
    m_hint->setObjectName(QStringLiteral("designerHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #556; padding: 2px 6px;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_hint);

    // While the panel is committing its own edit, selection changes must not reload it under the
    // user's cursor.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_panelEditing)
            refreshPanel();
    });
    connect(m_scene, &ReportDesignScene::objectsDragged, this,
            [this](const QList<QPair<QPair<int, int>, QRectF>>& geometry) {
                ActionGuard::run(this, [&] { onDragged(geometry); });
            });
    connect(m_panel, &DesignPropertyPanel::objectEdited, this,
            [this](const ReportObject& o, const QString& what) {
                ActionGuard::run(this, [&] { onObjectEdited(o, what); });
            });
    connect(m_panel, &DesignPropertyPanel::bandEdited, this,
            [this](const ReportBand& b, const QString& what) {
                ActionGuard::run(this, [&] { onBandEdited(b, what); });
            });
    connect(m_panel, &DesignPropertyPanel::pageEdited, this,
            [this](const ReportTemplate& page, const QString& what) {
                ActionGuard::run(this, [&] { onPageEdited(page, what); });
            });

    // The scene is built before the zoom and panel are set up; with nothing selected yet,
    // refreshPanel() opens on the page settings.
    m_scene->rebuild(*m_report);
    setZoomPercent(100);
    refreshPanel();
    resize(1280, 860);
}

ReportDesigner::~ReportDesigner() {
    // Undo commands and the canvas call back into this window; cut them off before its
    // members go (the canvas reports its items' deselection while it is destroyed).
    disconnect(m_scene, nullptr, this, nullptr);
    m_undo->clear();
}

// Adds the toolbar actions in display order. The object names given to the actions let them be
// found by name, as updateBandActions() does with findChild for actDeleteBand.
void ReportDesigner::buildToolBar(QToolBar* bar) {
    QStyle* s = style();
    QAction* open =
        bar->addAction(s->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Aç"));
    open->setObjectName(QStringLiteral("actOpenDesignFile"));
    open->setToolTip(
        QStringLiteral("Bir tasarım dosyasını yükle (başka bir okulun tasarımı gibi)"));
    connect(open, &QAction::triggered, this, ActionGuard::wrap(this, [this] { openDesignFile(); }));
    QAction* saveFile = bar->addAction(s->standardIcon(QStyle::SP_DialogSaveButton),
                                       QStringLiteral("Dosyaya Kaydet"));
    saveFile->setObjectName(QStringLiteral("actSaveDesignFile"));
    saveFile->setToolTip(
        QStringLiteral("Tasarımı başka bir bilgisayara götürmek için dosyaya yaz"));
    connect(saveFile, &QAction::triggered, this,
            ActionGuard::wrap(this, [this] { saveDesignFile(); }));
    bar->addSeparator();
    // The stack creates and owns the state of these actions: they turn on and off with whether
    // there is something to undo or redo.
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("Geri al"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("Yinele"));
    redo->setObjectName(QStringLiteral("actRedo"));
    // Redo answers both the platform's redo key and Ctrl+Y.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Ekle: "), bar));
    for (const NewObject& n : newObjects) {
        QAction* a = bar->addAction(QString::fromUtf8(n.text));
        a->setObjectName(QString::fromLatin1(n.action));
        a->setToolTip(
            QStringLiteral("Seçili banda %1 ekle").arg(QString::fromUtf8(n.text).toLower()));
        const ReportObjectKind kind = n.kind;
        connect(a, &QAction::triggered, this,
                ActionGuard::wrap(this, [this, kind] { addObject(kind); }));
    }
    QAction* del = bar->addAction(s->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Sil"));
    del->setObjectName(QStringLiteral("actDelete"));
    del->setToolTip(QStringLiteral("Seçili nesneleri sil"));
    connect(del, &QAction::triggered, this, ActionGuard::wrap(this, [this] { deleteSelection(); }));
    bar->addSeparator();

    auto* bandButton = new QToolButton(bar);
    bandButton->setObjectName(QStringLiteral("btnAddBand"));
    bandButton->setText(QStringLiteral("Bant"));
    bandButton->setToolTip(QStringLiteral("Bant ekle"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bandButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bandMenu = new QMenu(bandButton);
    for (ReportBandKind kind : addableBands) {
        QAction* a = m_bandMenu->addAction(DesignBandPlacement::kindTitle(kind));
        a->setObjectName(QStringLiteral("actAddBand_") + ReportBand::kindName(kind));
        // The kind is stored as action data. updateBandActions() skips actions without data, which
        // is how it passes over the separator and the delete entry.
        a->setData(int(kind));
        connect(a, &QAction::triggered, this,
                ActionGuard::wrap(this, [this, kind] { addBand(kind); }));
        addAction(a); // reachable by name from the window
    }
    m_bandMenu->addSeparator();
    QAction* delBand = m_bandMenu->addAction(s->standardIcon(QStyle::SP_TrashIcon),
                                             QStringLiteral("Seçili bandı sil"));
    delBand->setObjectName(QStringLiteral("actDeleteBand"));
    connect(delBand, &QAction::triggered, this, ActionGuard::wrap(this, [this] { deleteBand(); }));
    addAction(delBand);
    // A kind that cannot be added says why when the pointer rests on it.
    m_bandMenu->setToolTipsVisible(true);
    // Enabled states and tooltips are worked out again each time the menu opens, from the current
    // template and selection.
    connect(m_bandMenu, &QMenu::aboutToShow, this, [this] { updateBandActions(); });
    bandButton->setMenu(m_bandMenu);
    bar->addWidget(bandButton);
    QAction* pageAction = bar->addAction(QStringLiteral("Sayfa"));
    pageAction->setObjectName(QStringLiteral("actPageSettings"));
    pageAction->setToolTip(QStringLiteral("Kâğıt boyu, yönü ve kenar boşlukları"));
    connect(pageAction, &QAction::triggered, this, [this] { showPageSettings(); });
    bar->addSeparator();
    QAction* snap = bar->addAction(QStringLiteral("Izgara"));
    snap->setObjectName(QStringLiteral("actGrid"));
    snap->setCheckable(true);
    snap->setChecked(true);
    snap->setToolTip(QStringLiteral("Nesneleri 2,5 mm'lik ızgaraya oturt"));
    // 25 units is 2.5 mm; unchecked, the grid drops to 1 unit (0.1 mm). setGrid() rebuilds the
    // scene so the items are recreated with the new grid.
    connect(snap, &QAction::toggled, this, [this](bool on) { setGrid(on ? 25.0 : 1.0); });
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("designZoom"));
    for (int z : kDesignerZoomSteps)
        m_zoom->addItem(QStringLiteral("%") + QString::number(z), z);
    m_zoom->setToolTip(QStringLiteral("Yakınlaştırma"));
    // activated fires only on a user choice, and setZoomPercent() also blocks the box's signals,
    // so setting the index there does not loop back here.
    connect(m_zoom, &QComboBox::activated, this,
            [this](int i) { setZoomPercent(m_zoom->itemData(i).toInt()); });
    bar->addWidget(m_zoom);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    QAction* show = bar->addAction(s->standardIcon(QStyle::SP_FileDialogContentsView),
                                   QStringLiteral("Önizleme"));
    show->setObjectName(QStringLiteral("actPreview"));
    connect(show, &QAction::triggered, this, ActionGuard::wrap(this, [this] { preview(); }));
    QAction* close =
        bar->addAction(s->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("actCloseDesigner"));
    // Close just accepts: the edits are already in the template passed to the constructor.
    connect(close, &QAction::triggered, this, &QDialog::accept);
}

// Replaces *m_report wholesale with the given template, so any (band, index) reference taken
// before it may now point at a different object.
void ReportDesigner::apply(const ReportTemplate& report) {
    *m_report = report;
    m_scene->rebuild(*m_report);
    if (!m_panelEditing)
        refreshPanel();
}

// The merge key is handed to the command as it is. Callers build it from what changed: "prop:0:2:"
// plus the property for object 2 of band 0, "band:", "page:", or "nudge:"/"size:" plus the object
// names. One-off actions pass none.
void ReportDesigner::commit(const QString& text, const ReportTemplate& after,
                            const QString& mergeKey) {
    m_undo->push(new TemplateEditCommand(
        text, *m_report, after, [this](const ReportTemplate& t) { apply(t); }, mergeKey));
}

// Exactly one selected object shows its properties, several show a count note, a selected band
// shows that band, and an empty selection shows the page.
void ReportDesigner::refreshPanel() {
    const auto objects = m_scene->selectedObjects();
    if (objects.size() == 1) {
        const auto [b, i] = objects.first();
        m_panel->showObject(m_report->bands[b].objects[i]);
        return;
    }
    if (objects.size() > 1) {
        m_panel->showNothing(
            QStringLiteral("%1 nesne seçili.\nOklarla birlikte taşınır.").arg(objects.size()));
        return;
    }
    const int band = m_scene->selectedBand();
    if (band >= 0) {
        m_panel->showBand(m_report->bands[band], m_data ? m_data->names() : QStringList());
        return;
    }
    m_panel->showPage(*m_report);
}

// For each band kind, canAdd() decides the enabled state and supplies the reason shown as the
// tooltip. Band deletion is enabled whenever a band is selected or the selection holds objects of
// a band.
void ReportDesigner::updateBandActions() {
    const int selected = m_scene->selectedBand();
    for (QAction* a : m_bandMenu->actions()) {
        if (!a->data().isValid())
            continue;
        QString why;
        a->setEnabled(DesignBandPlacement::canAdd(*m_report, ReportBandKind(a->data().toInt()),
                                                  selected, &why));
        a->setToolTip(why);
    }
    if (auto* del = findChild<QAction*>(QStringLiteral("actDeleteBand")))
        del->setEnabled(selected >= 0);
}

bool ReportDesigner::addBand(ReportBandKind kind) {
    const int selected = m_scene->selectedBand();
    QString why;
    if (!DesignBandPlacement::canAdd(*m_report, kind, selected, &why)) {
        DialogService::instance().warning(this, QStringLiteral("Bant Ekle"), why);
        return false;
    }
    ReportTemplate after = *m_report;
    QString dataSet;
    // The new band's data set is one named "Sorgu" when the registry has it, otherwise the
    // registry's first name, otherwise empty.
    if (m_data && !m_data->names().isEmpty())
        dataSet = m_data->names().contains(QStringLiteral("Sorgu")) ? QStringLiteral("Sorgu")
                                                                    : m_data->names().first();
    // add() returns the new band's index, or a negative value when it did not add one; nothing is
    // committed then.
    const int index = DesignBandPlacement::add(after, kind, selected, dataSet);
    if (index < 0)
        return false;
    commit(QStringLiteral("Bant ekle: %1").arg(after.bands[index].name), after);
    // Selecting by index relies on the scene already holding items for the new band list once
    // commit() returns.
    m_scene->selectBand(index);
    m_view->ensureVisible(m_scene->bandItem(index));
    return true;
}

void ReportDesigner::deleteBand() {
    const int band = m_scene->selectedBand();
    if (band < 0)
        return;
    ReportTemplate after = *m_report;
    const QString name = after.bands[band].name;
    DesignBandPlacement::remove(after, band);
    // Cleared first, because rebuild() would read the old band index against the new band list,
    // where after a removal it names a different band.
    m_scene->clearSelection();
    commit(QStringLiteral("Bant sil: %1").arg(name), after);
}

void ReportDesigner::showPageSettings() {
    m_scene->clearSelection();
    refreshPanel();
}

// Copies only the page fields out of the panel's copy, whose bands are empty, onto a copy of the
// current template.
void ReportDesigner::onPageEdited(const ReportTemplate& page, const QString& what) {
    ReportTemplate after = *m_report;
    after.pageWidth = page.pageWidth;
    after.pageHeight = page.pageHeight;
    after.orientation = page.orientation;
    after.marginLeft = page.marginLeft;
    after.marginTop = page.marginTop;
    after.marginRight = page.marginRight;
    after.marginBottom = page.marginBottom;
    const QRectF printable = after.printableRect();
    // A printable area under 200 units (2 cm) in either direction is refused, and the panel is
    // reloaded from the unchanged template so its boxes drop the rejected value.
    if (printable.width() < kSmallestPrintable || printable.height() < kSmallestPrintable) {
        DialogService::instance().warning(
            this, QStringLiteral("Sayfa Düzeni"),
            QStringLiteral("Kenar boşlukları sayfaya sığmıyor; yazılacak alan en az 2 cm "
                           "kalmalı."));
        m_panel->showPage(*m_report);
        return;
    }
    m_panelEditing = true;
    commit(QStringLiteral("Sayfa düzeni"), after, QStringLiteral("page:") + what);
    // Reloaded explicitly because m_panelEditing suppresses the refresh that apply() would
    // otherwise do.
    m_panel->showPage(*m_report);
    m_panelEditing = false;
}

QString ReportDesigner::designFileFilter() {
    return QStringLiteral("Rapor tasarımı (*.fr3);;Tüm dosyalar (*)");
}

void ReportDesigner::saveDesignFile() {
    const QString suggested =
        (m_report->name.isEmpty() ? QStringLiteral("rapor") : m_report->name) +
        QStringLiteral(".fr3");
    const QString file = DialogService::instance().saveFileName(
        this, QStringLiteral("Tasarımı Dosyaya Kaydet"), suggested, designFileFilter(),
        QStringLiteral("fr3"));
    if (!file.isEmpty())
        writeDesignFile(file);
}

void ReportDesigner::openDesignFile() {
    const QString file = DialogService::instance().openFileName(
        this, QStringLiteral("Tasarım Dosyası Aç"), QString(), designFileFilter());
    if (!file.isEmpty())
        readDesignFile(file);
}

// A failure at either begin() or finish() reaches the error dialog with the message OutputFile
// filled in. On success, the hint line under the canvas names the saved file in place of the key
// help.
bool ReportDesigner::writeDesignFile(const QString& fileName) {
    QString error;
    OutputFile file(fileName);
    if (file.begin(&error)) {
        file.writeAll(ReportTemplateJson::save(*m_report));
        if (file.finish(&error)) {
            m_hint->setText(QStringLiteral("%1 kaydedildi.").arg(QFileInfo(fileName).fileName()));
            return true;
        }
    }
    DialogService::instance().error(this, QStringLiteral("Tasarımı Dosyaya Kaydet"), error);
    return false;
}

bool ReportDesigner::readDesignFile(const QString& fileName) {
    const QString title = QStringLiteral("Tasarım Dosyası Aç");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        DialogService::instance().error(
            this, title, QStringLiteral("%1 açılamadı (%2).").arg(fileName, file.errorString()));
        return false;
    }
    // Size is checked after opening but before readAll(), so an oversized file is never read into
    // memory.
    if (file.size() > kLargestDesignFile) {
        DialogService::instance().error(
            this, title, QStringLiteral("%1 bir rapor tasarımı değil; yüklenemedi.").arg(fileName));
        return false;
    }
    ReportTemplate loaded;
    QString error;
    if (!ReportTemplateJson::load(file.readAll(), &loaded, &error)) {
        DialogService::instance().error(this, title, error);
        return false;
    }
    // A design made for another report prints its fields from data this report does not
    // select; the user decides knowing that.
    if (!loaded.name.isEmpty() && !m_report->name.isEmpty() && loaded.name != m_report->name &&
        !DialogService::instance().question(
            this, title,
            QStringLiteral("Bu dosya \"%1\" raporunun tasarımı; açık olan rapor \"%2\".\n"
                           "Yine de yüklensin mi?")
                .arg(loaded.name, m_report->name)))
        return false;
    // Whatever name the file carried, the loaded design keeps the open report's name.
    loaded.name = m_report->name;
    // Cleared because the loaded template's objects and bands replace the old ones, so their
    // indexes and names no longer line up.
    m_scene->clearSelection();
    // Loading is an ordinary undoable edit, so undo brings back the design that was open before.
    commit(QStringLiteral("Dosyadan yükle: %1").arg(QFileInfo(fileName).fileName()), loaded);
    return true;
}

// Searches the template, not the scene, for the first object of that name and selects its item.
// With add false, the old selection is dropped first, even when the name is not found.
bool ReportDesigner::selectObject(const QString& name, bool add) {
    if (!add)
        m_scene->clearSelection();
    for (int b = 0; b < m_report->bands.size(); ++b)
        for (int i = 0; i < m_report->bands[b].objects.size(); ++i)
            if (m_report->bands[b].objects[i].name == name) {
                if (DesignObjectItem* item = m_scene->objectItem(b, i)) {
                    item->setSelected(true);
                    m_view->ensureVisible(item);
                    return true;
                }
            }
    return false;
}

// Every band with that name is selected in turn, and the scene's selectBand() clears before each,
// so with duplicate names the last one stays selected.
void ReportDesigner::selectBand(const QString& name) {
    for (int b = 0; b < m_report->bands.size(); ++b)
        if (m_report->bands[b].name == name)
            m_scene->selectBand(b);
}

// The label is "Boyutlandır" when any dragged object changed size, otherwise "Taşı"; no merge key
// is passed, so each mouse release commits on its own.
void ReportDesigner::onDragged(const QList<QPair<QPair<int, int>, QRectF>>& geometry) {
    ReportTemplate after = *m_report;
    bool resized = false;
    for (const auto& [ref, rect] : geometry) {
        ReportObject& o = after.bands[ref.first].objects[ref.second];
        resized = resized || o.rect.size() != rect.size();
        o.rect = rect;
    }
    commit(resized ? QStringLiteral("Boyutlandır") : QStringLiteral("Taşı"), after);
}

void ReportDesigner::moveSelection(double dx, double dy) {
    const auto objects = m_scene->selectedObjects();
    if (objects.isEmpty())
        return;
    ReportTemplate after = *m_report;
    QStringList names;
    bool changed = false;
    for (const auto& [b, i] : objects) {
        const ReportBand& band = after.bands[b];
        ReportObject& o = after.bands[b].objects[i];
        // The printable width, measured from the left margin, which is where band-relative x = 0
        // lies.
        const double width =
            m_report->pageSize().width() - m_report->marginLeft - m_report->marginRight;
        // The left edge is kept within [-marginLeft, printable width], so an object can reach the
        // paper's left edge. The top is kept within [0, band height − object height], which is 0
        // when the object is taller than the band. With a band of 60, an object of height 50 at
        // top 5 and dy 25, the top becomes min(30, 10) = 10.
        const double maxTop = std::max(0.0, band.height - std::min(o.rect.height(), band.height));
        o.rect.moveTo(std::clamp(o.rect.left() + dx, -m_report->marginLeft, width),
                      std::clamp(o.rect.top() + dy, 0.0, maxTop));
        changed = changed || o.rect != m_report->bands[b].objects[i].rect;
        names << o.name;
    }
    // Nothing is committed when the clamps left every rect where it was.
    if (!changed)
        return;
    commit(QStringLiteral("Taşı"), after, QStringLiteral("nudge:") + names.join(QLatin1Char(',')));
}

// Width and height change by dw and dh but never drop below 10 units (1 mm), or 0 for a line. The
// merge key lists the resized names, so a different selection gets a different key.
void ReportDesigner::resizeSelection(double dw, double dh) {
    const auto objects = m_scene->selectedObjects();
    if (objects.isEmpty())
        return;
    ReportTemplate after = *m_report;
    QStringList names;
    for (const auto& [b, i] : objects) {
        ReportObject& o = after.bands[b].objects[i];
        const double minimum = o.kind == ReportObjectKind::Line ? 0.0 : 10.0;
        o.rect.setWidth(std::max(minimum, o.rect.width() + dw));
        o.rect.setHeight(std::max(minimum, o.rect.height() + dh));
        names << o.name;
    }
    commit(QStringLiteral("Boyutlandır"), after,
           QStringLiteral("size:") + names.join(QLatin1Char(',')));
}

// Picks the selected band (or the band of the selected objects), else the first MasterData band,
// else band 0, and returns -1 only when the template has no bands.
int ReportDesigner::targetBand() const {
    const int selected = m_scene->selectedBand();
    if (selected >= 0)
        return selected;
    for (int b = 0; b < m_report->bands.size(); ++b)
        if (m_report->bands[b].kind == ReportBandKind::MasterData)
            return b;
    return m_report->bands.isEmpty() ? -1 : 0;
}

// Counts up from 1 until no object in the template has the name: with Memo1 and Memo2 taken, it
// returns Memo3.
QString ReportDesigner::uniqueName(const QString& stem) const {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (m_report->object(name) == nullptr)
            return name;
    }
}

void ReportDesigner::addObject(ReportObjectKind kind) {
    ReportTemplate after = *m_report;
    const int band = targetBand();
    if (band < 0) {
        // A template with no band gets a data band to put the object on.
        ReportBand data;
        data.kind = ReportBandKind::MasterData;
        data.name = QStringLiteral("MasterData1");
        data.height = 60;
        after.bands.append(data);
    }
    // With a band just appended, the new band is the last one.
    const int b = band < 0 ? int(after.bands.size()) - 1 : band;
    // Falls back to the first entry (Text) if the kind has no row; when several rows match, the
    // last one wins.
    const NewObject* entry = &newObjects[0];
    for (const NewObject& n : newObjects)
        if (n.kind == kind)
            entry = &n;
    const QString name = uniqueName(QString::fromLatin1(entry->stem));
    QSizeF size = entry->size;
    // A new object fits its band.
    if (kind != ReportObjectKind::Line)
        size.setHeight(std::min(size.height(), std::max(10.0, after.bands[b].height)));
    const QRectF rect(QPointF(0, 0), size);
    ReportObject o;
    switch (kind) {
    case ReportObjectKind::Text:
        o = ReportObject::makeText(name, rect, QStringLiteral("Metin"));
        break;
    case ReportObjectKind::Picture:
        o = ReportObject::makePicture(name, rect, QString());
        break;
    case ReportObjectKind::Line:
        o = ReportObject::makeLine(name, rect);
        break;
    case ReportObjectKind::Rectangle:
        o = ReportObject::makeRect(name, rect);
        break;
    case ReportObjectKind::Bar:
        o = ReportObject::makeBar(name, rect, QString(), 100);
        break;
    case ReportObjectKind::Chart:
        o = ReportObject::makeChart(name, rect, QString(), {});
        break;
    }
    after.bands[b].objects.append(o);
    commit(QStringLiteral("Ekle: %1").arg(name), after);
    // Selected by name after the commit, since the rebuild has recreated every item.
    selectObject(name);
}

void ReportDesigner::deleteSelection() {
    auto objects = m_scene->selectedObjects();
    if (objects.isEmpty())
        return;
    ReportTemplate after = *m_report;
    // From the back, so that the indexes still to remove stay valid.
    std::sort(objects.begin(), objects.end(), std::greater<>());
    for (const auto& [b, i] : objects)
        after.bands[b].objects.removeAt(i);
    commit(QStringLiteral("Sil"), after);
}

void ReportDesigner::onObjectEdited(const ReportObject& edited, const QString& what) {
    const auto objects = m_scene->selectedObjects();
    // Acts only when exactly one object is selected, which is the only case in which the panel
    // shows an object.
    if (objects.size() != 1)
        return;
    const auto [b, i] = objects.first();
    ReportTemplate after = *m_report;
    after.bands[b].objects[i] = edited;
    m_panelEditing = true;
    commit(QStringLiteral("Özellik: %1").arg(edited.name), after,
           QStringLiteral("prop:%1:%2:%3").arg(b).arg(i).arg(what));
    // Reselects by the edited name because rebuild() restores the selection by the old name, which
    // a rename would lose; m_panelEditing keeps the reselection from reloading the panel.
    selectObject(edited.name);
    m_panelEditing = false;
}

void ReportDesigner::onBandEdited(const ReportBand& edited, const QString& what) {
    const int b = m_scene->selectedBand();
    if (b < 0)
        return;
    ReportTemplate after = *m_report;
    ReportBand band = edited;
    // Takes the band's properties from the panel and its objects from the template.
    band.objects = after.bands[b].objects; // the panel edits the band's own properties only
    after.bands[b] = band;
    m_panelEditing = true;
    commit(QStringLiteral("Bant: %1").arg(band.name), after,
           QStringLiteral("band:%1:%2").arg(b).arg(what));
    // Reselected by index because the edit may have renamed the band, and rebuild() restores bands
    // by name.
    m_scene->selectBand(b);
    m_panelEditing = false;
}

void ReportDesigner::setZoomPercent(int percent) {
    // Held to 25–400 %. At 100 % and 96 dpi the scale is 96/254 ≈ 0.378 pixels per 0.1 mm.
    m_zoomPercent = std::clamp(percent, 25, 400);
    const double scale = m_zoomPercent / 100.0 * logicalDpiX() / kDesignUnitsPerInch;
    m_view->setTransform(QTransform::fromScale(scale, scale));
    // Blocked so that showing the new value in the box does not emit a choice of its own.
    const QSignalBlocker block(m_zoom);
    m_zoom->setCurrentIndex(m_zoom->findData(m_zoomPercent));
    // A percentage outside the step list, such as 175 reached with the wheel, finds no item and
    // leaves the index at −1.
    if (m_zoom->currentIndex() < 0)
        m_zoom->setEditText(QStringLiteral("%") + QString::number(m_zoomPercent));
}

void ReportDesigner::setGrid(double grid) {
    m_scene->setGrid(grid);
    m_scene->rebuild(*m_report);
}

double ReportDesigner::grid() const {
    return m_scene->grid();
}

void ReportDesigner::preview() {
    if (m_preview)
        m_preview(*m_report, this);
}

bool ReportDesigner::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_view || watched == m_view->viewport()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl makes arrow steps 1 unit (0.1 mm), otherwise one grid step; Shift turns the move
        // into a resize by the same amounts.
        const bool fine = key->modifiers() & Qt::ControlModifier;
        const bool resize = key->modifiers() & Qt::ShiftModifier;
        const double step = fine ? 1.0 : grid();
        double dx = 0, dy = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        case Qt::Key_Delete:
            // Delete is always consumed: it removes the selected objects, or the selected band
            // when no object is selected.
            ActionGuard::run(this, [this] {
                if (m_scene->selectedObjects().isEmpty())
                    deleteBand();
                else
                    deleteSelection();
            });
            return true;
        default:
            return QDialog::eventFilter(watched, event);
        }
        // Without a selection the arrows scroll the canvas as usual.
        if (m_scene->selectedObjects().isEmpty())
            return QDialog::eventFilter(watched, event);
        ActionGuard::run(this, [&] {
            if (resize)
                resizeSelection(dx, dy);
            else
                moveSelection(dx, dy);
        });
        return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each Ctrl+wheel event moves the zoom by 25 points, whatever the size of the wheel
            // delta; without Ctrl the wheel falls through and scrolls as usual.
            setZoomPercent(m_zoomPercent + (wheel->angleDelta().y() > 0 ? 25 : -25));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
