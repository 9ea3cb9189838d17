#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;
class Query;
class Table;

// Small pieces the YGS and YKS reading windows share: their fonts and labels, the student's
// photo, and the two deletes of listed results.
class ReadingWindowParts {
public:
    // The ruler above the key and answer lines: "1234567890" four times.
    static QString ruler();
    // The bold fixed-width font of keys and answers.
    static QFont fixedFont(int pointSize);
    // A framed, centred, bold value cell of a score table, showing "0".
    static QLabel* valueLabel(const QString& objectName);
    // The window's blue heading.
    static QLabel* heading(const QString& text);
    // The register's JPEG picture scaled into the label, or nothing.
    static void showPhoto(QLabel* label, const QByteArray& jpeg);

    // "<AD> <Soyad> Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?" on the current
    // result row; on Yes the row is deleted. False when nothing was deleted.
    static bool deleteCurrent(Table& results, QWidget* owner, const QString& title);
    // "<code>Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?"; on Yes every result of the
    // exam in that class goes (`resultTable` is YGSSonuc or YKSSonuc). False when cancelled.
    static bool deleteExamResults(Table& results, Query& query, const QString& resultTable,
                                  const QString& code, int sinif, QWidget* owner,
                                  const QString& title);
};
