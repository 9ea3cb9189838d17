#pragma once

#include "PreviewExportKind.h"

#include <QMainWindow>
#include <QPageLayout>
#include <memory>

class PreviewDocument;
class PreviewPageView;
class PreviewThumbnailModel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPrinter;
class QSpinBox;

// The preview of a prepared report: pages on a desk with a page list beside them, zoom,
// page navigation, text search, printing through the printer dialog, the exports, and
// saving the prepared report to open it again later.
class ReportPreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    using ExportKind = PreviewExportKind;

    explicit ReportPreviewWindow(QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    static QString objectNameText() { return QStringLiteral("ReportPreviewWindow"); }

    // Shows the document (the window owns it); `title` names the report in the caption.
    void setDocument(std::unique_ptr<PreviewDocument> document, const QString& title = {});
    const PreviewDocument* document() const { return m_document.get(); }

    // Actions of the buttons (the buttons call them through the general error handler).
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int page); // 0-based
    int currentPage() const;
    int pageCount() const;
    // Looks for the text after the last match (from the current page at first); false and a
    // message when the report does not contain it.
    bool findNext(const QString& text);
    void print();
    void pageSetup();
    // Asks for a file name and writes the report in that form.
    void exportReport(ExportKind kind);
    // Writes without asking; false and a message on failure. Image kinds write one file per
    // page, numbered after the name given.
    bool exportTo(ExportKind kind, const QString& fileName);

    PreviewPageView* pageView() const { return m_view; }
    QListView* pageList() const { return m_list; }
    QLineEdit* findBox() const { return m_findBox; }
    QComboBox* zoomBox() const { return m_zoom; }
    QPageLayout pageLayout() const;
    // The page and box of the last match; page -1 before the first search.
    int foundPage() const { return m_foundPage; }
    QRectF foundBox() const { return m_foundBox; }

    static QString fileFilter(ExportKind kind);

    // A prepared report kept in a file: saved as it is shown, opened later in this window
    // in place of what it showed. The first two ask for the file name.
    void saveReport();
    void openReport();
    bool saveTo(const QString& fileName);
    bool openFile(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolBar();
    void buildCentre();
    void updatePageControls();
    void zoomChosen(int index);
    void zoomTyped();
    void showZoom(int percent);
    void printPages(QPrinter& printer);
    QPrinter& printer();

    std::unique_ptr<PreviewDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QString m_title;
    PreviewPageView* m_view = nullptr;
    PreviewThumbnailModel* m_thumbs = nullptr;
    QListView* m_list = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QComboBox* m_zoom = nullptr;
    QLineEdit* m_findBox = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_zoomStatus = nullptr;
    QString m_findText;
    int m_foundPage = -1;
    int m_foundIndex = -1;
    QRectF m_foundBox;
    bool m_syncing = false;
};
