/*
 * A preview window that owns one `PreviewDocument` and shows it in two views: a single-column
 * thumbnail list and a scrolling page view. Both hold plain pointers to that document. Tool bar
 * actions cover printing, page setup, export, open/save, zoom, page moves and text search, and
 * every one runs through `ActionGuard::wrap`. The list, the page spin box and the view drive each
 * other, so `updatePageControls` sets `m_syncing` while it moves the list and spin box; their
 * handlers ignore those moves and do not call back into the view. The `QPrinter` is made lazily
 * from the document's first page and dropped whenever the document changes.
 */
#include "ReportPreviewWindow.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "PreparedReportDocument.h"
#include "PreparedReportFile.h"
#include "PreviewDocument.h"
#include "PreviewPageView.h"
#include "PreviewThumbnailModel.h"
#include "PrintPlan.h"
#include "PrinterDialogs.h"
#include "ReportIcons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// One export format: the menu entry's text and object name, plus the save dialog's filter and
// default suffix.
struct ExportEntry {
    PreviewExportKind kind;
    const char* objectName;
    const char* text;
    const char* filter;
    const char* suffix;
};

// The row order is the order of the export menu.
const ExportEntry exportEntries[] = {
    {PreviewExportKind::Pdf, "actExportPdf", "PDF dosyası...", "PDF dosyası (*.pdf)", "pdf"},
    {PreviewExportKind::Png, "actExportPng", "PNG resimleri...", "PNG resmi (*.png)", "png"},
    {PreviewExportKind::Jpeg, "actExportJpeg", "JPEG resimleri...", "JPEG resmi (*.jpg *.jpeg)",
     "jpg"},
    {PreviewExportKind::Tiff, "actExportTiff", "TIFF resimleri...", "TIFF resmi (*.tif *.tiff)",
     "tif"},
    {PreviewExportKind::Bmp, "actExportBmp", "BMP resimleri...", "BMP resmi (*.bmp)", "bmp"},
    {PreviewExportKind::Csv, "actExportCsv", "CSV dosyası...", "CSV dosyası (*.csv)", "csv"},
    {PreviewExportKind::Excel, "actExportExcel", "Excel çalışma kitabı...",
     "Excel çalışma kitabı (*.xlsx)", "xlsx"},
    {PreviewExportKind::Html, "actExportHtml", "HTML sayfası...", "HTML sayfası (*.html *.htm)",
     "html"},
    {PreviewExportKind::Ods, "actExportOds", "LibreOffice hesap tablosu (ODS)...",
     "OpenDocument hesap tablosu (*.ods)", "ods"},
    {PreviewExportKind::Odt, "actExportOdt", "LibreOffice metin belgesi (ODT)...",
     "OpenDocument metin belgesi (*.odt)", "odt"},
    {PreviewExportKind::Text, "actExportText", "Düz metin...", "Metin dosyası (*.txt)", "txt"},
};

// A kind missing from the table gets the first row, the PDF entry.
const ExportEntry& entryOf(PreviewExportKind kind) {
    for (const ExportEntry& e : exportEntries)
        if (e.kind == kind)
            return e;
    return exportEntries[0];
}

// These percent items follow the two fit items in the zoom box, so step `i` sits at combo index
// `i` + 2 and carries its percent as item data.
const int kPreviewZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int kFitWidthItem = 0;
constexpr int kFitPageItem = 1;

// Puts the sign before the number, e.g. 125 gives "%125"; `zoomTyped` strips '%', so this text can
// be typed back.
QString percentText(int percent) {
    return QStringLiteral("%") + QString::number(percent);
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(objectNameText());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Önizleme"));
    // `buildCentre` runs first because the tool bar connects to `m_list` and its handlers reach
    // `m_view`.
    buildCentre();
    buildToolBar();
    m_status = new QLabel(this);
    m_zoomStatus = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_zoomStatus);
    resize(1100, 820);
    // With no document yet, this disables paging, print, export and save, and shows the no-pages
    // status.
    updatePageControls();
}

ReportPreviewWindow::~ReportPreviewWindow() {
    // The views hold plain pointers to the document: let go of it before it is freed.
    m_view->setDocument(nullptr);
    m_thumbs->setDocument(nullptr);
}

// A list in icon mode, flowing top to bottom with no wrapping, gives one column. With uniform item
// sizes the list takes one size hint for every row, so thumbnails are only asked for the rows in
// sight. The list's fixed width leaves room for the 24-pixel item padding given in `SizeHintRole`.
void ReportPreviewWindow::buildCentre() {
    m_view = new PreviewPageView(this);
    m_thumbs = new PreviewThumbnailModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("pageList"));
    m_list->setModel(m_thumbs);
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(false);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_list->setIconSize(PreviewThumbnailModel::thumbnailSize());
    m_list->setSpacing(4);
    m_list->setFixedWidth(PreviewThumbnailModel::thumbnailSize().width() + 48);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: #e9ebee; }"));

    auto* centre = new QWidget(this);
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(m_view, 1);
    setCentralWidget(centre);

    // Runs when the user picks a thumbnail. `m_syncing` skips it when `updatePageControls` moves
    // the selection to follow the view.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (!m_syncing && index.isValid())
                    m_view->showPage(index.row());
            });
    // Scrolling in the view changes its current page; the spin box, list and enabled actions
    // follow here.
    connect(m_view, &PreviewPageView::currentPageChanged, this, [this] { updatePageControls(); });
    // This connection exists before `buildToolBar` creates `m_zoom`, which is why `showZoom`
    // checks it for null.
    connect(m_view, &PreviewPageView::zoomChanged, this, &ReportPreviewWindow::showZoom);
}

void ReportPreviewWindow::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Önizleme"));
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    QStyle* s = style();

    // The function is copied into the wrapper, so lambdas that capture `this` stay valid as long
    // as the window lives.
    auto guarded = [this](std::function<void()> f) { return ActionGuard::wrap(this, f); };
    // The style icon only serves as a default; several actions swap in a drawn `ReportIcons` icon
    // right after. A shortcut is set only when one is given.
    auto addAction = [&](const char* name, const QString& text, QStyle::StandardPixmap icon,
                         std::function<void()> f, const QKeySequence& key = {}) {
        QAction* a = bar->addAction(s->standardIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, guarded(std::move(f)));
        return a;
    };

    QAction* printAction = addAction(
        "actPrint", QStringLiteral("Yazdır"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); }, QKeySequence::Print);
    printAction->setIcon(ReportIcons::icon(ReportIcons::Kind::Print));
    QAction* openAction = addAction(
        "actOpenReport", QStringLiteral("Aç"), QStyle::SP_DialogOpenButton,
        [this] { openReport(); }, QKeySequence::Open);
    openAction->setToolTip(QStringLiteral("Kaydedilmiş bir hazır raporu aç"));
    QAction* saveAction = addAction(
        "actSaveReport", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton,
        [this] { saveReport(); }, QKeySequence::Save);
    saveAction->setToolTip(
        QStringLiteral("Hazır raporu, sonra açıp yazdırmak için dosyaya kaydet"));
    addAction("actPageSetup", QStringLiteral("Sayfa Yapısı"), QStyle::SP_FileDialogInfoView,
              [this] { pageSetup(); })
        ->setIcon(ReportIcons::icon(ReportIcons::Kind::PageSetup));

    // An instant-popup button opens the format menu on a single click; it has no default action of
    // its own.
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Dışa Aktar"));
    exportButton->setIcon(ReportIcons::icon(ReportIcons::Kind::Export));
    exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportButton);
    for (const ExportEntry& e : exportEntries) {
        QAction* a = menu->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QString::fromLatin1(e.objectName));
        // The kind is copied into the lambda, so each menu entry exports its own format.
        const PreviewExportKind kind = e.kind;
        connect(a, &QAction::triggered, this, guarded([this, kind] { exportReport(kind); }));
        this->addAction(a); // keeps it reachable by name from the window
    }
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();

    // Editable so that any percent can be typed. `NoInsert` keeps typed values out of the item
    // list, so items 0 and 1 are always the fit modes.
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("zoomBox"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItem(QStringLiteral("Sayfa genişliği"));
    m_zoom->addItem(QStringLiteral("Tam sayfa"));
    for (int p : kPreviewZoomSteps)
        m_zoom->addItem(percentText(p), p);
    m_zoom->setMinimumContentsLength(14);
    m_zoom->setToolTip(QStringLiteral("Yakınlaştırma"));
    // `activated` fires only on a user choice, not on `setCurrentIndex` calls, so syncing the box
    // from the view does not loop back.
    connect(m_zoom, &QComboBox::activated, this,
            guarded([this] { zoomChosen(m_zoom->currentIndex()); }));
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, guarded([this] { zoomTyped(); }));
    bar->addWidget(m_zoom);
    // Steps of 25 from the zoom in effect, whatever the mode: at fit width showing 83 percent,
    // zoom in switches to percent mode at 108.
    QAction* zoomIn = addAction(
        "actZoomIn", QString(), QStyle::SP_ArrowUp,
        [this] { m_view->setZoomPercent(m_view->zoomPercent() + 25); }, QKeySequence::ZoomIn);
    zoomIn->setToolTip(QStringLiteral("Büyüt"));
    zoomIn->setText(QStringLiteral("+"));
    zoomIn->setIcon(ReportIcons::icon(ReportIcons::Kind::ZoomIn));
    QAction* zoomOut = addAction(
        "actZoomOut", QString(), QStyle::SP_ArrowDown,
        [this] { m_view->setZoomPercent(m_view->zoomPercent() - 25); }, QKeySequence::ZoomOut);
    zoomOut->setToolTip(QStringLiteral("Küçült"));
    zoomOut->setText(QStringLiteral("−"));
    zoomOut->setIcon(ReportIcons::icon(ReportIcons::Kind::ZoomOut));
    // Only the tool bar buttons lose their text; the actions keep it for shortcuts and tooltips.
    bar->widgetForAction(zoomIn)->setProperty("toolButtonStyle", Qt::ToolButtonIconOnly);
    bar->widgetForAction(zoomOut)->setProperty("toolButtonStyle", Qt::ToolButtonIconOnly);
    bar->addSeparator();

    // The text doubles as the tooltip, and the button shows only its icon.
    auto navAction = [&](const char* name, const QString& tip, QStyle::StandardPixmap icon,
                         std::function<void()> f) {
        QAction* a = addAction(name, tip, icon, std::move(f));
        a->setToolTip(tip);
        bar->widgetForAction(a)->setProperty("toolButtonStyle", Qt::ToolButtonIconOnly);
        return a;
    };
    navAction("actFirst", QStringLiteral("İlk sayfa"), QStyle::SP_MediaSkipBackward,
              [this] { firstPage(); });
    navAction("actPrevious", QStringLiteral("Önceki sayfa"), QStyle::SP_MediaSeekBackward,
              [this] { previousPage(); });
    // The box shows 1-based numbers, while `goToPage` takes 0-based ones.
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageBox->setAlignment(Qt::AlignRight);
    // With tracking off, `valueChanged` fires on Enter or focus loss rather than for each digit
    // typed, so typing 12 does not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setMinimumWidth(48);
    // `m_syncing` skips the value set by `updatePageControls` itself.
    connect(m_pageBox, &QSpinBox::valueChanged, this, guarded([this] {
                if (!m_syncing)
                    goToPage(m_pageBox->value() - 1);
            }));
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setObjectName(QStringLiteral("pageTotal"));
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageTotal);
    navAction("actNext", QStringLiteral("Sonraki sayfa"), QStyle::SP_MediaSeekForward,
              [this] { nextPage(); });
    navAction("actLast", QStringLiteral("Son sayfa"), QStyle::SP_MediaSkipForward,
              [this] { lastPage(); });
    bar->addSeparator();

    m_findBox = new QLineEdit(bar);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    m_findBox->setPlaceholderText(QStringLiteral("Metin ara"));
    m_findBox->setClearButtonEnabled(true);
    m_findBox->setMaximumWidth(200);
    // Enter in the box and the find-next shortcut both search from the match last found.
    connect(m_findBox, &QLineEdit::returnPressed, this,
            guarded([this] { findNext(m_findBox->text()); }));
    bar->addWidget(m_findBox);
    addAction(
        "actFind", QStringLiteral("Bul"), QStyle::SP_FileDialogContentsView,
        [this] { findNext(m_findBox->text()); }, QKeySequence::FindNext);
    // The find shortcut only moves focus and selects the old text, so typing replaces it.
    auto* focusFind = new QShortcut(QKeySequence::Find, this);
    connect(focusFind, &QShortcut::activated, this, [this] {
        m_findBox->setFocus();
        m_findBox->selectAll();
    });

    auto* spacer = new QWidget(bar);
    // The expanding spacer pushes the page list toggle and close to the right end of the tool bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    QAction* pages =
        bar->addAction(ReportIcons::icon(ReportIcons::Kind::Pages), QStringLiteral("Sayfalar"));
    pages->setObjectName(QStringLiteral("actPages"));
    pages->setCheckable(true);
    // Starts checked because the list starts visible; toggling shows or hides it.
    pages->setChecked(true);
    pages->setToolTip(QStringLiteral("Sayfa listesini göster / gizle"));
    connect(pages, &QAction::toggled, m_list, &QWidget::setVisible);
    addAction("actClose", QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton,
              [this] { close(); });
}

// The views are detached first because the move assignment below frees the old document while they
// still point to it.
void ReportPreviewWindow::setDocument(std::unique_ptr<PreviewDocument> document,
                                      const QString& title) {
    m_view->setDocument(nullptr);
    m_thumbs->setDocument(nullptr);
    m_document = std::move(document);
    m_title = title;
    setWindowTitle(title.isEmpty() ? QStringLiteral("Önizleme")
                                   : QStringLiteral("Önizleme - ") + title);
    m_view->setDocument(m_document.get());
    m_thumbs->setDocument(m_document.get());
    // Search state belongs to the old document's pages, so the next search starts from the current
    // page.
    m_foundPage = -1;
    m_foundIndex = -1;
    m_findText.clear();
    // The next `printer()` call builds a new printer from the new document's first page and title.
    m_printer.reset();
    updatePageControls();
}

int ReportPreviewWindow::pageCount() const {
    return m_document ? m_document->pageCount() : 0;
}

int ReportPreviewWindow::currentPage() const {
    return m_view->currentPage();
}

void ReportPreviewWindow::firstPage() {
    goToPage(0);
}
void ReportPreviewWindow::previousPage() {
    goToPage(currentPage() - 1);
}
void ReportPreviewWindow::nextPage() {
    goToPage(currentPage() + 1);
}
void ReportPreviewWindow::lastPage() {
    goToPage(pageCount() - 1);
}

// The page is clamped: next on the last of 5 pages asks for 5 and shows 4. With no pages nothing
// happens. The controls are updated here too, so they follow even if the view sends no change
// signal.
void ReportPreviewWindow::goToPage(int page) {
    if (pageCount() == 0)
        return;
    m_view->showPage(std::clamp(page, 0, pageCount() - 1));
    updatePageControls();
}

// Both the spin box and the list selection are set while `m_syncing` is true, so their handlers do
// not call `showPage` back.
void ReportPreviewWindow::updatePageControls() {
    const int n = pageCount();
    const int current = n > 0 ? currentPage() : -1;
    m_syncing = true;
    // An empty report gives the range 0 to 0, and the value 0 comes from current -1 + 1.
    m_pageBox->setRange(n > 0 ? 1 : 0, n);
    m_pageBox->setValue(current + 1);
    m_pageTotal->setText(QStringLiteral("/ %1").arg(n));
    if (current >= 0)
        m_list->setCurrentIndex(m_thumbs->index(current));
    m_syncing = false;
    const bool any = n > 0;
    // On page 0 of 5, first and previous are disabled while next and last stay enabled; on a
    // single page all four are disabled.
    for (const char* name : {"actFirst", "actPrevious"})
        if (auto* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(any && current > 0);
    for (const char* name : {"actNext", "actLast"})
        if (auto* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(any && current < n - 1);
    // `btnExport` is a tool button, not an action, so it is found as a `QObject` and enabled
    // through its property.
    for (const char* name : {"actPrint", "btnExport"})
        if (auto* w = findChild<QObject*>(QLatin1String(name)))
            w->setProperty("enabled", any);
    // `any` means there are pages, and pages require a document, so `m_document` is not null when
    // `canSave` is reached.
    if (auto* save = findChild<QAction*>(QStringLiteral("actSaveReport")))
        save->setEnabled(any && m_document->canSave());
    m_status->setText(any ? QStringLiteral("Sayfa %1 / %2").arg(current + 1).arg(n)
                          : QStringLiteral("Raporda sayfa yok"));
}

// Once items 0 and 1 are handled, `index > 0` means a percent step, whose item data is its
// percent.
void ReportPreviewWindow::zoomChosen(int index) {
    if (index == kFitWidthItem)
        m_view->setZoomMode(PreviewPageView::ZoomMode::FitWidth);
    else if (index == kFitPageItem)
        m_view->setZoomMode(PreviewPageView::ZoomMode::FitPage);
    else if (index > 0)
        m_view->setZoomPercent(m_zoom->itemData(index).toInt());
}

void ReportPreviewWindow::zoomTyped() {
    QString text = m_zoom->currentText();
    // "%150", "150 %" and "150" all parse as 150.
    text.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    bool ok = false;
    const int percent = text.toInt(&ok);
    if (ok && percent > 0)
        m_view->setZoomPercent(percent);
    else
        showZoom(m_view->zoomPercent());
}

void ReportPreviewWindow::showZoom(int percent) {
    if (m_zoom == nullptr)
        return;
    // The combo's signals are silenced while it is set to match the view.
    const QSignalBlocker block(m_zoom);
    switch (m_view->zoomMode()) {
    case PreviewPageView::ZoomMode::FitWidth:
        m_zoom->setCurrentIndex(kFitWidthItem);
        break;
    case PreviewPageView::ZoomMode::FitPage:
        m_zoom->setCurrentIndex(kFitPageItem);
        break;
    case PreviewPageView::ZoomMode::Percent: {
        // A percent that is not a step, e.g. 110, finds no item. The index becomes -1 and only the
        // edit text shows "%110".
        const int item = m_zoom->findData(percent);
        m_zoom->setCurrentIndex(item);
        m_zoom->setEditText(percentText(percent));
        break;
    }
    }
    if (m_zoomStatus)
        m_zoomStatus->setText(percentText(percent));
}

// The same text again continues after the previous match. New text restarts at the current page.
// Returns false, with a message, when nothing matches.
bool ReportPreviewWindow::findNext(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || pageCount() == 0)
        return false;
    if (wanted != m_findText) {
        m_findText = wanted;
        m_foundPage = -1;
        m_foundIndex = -1;
    }
    const int n = pageCount();
    // From the match after the last one, once round the report, back to where it began.
    const int startPage = m_foundPage >= 0 ? m_foundPage : currentPage();
    // Runs n+1 steps, so the start page is visited twice. At step 0 only matches after the last
    // one are taken; at step n the page is searched from its first match. Example with 3 pages,
    // last match page 2 index 1, 2 boxes there: page 2 gives nothing, then pages 0 and 1 are
    // tried, then page 2 from index 0.
    for (int step = 0; step <= n; ++step) {
        const int page = (startPage + step) % n;
        const QList<QRectF> boxes = m_document->find(page, wanted);
        const int from = (step == 0 && page == m_foundPage) ? m_foundIndex + 1 : 0;
        if (from < boxes.size()) {
            m_foundPage = page;
            m_foundIndex = from;
            m_foundBox = boxes[from];
            m_view->setHighlight(page, m_foundBox);
            updatePageControls();
            return true;
        }
    }
    // No match anywhere: the state is reset so the next search starts over, and the mark is
    // cleared.
    m_foundPage = -1;
    m_foundIndex = -1;
    m_foundBox = {};
    m_view->setHighlight(-1, {});
    DialogService::instance().information(this, QStringLiteral("Bul"),
                                          QStringLiteral("\"%1\" raporda bulunamadı.").arg(wanted));
    return false;
}

// Made once per document. The first page sets the document's paper, orientation and margins; the
// units are divided by ten to get millimetres.
QPrinter& ReportPreviewWindow::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(m_title.isEmpty() ? QStringLiteral("Rapor") : m_title);
        if (pageCount() > 0) {
            const QSizeF paper = m_document->pageSize(0) / 10.0;
            // A page wider than tall is stored as its portrait size with landscape orientation:
            // 297 by 210 mm becomes 210 by 297, landscape.
            const bool landscape = paper.width() > paper.height();
            const QSizeF portrait = landscape ? paper.transposed() : paper;
            // The margins the report was laid out with: the page setup shows them (the page
            // itself prints whole, margins included).
            m_printer->setPageLayout(QPageLayout(
                QPageSize(portrait, QPageSize::Millimeter),
                landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                m_document->pageMargins(0) / 10.0, QPageLayout::Millimeter, QMarginsF()));
        }
    }
    return *m_printer;
}

QPageLayout ReportPreviewWindow::pageLayout() const {
    // `printer()` may create the printer, which is why this const accessor casts away const.
    return const_cast<ReportPreviewWindow*>(this)->printer().pageLayout();
}

void ReportPreviewWindow::pageSetup() {
    // The dialog edits the shared printer, so its changes carry over to the next print.
    PrinterDialogs::instance().pageSetup(printer(), this);
}

void ReportPreviewWindow::print() {
    if (pageCount() == 0)
        return;
    QPrinter& p = printer();
    // The range is reset to all pages so that each print dialog opens on the whole report, not the
    // last range chosen.
    p.setFromTo(0, 0);
    p.setPrintRange(QPrinter::AllPages);
    if (!PrinterDialogs::instance().choosePrinter(p, pageCount(), this))
        return;
    printPages(p);
}

// Reads the range and copies from the printer the dialog filled in, builds the page order with
// `PrintPlan`, then paints each page onto its own sheet.
void ReportPreviewWindow::printPages(QPrinter& p) {
    PrintPlan plan;
    plan.pageCount = pageCount();
    switch (p.printRange()) {
    case QPrinter::PageRange:
        plan.fromPage = p.fromPage();
        plan.toPage = p.toPage();
        break;
    case QPrinter::CurrentPage:
        // The current page is converted to the 1-based numbers that `PrintPlan` uses.
        plan.fromPage = plan.toPage = currentPage() + 1;
        break;
    default:
        break;
    }
    // A printer that makes the copies itself gets each page once.
    plan.copies = p.supportsMultipleCopies() ? 1 : p.copyCount();
    plan.collate = p.collateCopies();
    const QVector<int> pages = plan.pages();
    if (pages.isEmpty()) {
        DialogService::instance().warning(this, QStringLiteral("Yazdır"),
                                          QStringLiteral("Seçilen aralıkta sayfa yok."));
        return;
    }
    // Full page places the painter's origin at the paper's corner, matching the `paperRect` used
    // below.
    p.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&p)) {
        DialogService::instance().error(this, QStringLiteral("Yazdır"),
                                        QStringLiteral("Yazıcı başlatılamadı."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool first = true;
    for (int page : pages) {
        // A new sheet is started before each page except the first, since `begin` already opened
        // one.
        if (!first)
            p.newPage();
        first = false;
        // The report page fills the paper, centred and in proportion when the paper differs.
        const QRectF paper = p.paperRect(QPrinter::DevicePixel);
        QSizeF size = m_document->pageSize(page);
        // Example: a 2970 by 2100 page on 4960 by 7016 device pixels scales to about 4960 by 3507
        // and sits about 1754 pixels from the top.
        size.scale(paper.size(), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2),
            size);
        m_document->paintPage(painter, page, target);
    }
    painter.end();
    QApplication::restoreOverrideCursor();
}

QString ReportPreviewWindow::fileFilter(ExportKind kind) {
    return QString::fromUtf8(entryOf(kind).filter);
}

// The default file name is the title plus the format's suffix, or "rapor" when there is no title.
// An empty answer means the dialog was cancelled.
void ReportPreviewWindow::exportReport(ExportKind kind) {
    if (pageCount() == 0)
        return;
    const ExportEntry& e = entryOf(kind);
    const QString name = m_title.isEmpty() ? QStringLiteral("rapor") : m_title;
    const QString file = DialogService::instance().saveFileName(
        this, QStringLiteral("Dışa Aktar"), name + QLatin1Char('.') + QLatin1String(e.suffix),
        fileFilter(kind), QString::fromLatin1(e.suffix));
    if (file.isEmpty())
        return;
    exportTo(kind, file);
}

bool ReportPreviewWindow::exportTo(ExportKind kind, const QString& fileName) {
    if (!m_document)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The document reports failure as error text; empty text means the file was written.
    const QString error = m_document->exportTo(kind, fileName);
    // The cursor is restored before any error box, so the message is not shown under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        DialogService::instance().error(this, QStringLiteral("Dışa Aktar"), error);
        return false;
    }
    // Shows the file name without its folder for 5 seconds.
    statusBar()->showMessage(QStringLiteral("%1 yazıldı.").arg(QFileInfo(fileName).fileName()),
                             5000);
    return true;
}

void ReportPreviewWindow::saveReport() {
    // Only documents that `canSave` are offered for saving; the save action is disabled for the
    // others.
    if (pageCount() == 0 || !m_document->canSave())
        return;
    const QString name = m_title.isEmpty() ? QStringLiteral("rapor") : m_title;
    const QString file = DialogService::instance().saveFileName(
        this, QStringLiteral("Raporu Kaydet"),
        name + QLatin1Char('.') + PreparedReportFile::suffix(), PreparedReportFile::fileFilter(),
        PreparedReportFile::suffix());
    if (!file.isEmpty())
        saveTo(file);
}

bool ReportPreviewWindow::saveTo(const QString& fileName) {
    if (!m_document)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = m_document->saveTo(fileName);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        DialogService::instance().error(this, QStringLiteral("Raporu Kaydet"), error);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("%1 kaydedildi.").arg(QFileInfo(fileName).fileName()),
                             5000);
    return true;
}

void ReportPreviewWindow::openReport() {
    const QString file = DialogService::instance().openFileName(
        this, QStringLiteral("Rapor Aç"), QString(), PreparedReportFile::fileFilter());
    if (!file.isEmpty())
        openFile(file);
}

// The file is read into a `PreparedReport`, which then replaces the shown document. The title is
// the name without its last suffix, so "a.b.rpt" gives "a.b". On failure the current document
// stays.
bool ReportPreviewWindow::openFile(const QString& fileName) {
    PreparedReport report;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PreparedReportFile::load(fileName, &report, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        DialogService::instance().error(this, QStringLiteral("Rapor Aç"), error);
        return false;
    }
    const QString title = QFileInfo(fileName).completeBaseName();
    setDocument(std::make_unique<PreparedReportDocument>(std::move(report)), title);
    // The view is moved to page 0 and the controls are refreshed for the new report.
    firstPage();
    return true;
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window; with `WA_DeleteOnClose` this also deletes it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
