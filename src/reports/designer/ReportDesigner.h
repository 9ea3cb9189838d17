#pragma once

#include "ReportTemplate.h"

#include <QDialog>
#include <functional>

class DesignPropertyPanel;
class QComboBox;
class QGraphicsView;
class QLabel;
class QMenu;
class QUndoStack;
class ReportDataRegistry;
class ReportDesignScene;

// The report designer: the page of a template with its bands on a canvas, bands and objects
// added and removed, objects selected, moved and resized with the mouse or the arrow keys on
// a grid, a property editor (the page's paper, orientation and margins when nothing is
// selected), undo and redo, zoom, a preview, and design files to pass a design on. It edits
// the template it is given, in memory.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // Shows how the template prints now (the designer passes its current state).
    using PreviewHook = std::function<void(const ReportTemplate&, QWidget* parent)>;

    ReportDesigner(ReportTemplate* report, const ReportDataRegistry* data,
                   QWidget* parent = nullptr);
    ~ReportDesigner() override;

    static QString objectNameText() { return QStringLiteral("ReportDesigner"); }
    void setPreviewHook(PreviewHook hook) { m_preview = std::move(hook); }

    const ReportTemplate& report() const { return *m_report; }
    ReportDesignScene* scene() const { return m_scene; }
    QGraphicsView* view() const { return m_view; }
    QUndoStack* undoStack() const { return m_undo; }
    DesignPropertyPanel* propertyPanel() const { return m_panel; }

    // Actions (the toolbar and keys call them through the general error handler).
    bool selectObject(const QString& name, bool add = false);
    void selectBand(const QString& name);
    // Moves the selected objects by (dx, dy) in 0.1 mm, inside their bands.
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);
    // Adds an object of that kind to the selected band (or the data band) and selects it.
    void addObject(ReportObjectKind kind);
    void deleteSelection();
    // Adds a band of that kind in its printing place and selects it; a kind that cannot be
    // added is explained in a message and nothing changes.
    bool addBand(ReportBandKind kind);
    // Removes the selected band with its objects (a group header with its footer).
    void deleteBand();
    // Clears the selection, so that the property editor shows the page settings.
    void showPageSettings();
    // Design files hold the design exactly as it is stored in the designs table, so a file
    // made at one school loads at another. The first two ask for the file name.
    void saveDesignFile();
    void openDesignFile();
    bool writeDesignFile(const QString& fileName);
    // Replaces the design with the file's (one undo step); false with a message when the
    // file is not a design or the user keeps the current one.
    bool readDesignFile(const QString& fileName);
    static QString designFileFilter();
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoomPercent; }
    void setGrid(double grid);
    double grid() const;
    void preview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(class QToolBar* bar);
    void apply(const ReportTemplate& report);
    void commit(const QString& text, const ReportTemplate& after, const QString& mergeKey = {});
    void refreshPanel();
    void onDragged(const QList<QPair<QPair<int, int>, QRectF>>& geometry);
    void onObjectEdited(const ReportObject& object, const QString& what);
    void onBandEdited(const ReportBand& band, const QString& what);
    void onPageEdited(const ReportTemplate& page, const QString& what);
    void updateBandActions();
    QString uniqueName(const QString& stem) const;
    int targetBand() const;

    ReportTemplate* m_report;
    const ReportDataRegistry* m_data;
    PreviewHook m_preview;
    ReportDesignScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    DesignPropertyPanel* m_panel = nullptr;
    QUndoStack* m_undo = nullptr;
    QComboBox* m_zoom = nullptr;
    QMenu* m_bandMenu = nullptr;
    QLabel* m_hint = nullptr;
    int m_zoomPercent = 100;
    bool m_panelEditing = false;
};
