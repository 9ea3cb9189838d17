#pragma once

#include "FolderTally.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The end of a folder of scanned sheets: how many were stored, how many not and which files,
// each with its reason. "Formu Göster" puts the chosen file's painted sheet into the reading
// window's sheet view. Not modal: the operator looks at the sheet view beside it.
class FolderSummaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit FolderSummaryDialog(QWidget* parent);

    void setTally(const FolderTally& tally);
    QListWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

signals:
    // Row of the refused file to show, in the order of FolderTally::refused().
    void showRequested(int row);

private:
    void showChosen();

    QLabel* m_summary = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_showBtn = nullptr;
};
