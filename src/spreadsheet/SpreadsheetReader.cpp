/*
 * Reads a whole workbook into memory and keeps its parsed sheets for later lookups. open() and
 * openData() first close, check the size limit and pass the bytes to load(), which runs parse() in
 * the isolated loader or in this process and stores the sheets only on success. parse() picks a
 * parser from the leading bytes: orcus for zip packages, freexl for compound files after a
 * password check, or CSV by suffix, and turns every failure into a SpreadsheetError. sheet() and
 * the lookups built on it throw while the reader is closed.
 */
#include "SpreadsheetReader.h"

#include "CsvWorkbookLoader.h"
#include "FreexlWorkbookLoader.h"
#include "IsolatedLoader.h"
#include "OrcusImportFactory.h"
#include "XlsxPackageNormaliser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <exception>
#include <new>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>

namespace {

enum class Container { Zip, Compound, Other };

// Only the leading bytes decide; anything matching neither kind of signature falls to Other and is
// then judged by its file name.
Container containerOf(const QByteArray& data) {
    if (data.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
        data.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return Container::Zip;
    if (data.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return Container::Compound;
    return Container::Other;
}

// Office and LibreOffice save a password-protected .xlsx as a compound file holding an
// "EncryptedPackage" stream; its directory entry names the stream in UTF-16.
bool isEncryptedPackage(const QByteArray& data) {
    // Built once: each ASCII letter followed by a zero byte gives the little-endian UTF-16 form,
    // so a plain byte search finds the name.
    static const QByteArray name = [] {
        QByteArray utf16;
        for (const char c : QByteArrayLiteral("EncryptedPackage")) {
            utf16.append(c);
            utf16.append('\0');
        }
        return utf16;
    }();
    return data.contains(name);
}

// An encrypted .xls keeps its compound structure but starts its workbook stream with a
// FILEPASS record (0x002F) right after the workbook's BOF record (0x0809, 16 bytes).
bool hasFilePassRecord(const QByteArray& data) {
    static const QByteArray bof = QByteArrayLiteral("\x09\x08\x10\x00");
    for (qsizetype at = data.indexOf(bof); at >= 0; at = data.indexOf(bof, at + 1)) {
        // Four header bytes plus the 16-byte BOF body put the following record's type at offset 20
        // from the match.
        const qsizetype next = at + 20;
        // The type is stored low byte first; the bound check keeps a match near the end from
        // reading past the data.
        if (next + 2 <= data.size() && data.at(next) == '\x2F' && data.at(next + 1) == '\0')
            return true;
    }
    return false;
}

SpreadsheetError passwordProtected(const QString& fileName) {
    return {SpreadsheetError::Kind::PasswordProtected,
            QStringLiteral("%1 parola ile korunuyor. Parolasız bir kopyasını kaydedip onu "
                           "seçiniz.")
                .arg(fileName)};
}

SpreadsheetError notSpreadsheet(const QString& fileName) {
    return {SpreadsheetError::Kind::NotSpreadsheet,
            QStringLiteral("%1 bir hesap tablosu dosyası değil. Lütfen bir Excel (.xls, .xlsx) "
                           "dosyası seçiniz.")
                .arg(fileName)};
}

SpreadsheetError corrupt(const QString& fileName, const char* detail) {
    QString text = QStringLiteral("%1 bozuk ya da eksik; okunamadı.").arg(fileName);
    // Library detail, when given, goes on its own line in parentheses, cut to 200 characters so a
    // long message cannot swamp the window.
    if (detail && *detail)
        text += QStringLiteral("\n(%1)").arg(QString::fromUtf8(detail).left(200));
    return {SpreadsheetError::Kind::Corrupt, text};
}

} // namespace

SpreadsheetReader::SpreadsheetReader(const QLocale& locale) : m_formatter(locale) {}

// open() and openData() call this first, so a failed open leaves the reader empty and closed
// instead of still showing the previous workbook.
void SpreadsheetReader::close() {
    m_sheets.clear();
    m_fileName.clear();
    m_open = false;
}

void SpreadsheetReader::open(const QString& path) {
    close();
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw SpreadsheetError(SpreadsheetError::Kind::FileNotFound,
                               QStringLiteral("Dosya bulunamadı: %1").arg(path));
    // Judged from the size on disk before any byte is read; the message gives the limit in MB.
    if (info.size() > MaxFileSize)
        throw SpreadsheetError(SpreadsheetError::Kind::TooLarge,
                               QStringLiteral("%1 çok büyük; en çok %2 MB'lık dosyalar okunur.")
                                   .arg(fileName)
                                   .arg(MaxFileSize / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(
            SpreadsheetError::Kind::Unreadable,
            QStringLiteral("%1 açılamadı: %2").arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    // The path is passed on so the .xls loader can read the file itself instead of a temporary
    // copy.
    load(data, path, fileName);
}

void SpreadsheetReader::openData(const QByteArray& data, const QString& fileName) {
    close();
    if (data.size() > MaxFileSize)
        throw SpreadsheetError(SpreadsheetError::Kind::TooLarge,
                               QStringLiteral("%1 çok büyük.").arg(fileName));
    // An empty path tells parse() there is no file on disk, so compound contents go through a
    // temporary copy.
    load(data, QString(), fileName);
}

void SpreadsheetReader::load(const QByteArray& data, const QString& path, const QString& fileName) {
    if (data.isEmpty())
        throw SpreadsheetError(
            SpreadsheetError::Kind::NotSpreadsheet,
            QStringLiteral("%1 boş bir dosya; okunacak bilgi yok.").arg(fileName));
    std::vector<SheetContents> sheets;
    // The child process is used only when both the setting and the platform allow it; otherwise
    // parse() runs here.
    if (m_isolated && IsolatedLoader::available())
        sheets = IsolatedLoader::run([&] { return parse(data, path, fileName); }, fileName);
    else
        sheets = parse(data, path, fileName);
    if (sheets.empty())
        throw SpreadsheetError(SpreadsheetError::Kind::NoSheets,
                               QStringLiteral("%1 içinde çalışma sayfası yok.").arg(fileName));
    // Members change only after every check passed; any throw above leaves the reader as close()
    // left it.
    m_sheets = std::move(sheets);
    m_fileName = fileName;
    m_open = true;
}

std::vector<SheetContents> SpreadsheetReader::parse(const QByteArray& data, const QString& path,
                                                    const QString& fileName) const {
    std::vector<SheetContents> sheets;
    // Handler order matters: SpreadsheetError derives from std::runtime_error, so it must be
    // rethrown before the std::exception handler would rewrap it as Corrupt; bad_alloc likewise
    // must come first to be reported as TooLarge.
    try {
        switch (containerOf(data)) {
        case Container::Zip: {
            const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
            const std::string_view stream(data.constData(), size_t(data.size()));
            OrcusImportFactory factory(m_formatter);
            if (orcus::orcus_xlsx::detect(bytes, size_t(data.size()))) {
                // Absolute part names and inline strings, as other writers than Excel save
                // them, are brought into the form the filter reads.
                const QByteArray plain = XlsxPackageNormaliser::normalise(data, fileName);
                orcus::orcus_xlsx filter(&factory);
                filter.read_stream(std::string_view(plain.constData(), size_t(plain.size())));
            } else if (orcus::orcus_ods::detect(bytes, size_t(data.size()))) {
                orcus::orcus_ods filter(&factory);
                filter.read_stream(stream);
            } else {
                // A zip archive that neither filter recognises: a damaged workbook when
                // its name says it is one, otherwise some other archive.
                const QString suffix = QFileInfo(fileName).suffix().toLower();
                // A damaged report.xlsx is Corrupt, while an archive named data.zip is
                // NotSpreadsheet.
                if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") ||
                    suffix == QLatin1String("ods"))
                    throw corrupt(fileName, nullptr);
                throw notSpreadsheet(fileName);
            }
            sheets = factory.takeSheets();
            break;
        }
        case Container::Compound: {
            // Checked before the .xls library sees the file, so a protected workbook gets its own
            // message instead of a parse failure.
            if (isEncryptedPackage(data) || hasFilePassRecord(data))
                throw passwordProtected(fileName);
            if (!path.isEmpty()) {
                sheets = FreexlWorkbookLoader::load(path, m_formatter);
                break;
            }
            // The .xls library reads only files: contents from memory go through a
            // private temporary copy.
            QTemporaryFile copy;
            // The library opens the copy by name, so every byte must be written and flushed first;
            // the copy is removed when it leaves scope after loading.
            if (!copy.open() || copy.write(data) != data.size() || !copy.flush())
                throw SpreadsheetError(
                    SpreadsheetError::Kind::Unreadable,
                    QStringLiteral("%1 için geçici dosya yazılamadı.").arg(fileName));
            sheets = FreexlWorkbookLoader::load(copy.fileName(), m_formatter);
            break;
        }
        case Container::Other: {
            const QString suffix = QFileInfo(fileName).suffix().toLower();
            if (suffix != QLatin1String("csv") && suffix != QLatin1String("txt"))
                throw notSpreadsheet(fileName);
            // The single sheet is named after the file without its last suffix: sinif.liste.csv
            // gives sinif.liste.
            sheets = CsvWorkbookLoader::load(data, QFileInfo(fileName).completeBaseName());
            break;
        }
        }
    } catch (const SpreadsheetError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw SpreadsheetError(SpreadsheetError::Kind::TooLarge,
                               QStringLiteral("%1 okunamadı: bellek yetmedi.").arg(fileName));
    } catch (const std::exception& e) {
        throw corrupt(fileName, e.what());
    } catch (...) {
        throw corrupt(fileName, nullptr);
    }
    return sheets;
}

QStringList SpreadsheetReader::sheetNames() const {
    QStringList names;
    for (const SheetContents& sheet : m_sheets)
        names << sheet.name();
    return names;
}

const SheetContents& SpreadsheetReader::sheet(int index) const {
    if (!m_open)
        throw SpreadsheetError(SpreadsheetError::Kind::Unreadable,
                               QStringLiteral("Çalışma kitabı açık değil."));
    // The message counts from 1: index 3 in a two-sheet workbook reads as sheet 4, with 2 sheets
    // present.
    if (index < 0 || index >= sheetCount())
        throw SpreadsheetError(SpreadsheetError::Kind::SheetOutOfRange,
                               QStringLiteral("%1. çalışma sayfası yok; %2 dosyasında %3 çalışma "
                                              "sayfası var.")
                                   .arg(index + 1)
                                   .arg(m_fileName)
                                   .arg(sheetCount()));
    // The reference stays valid only until open(), openData() or close() replaces m_sheets.
    return m_sheets[size_t(index)];
}

const SheetContents& SpreadsheetReader::dataSheet(int index) const {
    const SheetContents& contents = sheet(index);
    // An empty used range means the sheet has no non-empty cell; the message again counts from 1.
    if (contents.usedRange().isEmpty())
        throw SpreadsheetError(
            SpreadsheetError::Kind::EmptySheet,
            QStringLiteral("%1. çalışma sayfası boş; aktarılacak bilgi yok.").arg(index + 1));
    return contents;
}

CellRange SpreadsheetReader::usedRange(int sheetIndex) const {
    return sheet(sheetIndex).usedRange();
}

QString SpreadsheetReader::cellText(int sheetIndex, int column, int row) const {
    // This takes column before row and passes them to SheetContents as row, column.
    return sheet(sheetIndex).cellText(row, column);
}
