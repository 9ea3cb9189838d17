/*
 * Recognises the title row of a class list by folding each title to a bare key and looking it up
 * in a table of known titles, built once on first use. find scans up to SearchedRows rows from the
 * top of the used range and keeps the first column of each known field. The first row that names
 * the student number and another field becomes a mapping of 1-based texts.
 */
#include "StudentHeaderRow.h"

#include "SheetContents.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Lower case without Turkish letters, spaces or punctuation: "Öğrenci No:" -> "ogrencino".
QString key(const QString& title) {
    QString folded;
    for (const QChar c : title) {
        switch (c.unicode()) {
        // Dotted and dotless i, upper and lower case, all fold to i, so "ADI", "Adı" and "Adi"
        // give the same key.
        case u'İ':
        case u'I':
        case u'ı':
        case u'i':
            folded += u'i';
            break;
        case u'Ş':
        case u'ş':
            folded += u's';
            break;
        case u'Ğ':
        case u'ğ':
            folded += u'g';
            break;
        case u'Ü':
        case u'ü':
            folded += u'u';
            break;
        case u'Ö':
        case u'ö':
            folded += u'o';
            break;
        case u'Ç':
        case u'ç':
            folded += u'c';
            break;
        default:
            // Spaces, dots and colons are dropped here, so "Öğr. No" and "Ogr No" both give
            // "ogrno".
            if (c.isLetterOrNumber())
                folded += c.toLower();
        }
    }
    return folded;
}

const QHash<QString, QString>& titles() {
    // Built once, on the first call, under C++'s rule for function-local statics.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        auto add = [&m](const char* field, std::initializer_list<const char*> names) {
            for (const char* n : names)
                m.insert(key(QString::fromUtf8(n)), QString::fromLatin1(field));
        };
        // "Sıra No" counts the rows of the list; it is no student number.
        add("OgrNo", {"No", "Numara", "Numarası", "Öğrenci No", "Öğrenci Numarası", "Okul No",
                      "Okul Numarası", "Öğr. No", "Ogr No", "OgrNo"});
        add("OgrAd", {"Ad", "Adı", "Öğrenci Adı", "İsim", "İsmi", "Adi"});
        add("OgrSoyad", {"Soyad", "Soyadı", "Öğrenci Soyadı", "Soyisim", "Soyismi"});
        add("Sinif", {"Sınıf", "Sınıfı", "Sınıf Seviyesi", "Seviye"});
        add("Sube", {"Şube", "Şubesi", "Şb", "Şb."});
        add("VeliTel", {"Veli Tel", "Veli Tel.", "Veli Telefon", "Veli Telefonu", "Veli Tel No",
                        "Veli Cep", "Veli Cep Tel", "Veli Cep Telefonu", "Veli GSM", "VeliTel"});
        return m;
    }();
    return map;
}

} // namespace

QString StudentHeaderRow::fieldOf(const QString& title) {
    return titles().value(key(title));
}

std::optional<StudentHeaderRow::Found> StudentHeaderRow::find(const SheetContents& sheet) {
    const CellRange used = sheet.usedRange();
    if (used.isEmpty())
        return std::nullopt;
    // With a used range starting at 0-based row 3, rows 3..17 are searched, or fewer if the sheet
    // ends earlier.
    const int lastRow = std::min(used.lastRow, used.firstRow + SearchedRows - 1);
    for (int r = used.firstRow; r <= lastRow; ++r) {
        QHash<QString, int> columns; // field -> 0-based column, the first title wins
        for (int c = used.firstColumn; c <= used.lastColumn; ++c) {
            const QString field = fieldOf(sheet.cellText(r, c));
            if (!field.isEmpty() && !columns.contains(field))
                columns.insert(field, c);
        }
        // A row with only "No" is passed over, and so is one with names but no number column.
        if (!columns.contains(QStringLiteral("OgrNo")) || columns.size() < 2)
            continue;
        Found found;
        found.row = r + 1;
        StudentImportMapping& m = found.mapping;
        auto column = [&columns](const char* field) {
            const int c = columns.value(QString::fromLatin1(field), -1);
            // An unmapped field gives -1 + 1 = 0, the value the mapping treats as unmapped.
            return QString::number(c + 1); // 0 when the field has no title
        };
        m.firstRow = QString::number(r + 2);
        // Titles on 0-based row 0 give firstRow "2". lastRow is never below that row, so a sheet
        // of titles alone still yields a one-row range.
        m.lastRow = QString::number(std::max(used.lastRow + 1, r + 2));
        m.number = column("OgrNo");
        m.name = column("OgrAd");
        m.surname = column("OgrSoyad");
        m.className = column("Sinif");
        m.branch = column("Sube");
        m.parentPhone = column("VeliTel");
        return found;
    }
    return std::nullopt;
}
