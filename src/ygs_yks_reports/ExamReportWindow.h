#pragma once

#include "ExamReportFamily.h"
#include "ReportDesignStore.h"
#include "ReportRequest.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class ReportDataRegistry;
class ReportHandlerRegistry;
class ReportModuleWindows;
class TDM;
class Table;

// The reports window of the YGS and YKS families: the selection (class, exam, branch,
// student, booklet, test, sort order), the eight report buttons and the design box. Each
// button runs the family's report job (the one print-report runs), then the design
// selection of its kind and the preview. TYGSRAP and TYKSRAP differ only in their family.
class ExamReportWindow : public QWidget {
    Q_OBJECT
public:
    ExamReportWindow(TDM& dm, const ExamReportFamily& family, QWidget* parent = nullptr);
    ~ExamReportWindow() override;

    const ExamReportFamily& family() const { return m_family; }

    // Tests put a recording module (and a store of their own) in place; the window does not
    // own them.
    void setReportModule(ReportDesignStore* store, ReportModuleWindows* windows);
    ReportDesignStore* designStore() const { return m_store; }

    // What a press of the button of `kind` asks the job for: the boxes as they are now.
    ReportRequest request(const QString& kind) const;
    // Kind key of the item statistics report, printed by job (family, this key).
    static QString itemAnalysisKind() { return QStringLiteral("MaddeAnaliz"); }

    // A report button (run through the general error handler when pressed).
    void print(const QString& kind);
    // The "(...)" button of the design box.
    void pickDesign();
    // Another class chosen: filters the exam list and the student list by it.
    void classChosen();

    // Fills the exam and student lists from the shared tables as they are filtered.
    void refreshLists();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A filter of a shared table as it was before this window set its own.
    struct SavedFilter {
        bool saved = false;
        QString filter;
        bool filtered = false;
        QString ours;
    };

    void buildUi();
    QWidget* buildSelection();
    QWidget* buildButtons();
    void setTableFilter(Table* table, SavedFilter& saved, const QString& filter);
    void switchTableFilterOff(Table* table, SavedFilter& saved);
    void restoreTableFilter(Table* table, SavedFilter& saved);
    QString examValue() const;
    QString studentValue() const;

    TDM& m_dm;
    const ExamReportFamily& m_family;

    // The module this window prints through unless a test put one in place.
    std::unique_ptr<ReportDataRegistry> m_ownData;
    std::unique_ptr<ReportHandlerRegistry> m_ownHandlers;
    std::unique_ptr<ReportModuleWindows> m_ownWindows;
    ReportDesignStore* m_store = nullptr;
    ReportModuleWindows* m_windows = nullptr;
    ReportWindowDesign m_design;

    SavedFilter m_examFilter;
    SavedFilter m_studentFilter;

    QComboBox* m_sinif = nullptr;
    QComboBox* m_sinav = nullptr;
    QLineEdit* m_sube = nullptr;
    QComboBox* m_numara = nullptr;
    QComboBox* m_ktur = nullptr;
    QComboBox* m_ders = nullptr;
    QComboBox* m_siralama = nullptr;
    QLineEdit* m_raporAd = nullptr;
};
