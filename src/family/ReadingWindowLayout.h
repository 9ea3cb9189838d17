#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class ExamSelectors;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;
class ScanSession;
class Table;
class TDM;

// The layout the YGS and YKS reading windows share: on the left the heading, the class,
// exam and branch choosers, the camera row, the preview and the painted sheet, the status
// line, the family's answer panel and the reading-settings panel; on the right the family's
// result panel, the results grid, the count line, the evaluation's progress bar and the
// action buttons. The actions go through the window's ActionGuard.
class ReadingWindowLayout {
public:
    struct Actions {
        std::function<void()> classChosen;
        std::function<void()> examChosen;
        std::function<void()> branchChosen;
        std::function<void()> deleteOne;
        std::function<void()> deleteAll;
        std::function<void()> evaluate;
        // The operator picked a result row (a click, or the arrow keys in the grid).
        std::function<void()> rowChosen;
    };
    struct Widgets {
        QTableView* grid = nullptr;       // "gridSonuc"
        QLabel* count = nullptr;          // "LOgrSay"
        QProgressBar* progress = nullptr; // "PG", hidden
        QPushButton* deleteOne = nullptr; // "btnSil"
        QPushButton* deleteAll = nullptr; // "btnTumunuSil"
        QPushButton* evaluate = nullptr;  // "btnDegerlendir"
    };
    static Widgets build(QWidget* window, const QString& heading, ExamSelectors& selectors,
                         ScanSession& session, QWidget* answerPanel, QWidget* resultPanel,
                         Table* results, const QString& deleteAllCaption, const Actions& actions);

    // The student block at the top of a result panel: photo, name, number, class-branch and
    // booklet ("imgResim", "LOgrAd", "LOgrNo", "LSube", "LKT") in rows 0 to 3 of `grid`.
    struct Student {
        QLabel* photo = nullptr;
        QLabel* name = nullptr;
        QLabel* number = nullptr;
        QLabel* classBranch = nullptr;
        QLabel* booklet = nullptr;

        void show(const QByteArray& jpeg, const QString& ad, const QString& soyad, int ogrNo,
                  const QString& sinif, const QString& sube) const;
        // Nothing of an earlier student stays: no photo, name, number, class or booklet.
        void clear() const;
        // A number that is not stored: the fields cleared, the number, and in the name
        // "Öğrenci Bulunamadı." for a number that is nowhere in the register, or "… Nolu
        // öğrenci seçili şubede değil" / "… seçili sınıfta değil" for a student outside the
        // chosen branch or class (`sinif` 0 and an empty `sube` mean not chosen). Returns the
        // reason for the status line; `outside` tells whether the student is in the register
        // outside the choice.
        QString showNotFound(TDM& dm, const QString& numberText, int sinif, const QString& sube,
                             bool* outside = nullptr) const;
    };
    static Student addStudent(QGridLayout* grid);
};
