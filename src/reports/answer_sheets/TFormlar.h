#pragma once

#include "AnswerSheetKind.h"
#include "ReportPreviewWindow.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TDM;
class TableModel;

// "Formlar": prints the answer forms. The form kind is chosen by the radio buttons; the
// pre-coded kinds print one sheet for every student of the list, which "Listele" narrows
// to a class and branch. The list is the data module's student query, opened by the main
// window before this window shows.
class TFormlar : public QWidget {
    Q_OBJECT
public:
    // Opens a file with the system's viewer; true when it was handed over.
    using FileOpener = std::function<bool(const QString& path)>;

    TFormlar(TDM& dm, const QString& programDir, QWidget* parent = nullptr);
    ~TFormlar() override;

    static QString objectNameText() { return QStringLiteral("Formlar"); }
    // The YGS form shipped beside the program.
    static QString ygsFormPath(const QString& programDir);

    // Actions of the buttons (called through the general error handler).
    void listStudents();
    void printForm();

    AnswerSheetKind chosenKind() const;
    void choose(AnswerSheetKind kind);
    QRadioButton* radio(AnswerSheetKind kind) const { return m_radios.value(kind); }
    QLineEdit* classBox() const { return m_class; }
    QLineEdit* branchBox() const { return m_branch; }
    QTableView* grid() const { return m_grid; }
    QPushButton* listButton() const { return m_listButton; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // The preview opened by the last print, while it is open.
    ReportPreviewWindow* preview() const { return m_preview; }
    void setFileOpener(FileOpener opener) { m_openFile = std::move(opener); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    QTableView* makeGrid(TableModel* model);

    TDM& m_dm;
    QString m_programDir;
    FileOpener m_openFile;
    QMap<AnswerSheetKind, QRadioButton*> m_radios;
    QLineEdit* m_class = nullptr;
    QLineEdit* m_branch = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QPushButton* m_listButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPointer<ReportPreviewWindow> m_preview;
};
