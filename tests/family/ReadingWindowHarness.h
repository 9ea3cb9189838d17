#pragma once

// A mock-exam reading window under test: a fresh data folder, the scripted dialogs, the
// window, and the operator's moves on it (choosing, scanning a folder of drawn sheets,
// picking a result row), plus what the result table holds. Used by the shared window tests
// and by each family's own.

#include "MockExamReadingWindow.h"
#include "Query.h"
#include "ScriptedDialogService.h"
#include "YgsTestData.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace familytest {

using Sheets = QList<QPair<ygstest::Marks, SheetRenderer::Sheet>>;

class ReadingWindowHarness {
public:
    // A fresh data folder; `resultTable` is the family's result table in SQL.
    void setUp(const QString& resultTable) {
        m_resultTable = resultTable;
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
        QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
        m_dialogs = std::make_unique<ScriptedDialogService>();
    }
    void open(MockExamReadingWindow* window) {
        m_win = window;
        m_win->show();
    }
    void tearDown() {
        if (m_win)
            m_win->close();
        QTRY_VERIFY(m_win.isNull());
        m_dialogs.reset();
        m_dm.reset();
        m_dir.reset();
    }

    TDM& dm() const { return *m_dm; }
    ScriptedDialogService& dialogs() const { return *m_dialogs; }
    MockExamReadingWindow* window() const { return m_win; }
    bool closed() const { return m_win.isNull(); }
    QLabel* label(const char* name) const { return m_win->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const {
        return m_win->findChild<QPushButton*>(QLatin1String(name));
    }
    QComboBox* combo(const QString& name) const { return m_win->findChild<QComboBox*>(name); }
    QTableView* grid() const { return m_win->findChild<QTableView*>(QStringLiteral("gridSonuc")); }

    // The first item that starts with `textStart` (the first item for an empty text), chosen
    // as the operator does.
    void choose(QComboBox* box, const QString& textStart) {
        int index = 0;
        if (!textStart.isEmpty()) {
            index = -1;
            for (int i = 0; i < box->count(); ++i) {
                if (box->itemText(i).startsWith(textStart)) {
                    index = i;
                    break;
                }
            }
        }
        QVERIFY2(index >= 0, qPrintable(textStart));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void selectExam(int sinif, const QString& code, const QString& branch = {}) {
        choose(combo(QStringLiteral("SinifCombo")), QStringLiteral("%1. Sınıflar").arg(sinif));
        choose(combo(QStringLiteral("SinavCombo")), code + QLatin1Char(' '));
        choose(combo(QStringLiteral("SubeCombo")), branch);
    }
    // The sheets drawn into a new folder ("001.png", ...; the camera's noise from `seed` on),
    // the folder chosen through the device list, scanning started.
    void startFolder(const Sheets& sheets, int seed) {
        const QString folder = m_dir->path() + QStringLiteral("/forms%1").arg(++m_folders);
        QVERIFY(QDir().mkpath(folder));
        int i = 0;
        for (const auto& s : sheets) {
            ++i;
            ygstest::writeSheet(folder, QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')),
                                s.first, static_cast<std::uint32_t>(seed + i), s.second);
        }
        // Choosing the folder entry asks for the folder at once.
        m_dialogs->queueFileName(folder);
        choose(combo(QStringLiteral("cbDevices")), MockExamReadingWindow::folderEntryText());
        QVERIFY(m_win->isCameraOn());
        QCOMPARE(m_dialogs->pendingFileNames(), 0);
        button("btnTarama")->click();
        QVERIFY(m_win->isScanning());
        QCOMPARE(button("btnTarama")->text(), QStringLiteral("Durdur"));
    }
    // Where the student's row stands in the results grid, or -1.
    int gridRow(int number) const {
        QTableView* view = grid();
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 2).data().toInt() == number)
                return r;
        return -1;
    }
    // A click on the student's row of the results grid.
    void pickRow(int number) {
        const int r = gridRow(number);
        QVERIFY2(r >= 0, qPrintable(QStringLiteral("no row of %1").arg(number)));
        QTableView* view = grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(r, 4)).center());
    }

    int results(int sinif) const {
        return ygstest::firstNumber(*m_dm,
                                    QStringLiteral("Select count(*) From %1 Where Sinif = %2")
                                        .arg(m_resultTable)
                                        .arg(sinif));
    }
    // The student's result row, field names upper case.
    QVariantMap row(int number) const { return ygstest::resultRow(*m_dm, m_resultTable, number); }

private:
    QString m_resultTable;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QPointer<MockExamReadingWindow> m_win;
    int m_folders = 0;
};

} // namespace familytest
