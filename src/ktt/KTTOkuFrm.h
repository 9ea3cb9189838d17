#pragma once

#include "KttExam.h"
#include "KttSheetScorer.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ReadingStudents;
class QTableView;
class QToolButton;
class ScanSession;
class SoundPlayer;
class TDM;
class TableModel;

// The KTT reading window: the operator chooses lesson, exam and optionally a branch, switches
// the camera (or a folder of scanned sheets) on and starts scanning. Every scan tick reads the
// latest frame; a recognised sheet is decoded, its student found, scored and stored, and shown
// with the band picture and sound.
//
// Its code is in three files: KTTOkuFrmLayout.cpp builds the layout, KTTOkuFrmSelectors.cpp
// fills the selectors and sets the filters of the data module, KTTOkuFrm.cpp reads the sheets
// and answers the operator's actions on the results.
class TKTTOkuFrm : public QWidget {
    Q_OBJECT
public:
    explicit TKTTOkuFrm(TDM& dm, QWidget* parent = nullptr);
    ~TKTTOkuFrm() override;

    // Replaces the sound player (the window keeps ownership of its own player only).
    void setSoundPlayer(SoundPlayer* player);
    // Program directory the "ses" folder is looked up in (the executable's folder by default).
    void setProgramDir(const QString& dir) { m_programDir = dir; }

    // Text of the device list's entry that reads scanned sheet images from a folder.
    static QString folderEntryText();

    bool isScanning() const;
    bool isCameraOn() const;
    bool isReEvaluating() const;
    const KttStoreResult& lastResult() const { return m_last; }

public slots:
    // One scan tick: reads the latest frame of the session (the next image in folder mode).
    void scanTick();
    void previewTick();
    // Refills the device list; never touches a running session.
    void refreshDevices();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void fillLessons();
    void fillExams();
    void fillBranches();
    void refreshLists();

    void lessonChosen();
    void examChosen();
    void branchChosen();

    // Checks the choices and sets the filters before the session starts scanning.
    bool prepareScan();
    void readFrame(const cv::Mat& frame);

    void deleteOne();
    void deleteAll();
    void reEvaluate();
    void toggleBigPanel();

    // Lesson and exam chosen; otherwise shows the message, focuses the selector, false.
    bool checkLessonAndExam();
    // The chosen exam as it stands now in the exam table (keys may have been corrected since
    // it was chosen); falls back to the values taken when it was chosen.
    KttExam currentExam();
    bool hasBranch() const;
    void applyResultFilter();

    void showStored(const KttStoreResult& r);
    // The result row the operator picked in the grid, in the student, strings and counters.
    void showChosenRow();
    // A sheet without a stored result: no name, photo or counts of an earlier sheet remain.
    void clearStudent();
    void showBand(KttBand band);
    void setCounters(const QString& ss, const QString& d, const QString& y, const QString& n,
                     const QString& yuzde, const QString& puan);
    void message(const QString& text);

    TDM& m_dm;
    KttSheetScorer m_scorer;
    ReadingStudents* m_students; // the window's own cursor on the students
    std::optional<KttExam> m_exam;
    KttStoreResult m_last;
    QString m_programDir;
    QString m_numberText = QStringLiteral("0");
    QString m_booklet;
    QString m_answers;

    ScanSession* m_session = nullptr;

    QComboBox* m_ders = nullptr;
    QComboBox* m_sinav = nullptr;
    QComboBox* m_sube = nullptr;

    QLabel* m_photo = nullptr;
    QLabel* m_nameLbl = nullptr;
    QLabel* m_noLbl = nullptr;
    QLabel* m_classLbl = nullptr;

    QToolButton* m_zoomBtn = nullptr;
    QLabel* m_ruler = nullptr;
    QLabel* m_bookletLbl = nullptr;
    QLabel* m_answersLbl = nullptr;
    QLabel* m_keyLbl = nullptr;
    QLabel* m_checkLbl = nullptr;

    QFrame* m_bigPanel = nullptr;
    QLabel* m_bigAnswers = nullptr;
    QLabel* m_bigKey = nullptr;
    QLabel* m_bigCheck = nullptr;

    QLabel* m_ssLbl = nullptr;
    QLabel* m_dLbl = nullptr;
    QLabel* m_yLbl = nullptr;
    QLabel* m_nLbl = nullptr;
    QLabel* m_yuzdeLbl = nullptr;
    QLabel* m_puanLbl = nullptr;
    QLabel* m_bandPic = nullptr;

    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_deleteAllBtn = nullptr;
    QPushButton* m_reEvalBtn = nullptr;
    QProgressBar* m_progress = nullptr;
};
