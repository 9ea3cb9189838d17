/*
 * Reads and writes the last import's mapping boxes in an INI file through QSettings, one group for
 * each import window. Each read starts from a default mapping and overwrites only the keys
 * present. It returns nothing unless the group holds the key of its required column. Each call
 * opens its own QSettings on the path, which saves its writes when it is destroyed at the end of
 * the call.
 */
#include "ImportMemory.h"

#include <QDir>
#include <QSettings>

namespace {
const QString kStudents = QStringLiteral("OgrenciAktarma");
const QString kKeys = QStringLiteral("SinavAktarma");
} // namespace

ImportMemory::ImportMemory(const QString& dataDir) : m_path(QDir(dataDir).filePath(fileName())) {}

std::optional<StudentImportMapping> ImportMemory::students() const {
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(kStudents);
    // The student number column is the one box an import cannot do without, so a group lacking it
    // counts as never saved.
    if (!s.contains(QStringLiteral("OgrNo")))
        return std::nullopt;
    StudentImportMapping m;
    // An absent key leaves the field at its default; for example, a file without Sube keeps "0",
    // which means unmapped.
    auto read = [&s](const char* name, QString& into) {
        into = s.value(QString::fromLatin1(name), into).toString();
    };
    read("Sayfa", m.sheet);
    read("BasSatir", m.firstRow);
    read("OgrNo", m.number);
    read("OgrAd", m.name);
    read("OgrSoyad", m.surname);
    read("Sinif", m.className);
    read("Sube", m.branch);
    read("VeliTel", m.parentPhone);
    return m;
}

void ImportMemory::rememberStudents(const StudentImportMapping& m) {
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(kStudents);
    s.setValue(QStringLiteral("Sayfa"), m.sheet);
    s.setValue(QStringLiteral("BasSatir"), m.firstRow);
    s.setValue(QStringLiteral("OgrNo"), m.number);
    s.setValue(QStringLiteral("OgrAd"), m.name);
    s.setValue(QStringLiteral("OgrSoyad"), m.surname);
    s.setValue(QStringLiteral("Sinif"), m.className);
    s.setValue(QStringLiteral("Sube"), m.branch);
    s.setValue(QStringLiteral("VeliTel"), m.parentPhone);
}

std::optional<AnswerKeyImportSettings> ImportMemory::answerKeys() const {
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(kKeys);
    if (!s.contains(QStringLiteral("SinavNo")))
        return std::nullopt;
    AnswerKeyImportSettings k;
    k.codeColumn = s.value(QStringLiteral("SinavNo"), k.codeColumn).toString();
    k.nameColumn = s.value(QStringLiteral("SinavAd"), k.nameColumn).toString();
    k.keyColumn = s.value(QStringLiteral("CevapBas"), k.keyColumn).toString();
    // Here firstRow is stored as a number, not as text as for students, and toInt turns an
    // unreadable value into 0. lastRow is not read, so it stays 0.
    k.firstRow = s.value(QStringLiteral("BasSatir"), k.firstRow).toInt();
    k.sheet = s.value(QStringLiteral("Sayfa"), k.sheet).toString();
    return k;
}

void ImportMemory::rememberAnswerKeys(const AnswerKeyImportSettings& k) {
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(kKeys);
    s.setValue(QStringLiteral("SinavNo"), k.codeColumn);
    s.setValue(QStringLiteral("SinavAd"), k.nameColumn);
    s.setValue(QStringLiteral("CevapBas"), k.keyColumn);
    s.setValue(QStringLiteral("BasSatir"), k.firstRow);
    s.setValue(QStringLiteral("Sayfa"), k.sheet);
}
