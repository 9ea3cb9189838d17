#pragma once

// A family's exam definitions under test: a fresh data folder, the scripted dialogs and the
// exam list window (`List`: TYGSSNV, TYKSSNV) open, with the list's and the detail window's
// controls at hand. A Qt Test class inherits it after QObject and calls openList() in init()
// and closeList() in cleanup().

#include "ScriptedDialogService.h"
#include "TDM.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

template <class List> class DefinitionsWindowFixture {
protected:
    void openList() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
        QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
        m_dialogs = std::make_unique<ScriptedDialogService>();
        m_list = new List(*m_dm);
        m_list->show();
    }
    void closeList() {
        if (m_list)
            m_list->close();
        QTRY_VERIFY(m_list.isNull());
        m_dialogs.reset();
        m_dm.reset();
        m_dir.reset();
    }

    QPushButton* detailButton(const char* name) {
        return m_list->detailWindow()->template findChild<QPushButton*>(QLatin1String(name));
    }
    QPushButton* listButton(const char* name) {
        return m_list->template findChild<QPushButton*>(QLatin1String(name));
    }
    template <typename T> T* detail(const char* name) {
        return m_list->detailWindow()->template findChild<T*>(QLatin1String(name));
    }
    // The class chosen in `box` as the operator does.
    static void chooseClass(QComboBox* box, int value) {
        const int i = box->findData(value);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QPointer<List> m_list;
};
