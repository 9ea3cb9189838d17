/*
 * Wraps a loaded qtbase catalogue. translate() asks it first. When the answer is empty and the
 * context is listed in kAliases, it retries the text under each older context in order, first with
 * the disambiguation and then without it. The first non-empty answer wins; otherwise the empty
 * result lets Qt keep its source text.
 */
#include "QtTurkishTranslator.h"

#include "ProgramLocale.h"

#include <QLibraryInfo>
#include <cstring>

namespace {

// Qt 6 context -> the contexts that held the same texts before.
struct ContextAlias {
    const char* context;
    // Unused slots are nullptr, and the lookup stops at the first one.
    const char* older[3];
};

constexpr ContextAlias kAliases[] = {
    {"QAbstractFileIconProvider", {"QFileDialog", "QFileSystemModel", "QFileIconProvider"}},
    {"QFileSystemModel", {"QFileDialog", nullptr, nullptr}},
};

} // namespace

QtTurkishTranslator::QtTurkishTranslator(QObject* parent) : QTranslator(parent) {}

bool QtTurkishTranslator::loadCatalogue(const QString& folder) {
    return m_catalogue.load(ProgramLocale::locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                             : folder);
}

QString QtTurkishTranslator::translate(const char* context, const char* sourceText,
                                       const char* disambiguation, int n) const {
    QString text = m_catalogue.translate(context, sourceText, disambiguation, n);
    // A null context cannot be compared with strcmp, so its result is returned at once.
    if (!text.isEmpty() || !context)
        return text;
    for (const ContextAlias& alias : kAliases) {
        if (std::strcmp(alias.context, context) != 0)
            continue;
        for (const char* older : alias.older) {
            if (!older)
                break;
            text = m_catalogue.translate(older, sourceText, disambiguation, n);
            if (text.isEmpty() && disambiguation)
                text = m_catalogue.translate(older, sourceText, nullptr, n);
            if (!text.isEmpty())
                return text;
        }
    }
    return text;
}

bool QtTurkishTranslator::isEmpty() const {
    return m_catalogue.isEmpty();
}
