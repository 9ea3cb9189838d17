#pragma once

#include <QDialog>

class QTableView;
class QToolButton;
class StoredDesignActions;
class TableModel;

// The design picker: the stored designs of the current report kind with the buttons to
// add, rename, copy, run and delete them. Opened from a reports window it picks: a double
// click or Enter chooses the design the next print of that kind uses.
class TRapor : public QDialog {
    Q_OBJECT
public:
    explicit TRapor(StoredDesignActions* actions, QWidget* parent = nullptr);

    static QString objectNameText() { return QStringLiteral("Rapor"); }
    // The confirmation text of "Sil".
    static QString deleteQuestion() {
        return QStringLiteral("KAYIT SİLİNECEK.  Onaylıyormusunuz?");
    }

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
    void openNaming(int mode, const QString& name);

    StoredDesignActions* m_actions;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};
