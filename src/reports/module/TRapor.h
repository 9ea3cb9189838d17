#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QTableView;
class QToolButton;
class ReportDesignStore;
class ReportModuleWindows;
class TableModel;
struct ReportWindowDesign;

// The design picker: the stored designs of the current report kind with the buttons to
// add, rename, copy, run and delete them. Opened from a reports window it picks: a double
// click or Enter chooses the design the next print of that kind uses.
class TRapor : public QDialog {
    Q_OBJECT
public:
    TRapor(ReportDesignStore* store, ReportModuleWindows* windows, QWidget* parent = nullptr);

    static QString objectNameText() { return QStringLiteral("Rapor"); }
    // The confirmation text of "Sil".
    static QString deleteQuestion() {
        return QStringLiteral("KAYIT SİLİNECEK.  Onaylıyormusunuz?");
    }

    // The design box button of a reports window: shows the designs of the current kind
    // when it is one of `windowKinds`, runs the picker modally and, once a design has been
    // picked, puts the current design's name into the window's box. Returns the picked flag.
    // The picker opens at any time: with a kind of the window printed last it shows that
    // kind's designs, else the window's first kind; its "Rapor Türü" list (the kinds by
    // `captions`, the window's button texts) changes the kind shown.
    static bool pickFor(ReportDesignStore* store, ReportModuleWindows* windows,
                        ReportWindowDesign& window, const QStringList& windowKinds, QWidget* parent,
                        const QStringList& captions = {});

    // The kinds offered by the "Rapor Türü" list; none: the list stays hidden.
    void setKinds(const QStringList& kinds, const QStringList& captions);
    QComboBox* kindBox() const { return m_kindBox; }

    // Actions of the buttons (run through the general error handler).
    void newDesign();
    void changeDesign();
    void copyDesign();
    void runDesign();
    void deleteDesign();
    // Double click on the grid, or Enter.
    void choose();

    QTableView* grid() const { return m_grid; }
    TableModel* model() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* button(const char* objectName, const QString& text, int icon);
    bool hasDesigns() const;

    ReportDesignStore* m_store;
    ReportModuleWindows* m_windows;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_kindBox = nullptr;
};
