/*
 * Thin wrappers over the reading-window kit for fonts, value labels and photos, plus the blue
 * heading. Two confirmed deletes of result rows follow: the current row through the table, and a
 * whole exam in a class through an SQL delete.
 */
#include "ReadingWindowParts.h"

#include "DialogService.h"
#include "Query.h"
#include "ReadingWindowKit.h"
#include "Table.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

QString ReadingWindowParts::ruler() {
    // Forty digits, so positions in the key and answer lines below can be read off by tens.
    return QStringLiteral("1234567890").repeated(4);
}

QFont ReadingWindowParts::fixedFont(int pointSize) {
    return ReadingWindowKit::fixedFont(pointSize);
}

QLabel* ReadingWindowParts::valueLabel(const QString& objectName) {
    return ReadingWindowKit::valueLabel(objectName, 58);
}

QLabel* ReadingWindowParts::heading(const QString& text) {
    auto* heading = new QLabel(text);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color:#003399"));
    return heading;
}

void ReadingWindowParts::showPhoto(QLabel* label, const QByteArray& jpeg) {
    ReadingWindowKit::showPhoto(label, jpeg);
}

bool ReadingWindowParts::deleteCurrent(Table& results, QWidget* owner, const QString& title) {
    // An empty table or one with no current row asks no question and deletes nothing.
    if (results.recordCount() == 0 || results.recNo() < 0)
        return false;
    const QString text = results.asString(QStringLiteral("AD")) + QLatin1Char(' ') +
                         results.asString(QStringLiteral("Soyad")) +
                         QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?");
    if (!DialogService::instance().question(owner, title, text))
        return false;
    results.remove();
    return true;
}

bool ReadingWindowParts::deleteExamResults(Table& results, Query& q, const QString& resultTable,
                                           const QString& code, int sinif, QWidget* owner,
                                           const QString& title) {
    if (!DialogService::instance().question(
            owner, title,
            code + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?")))
        return false;
    // Any pending edit on the table is dropped first. The delete goes to the database directly,
    // and refresh then reloads the table.
    if (results.state() != Table::State::Browse)
        results.cancel();
    q.close();
    q.clear();
    // The table name is inserted with arg(), while the exam code and class are bound as
    // parameters.
    q.add(QStringLiteral("Delete From %1 Where(SinavKd = :kod)").arg(resultTable));
    q.add(QStringLiteral("And (Sinif= :sinif)"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.execute();
    results.refresh();
    return true;
}
