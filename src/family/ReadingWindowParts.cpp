#include "ReadingWindowParts.h"

#include "DialogService.h"
#include "Query.h"
#include "Table.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

QString ReadingWindowParts::ruler() {
    return QStringLiteral("1234567890").repeated(4);
}

QFont ReadingWindowParts::fixedFont(int pointSize) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

QLabel* ReadingWindowParts::valueLabel(const QString& objectName) {
    auto* l = new QLabel(QStringLiteral("0"));
    l->setObjectName(objectName);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(58);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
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
    QPixmap photo;
    if (!jpeg.isEmpty())
        photo.loadFromData(jpeg);
    if (photo.isNull())
        label->clear();
    else
        label->setPixmap(
            photo.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool ReadingWindowParts::deleteCurrent(Table& results, QWidget* owner, const QString& title) {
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
    if (results.state() != Table::State::Browse)
        results.cancel();
    q.close();
    q.clear();
    q.add(QStringLiteral("Delete From %1 Where(SinavKd = :kod)").arg(resultTable));
    q.add(QStringLiteral("And (Sinif= :sinif)"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.execute();
    results.refresh();
    return true;
}
