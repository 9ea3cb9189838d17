/*
 * A window that lists the rows of the last sendsShown() sends from SmsSendLog in a read-only
 * eight-column grid. The constructor builds the caption and the grid and then calls reload. reload
 * can be called again to refresh, and it rebuilds every item from a fresh query.
 */
#include "SmsSendLogView.h"

#include "SmsSendLog.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

SmsSendLogView::SmsSendLogView(Database& db, QWidget* parent)
    : QWidget(parent), m_db(db), m_grid(new QTableWidget(this)) {
    setObjectName(QStringLiteral("SmsSendLogView"));
    setWindowTitle(QStringLiteral("SON GÖNDERİMLER"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(
        QStringLiteral("Son %1 gönderimde gönderilen mesajlar (en yenisi üstte)").arg(sendsShown()),
        this);
    layout->addWidget(caption);
    m_grid->setObjectName(QStringLiteral("GridGonderimler"));
    m_grid->setColumnCount(8);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Gönderim"), QStringLiteral("Zaman"),
                                       QStringLiteral("Firma"), QStringLiteral("Numara"),
                                       QStringLiteral("Telefon"), QStringLiteral("Mesaj"),
                                       QStringLiteral("Durum"), QStringLiteral("Yanıt")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // The message column takes the width that is left over.
    m_grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);
    resize(1000, 480);
    reload();
}

void SmsSendLogView::reload() {
    const QList<SmsSendEntry> entries = SmsSendLog(m_db).last(sendsShown());
    m_grid->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const SmsSendEntry& e = entries[r];
        // The stored time is parsed and shown day first. A text in another format parses to an
        // invalid QDateTime, which shows as an empty cell.
        const QDateTime when = QDateTime::fromString(e.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The order must follow the header labels: status comes before the gateway's answer here,
        // unlike the column order of the record.
        const QStringList cells = {QString::number(e.batch),
                                   when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                   SmsGateways::displayName(SmsGateways::fromGid(e.gateway)),
                                   QString::number(e.studentNo),
                                   e.number,
                                   e.message,
                                   e.status,
                                   e.response};
        for (int c = 0; c < cells.size(); ++c) {
            // The grid owns each item it is given, and an item it replaces is deleted.
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]); // long messages are cut in the grid
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->resizeColumnsToContents();
    // Set again after the sizing, so the message column still stretches across the rest of the
    // width.
    m_grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    m_grid->resizeRowsToContents();
}
