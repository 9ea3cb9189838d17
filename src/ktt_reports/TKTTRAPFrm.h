#pragma once

#include "ReportDesignStore.h"
#include "ReportJobs.h"

#include <QMap>
#include <QWidget>
#include <memory>

class KttLookupBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class ReportDataRegistry;
class ReportHandlerRegistry;
class ReportModuleWindows;
class TDM;

// "KONU TARAMA TESTLERİ SINAV RAPORLARI": the teacher chooses a lesson, an exam, a class,
// branch, student, booklet and sort order, and prints one of the KTT reports. Each button
// runs the family's job of its kind (the same one print-report runs), then the design
// selection of that kind, then the preview.
class TKTTRAPFrm : public QWidget {
    Q_OBJECT
public:
    explicit TKTTRAPFrm(TDM& dm, QWidget* parent = nullptr);
    ~TKTTRAPFrm() override;

    static QString objectNameText() { return QStringLiteral("KTTRAPFrm"); }
    static QString heading() { return QStringLiteral("KONU TARAMA TESTLERİ SINAV RAPORLARI"); }

    // Tests put a recording one in place; nullptr goes back to the window's own.
    void setModuleWindows(ReportModuleWindows* windows);
    ReportModuleWindows* moduleWindows() const { return m_windows; }

    // The button of a report kind (RAPOR.FLAG).
    void print(const QString& kind);
    // The button beside the design box.
    void pickDesign();
    // The lesson box closed: the exam box offers that lesson's exams.
    void lessonClosedUp();
    // Re-reads the lessons, exams and students into the lookup boxes.
    void reloadLists();

    // The selection of the boxes as a job reads it.
    ReportRequest request(const QString& kind) const;
    bool isBusy() const { return m_busy; }
    QString lastKind() const { return m_lastKind; }

    KttLookupBox* lessonBox() const { return m_ders; }
    KttLookupBox* examBox() const { return m_sinav; }
    KttLookupBox* studentBox() const { return m_numara; }
    QLineEdit* classBox() const { return m_sinif; }
    QLineEdit* branchBox() const { return m_sube; }
    QComboBox* bookletBox() const { return m_ktur; }
    QComboBox* orderBox() const { return m_siralama; }
    QLineEdit* designBox() const { return m_raporAd; }
    QToolButton* designButton() const { return m_designButton; }
    QPushButton* button(const QString& kind) const { return m_buttons.value(kind); }
    QPushButton* closeButton() const { return m_closeButton; }
    QProgressBar* gauge() const { return m_gauge; }

signals:
    // After each result row of the frequency computation, while the user's input waits.
    void frequencyProgress(int done, int total);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildSelection();
    QWidget* buildButtons();
    ReportJobResult runHoldingInput(const ReportJob& job, const ReportRequest& request);
    void setControlsEnabled(bool on);
    void afterRefusal(const QString& message);

    TDM& m_dm;
    // The program-wide design selection state (one for every reports window).
    ReportDesignStore* m_store;
    ReportWindowDesign m_design;
    std::unique_ptr<ReportDataRegistry> m_data;
    std::unique_ptr<ReportHandlerRegistry> m_handlers;
    std::unique_ptr<ReportModuleWindows> m_ownWindows;
    ReportModuleWindows* m_windows = nullptr;
    QString m_lastKind;
    bool m_busy = false;

    KttLookupBox* m_ders = nullptr;
    KttLookupBox* m_sinav = nullptr;
    KttLookupBox* m_numara = nullptr;
    QLineEdit* m_sinif = nullptr;
    QLineEdit* m_sube = nullptr;
    QComboBox* m_ktur = nullptr;
    QComboBox* m_siralama = nullptr;
    QLineEdit* m_raporAd = nullptr;
    QToolButton* m_designButton = nullptr;
    QMap<QString, QPushButton*> m_buttons;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_openSavedButton = nullptr;
    QProgressBar* m_gauge = nullptr;
};
