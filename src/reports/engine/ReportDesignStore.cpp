/*
 * Keeps report designs as records of one table, each with a name, a JSON design blob and a kind,
 * and moves them in and out of one in-memory template per kind. Most calls first filter the table
 * to a kind and then work on its current record, so the table's filter and position are shared
 * state each call leaves for the next. selectDesign is the path every print takes: it seeds a kind
 * with no stored design, loads the current record into that kind's template and returns it. pick,
 * pickerClosed and the append, save, copy and delete calls serve the design picker.
 */
#include "ReportDesignStore.h"

#include "BuiltInTemplates.h"
#include "ReportTemplateJson.h"
#include "TDM.h"
#include "Table.h"

#include <QHash>

namespace {
// Column names of the design table; SECILI holds "True" or "False" as text.
const QString kName = QStringLiteral("AD");
const QString kDesign = QStringLiteral("DESIGN");
const QString kKind = QStringLiteral("FLAG");
const QString kPicked = QStringLiteral("SECILI");
} // namespace

ReportDesignStore::ReportDesignStore(Table* rapor, const BuiltInTemplates* builtIns)
    : m_table(rapor), m_builtIns(builtIns ? builtIns : &BuiltInTemplates::instance()) {}

// One store per table pointer, kept for the program's life; a destroyed table's store is deleted
// and its entry dropped, while a null table keeps its store.
ReportDesignStore& ReportDesignStore::shared(Table* rapor) {
    static QHash<Table*, ReportDesignStore*> stores;
    auto it = stores.find(rapor);
    if (it == stores.end()) {
        auto* store = new ReportDesignStore(rapor);
        it = stores.insert(rapor, store);
        if (rapor)
            QObject::connect(rapor, &QObject::destroyed, [rapor] { delete stores.take(rapor); });
    }
    return **it;
}

bool ReportDesignStore::LoadReportFromBlobField(Table* table, const QString& field,
                                                ReportTemplate* report, QString* error) {
    // A closed table or one with no current record loads nothing and leaves `report` untouched.
    if (!table || !table->isOpen() || table->recNo() < 0) {
        if (error)
            *error = QString::fromUtf8("Yüklenecek rapor tasarımı yok.");
        return false;
    }
    return ReportTemplateJson::load(table->asBlob(field), report, error);
}

bool ReportDesignStore::SaveReportToBlobField(Table* table, const QString& field,
                                              const ReportTemplate& report) {
    // Only sets the blob; posting the record is left to the caller.
    if (!table ||
        (table->state() != DataSet::State::Edit && table->state() != DataSet::State::Insert))
        return false;
    table->setAsBlob(field, ReportTemplateJson::save(report));
    return true;
}

ReportTemplate& ReportDesignStore::memoryTemplate(const QString& kind) {
    auto it = m_templates.find(kind);
    if (it == m_templates.end()) {
        const BuiltInTemplate* builtIn = m_builtIns->byKind(kind);
        // Inserted once per kind, so later calls return the same template with whatever design was
        // last loaded into it.
        it =
            m_templates.insert(kind, builtIn && builtIn->make ? builtIn->make() : ReportTemplate());
    }
    return *it;
}

bool ReportDesignStore::hasBuiltIn(const QString& kind) const {
    return m_builtIns->byKind(kind) != nullptr;
}

void ReportDesignStore::filterKind(const QString& kind, bool switchOffFirst) {
    if (switchOffFirst)
        m_table->setFiltered(false);
    // After filtering, the table goes to the first matching record.
    m_table->setFilter(QStringLiteral("FLAG = ") + TDM::quoted(kind));
    m_table->setFiltered(true);
    m_table->first();
}

ReportTemplate& ReportDesignStore::selectDesign(ReportWindowDesign& window, const QString& kind,
                                                QString* error, bool switchOffFirst) {
    const BuiltInTemplate* builtIn = m_builtIns->byKind(kind);
    const QString seedName = builtIn ? builtIn->seedName : kind;
    return selectDesign(window, kind, seedName, memoryTemplate(kind), error, switchOffFirst);
}

ReportTemplate& ReportDesignStore::selectDesign(ReportWindowDesign& window, const QString& kind,
                                                const QString& seedName, ReportTemplate& report,
                                                QString* error, bool switchOffFirst) {
    // A kind other than the last one selected always reloads.
    if (m_currentKind != kind)
        window.loaded = false;
    // Every design of the kind was deleted since the last print: start over from the seed.
    bool reseed = false;
    // The table is still filtered on the last kind, so zero records means every design of it is
    // gone.
    if (window.loaded && m_table->recordCount() == 0) {
        window.loaded = false;
        reseed = true;
    }
    // The table stands on a design of another kind (moved by a window that bypassed the
    // store): a design is only ever loaded into the template of its own kind.
    if (window.loaded && !currentIsOfKind(kind))
        window.loaded = false;
    if (!window.loaded) {
        m_currentKind = kind;
        showKind(kind, switchOffFirst);
        if (m_table->recordCount() == 0) {
            if (reseed) {
                // The memory template may still hold a deleted design, so it is rebuilt from the
                // built-in before being stored; without a built-in it is stored as it stands.
                if (const BuiltInTemplate* builtIn = m_builtIns->byKind(kind);
                    builtIn && builtIn->make)
                    report = builtIn->make();
            }
            // The new seed record becomes current, so the load below reads it back.
            appendRecord(seedName, ReportTemplateJson::save(report), kind);
        }
        LoadReportFromBlobField(m_table, kDesign, &report, error);
        window.designName = currentDesignName();
        window.loaded = true;
    }
    // Again, so that a design picked since the last print is the one printed.
    LoadReportFromBlobField(m_table, kDesign, &report, error);
    return report;
}

void ReportDesignStore::showKind(const QString& kind, bool switchOffFirst) {
    filterKind(kind, switchOffFirst);
    // Without a SECILI column the kind's first design stays current.
    if (m_table->fieldIndex(kPicked) < 0)
        return;
    // The first row whose SECILI is exactly "True" wins.
    for (int row = 0; row < m_table->recordCount(); ++row)
        if (m_table->valueAt(row, m_table->fieldIndex(kPicked)).toString() ==
            QLatin1String("True")) {
            m_table->moveTo(row);
            return;
        }
}

bool ReportDesignStore::currentIsOfKind(const QString& kind) const {
    return m_table->isOpen() && m_table->recNo() >= 0 && m_table->asString(kKind) == kind;
}

void ReportDesignStore::preparePicker(const QStringList& windowKinds) {
    // The table is left alone when the window does not offer the current kind.
    if (!m_currentKind.isEmpty() && windowKinds.contains(m_currentKind))
        showKind(m_currentKind, false);
    m_pickerMode = true;
}

void ReportDesignStore::pick() {
    // Set even with no current record, in which case pickerClosed puts an empty name into the
    // window.
    m_picked = true;
    if (m_table->recNo() < 0)
        return;
    const QString kind = m_table->asString(kKind);
    m_currentKind = kind;
    if (m_table->fieldIndex(kPicked) < 0)
        return;
    // One picked design per kind; the table stays on the picked one.
    const int picked = m_table->asInteger(QStringLiteral("REF"));
    for (int row = 0; row < m_table->recordCount(); ++row) {
        m_table->moveTo(row);
        const bool mine = m_table->asInteger(QStringLiteral("REF")) == picked;
        const QString value = mine ? QStringLiteral("True") : QStringLiteral("False");
        if (m_table->asString(kPicked) == value)
            continue;
        m_table->edit();
        m_table->setAsString(kPicked, value);
        m_table->post();
    }
    m_table->locate(QStringLiteral("REF"), {picked});
}

void ReportDesignStore::pickerClosed(ReportWindowDesign& window) {
    if (!m_picked)
        return;
    window.designName = currentDesignName();
    // The picked design is the one the next print of its kind loads, without a new
    // selection that would go back to the kind's first design.
    if (currentIsOfKind(m_currentKind))
        window.loaded = true;
}

void ReportDesignStore::chooseKind(const QString& kind) {
    m_currentKind = kind;
    showKind(kind, false);
    // Unlike selectDesign, a kind without a built-in template is not seeded here.
    if (m_table->recordCount() == 0 && hasBuiltIn(kind)) {
        const BuiltInTemplate* builtIn = m_builtIns->byKind(kind);
        appendRecord(builtIn->seedName, ReportTemplateJson::save(memoryTemplate(kind)), kind);
    }
}

bool ReportDesignStore::locateDesign(const QString& kind, const QString& name) {
    filterKind(kind);
    // Exact, case-sensitive name match; the first of equal names wins, and the filter stays on
    // `kind`.
    for (int row = 0; row < m_table->recordCount(); ++row)
        if (m_table->valueAt(row, m_table->fieldIndex(kName)).toString() == name) {
            m_table->moveTo(row);
            return true;
        }
    return false;
}

QStringList ReportDesignStore::designNames(const QString& kind) {
    // Leaves the table filtered on `kind`, on its first record.
    filterKind(kind);
    QStringList out;
    for (int row = 0; row < m_table->recordCount(); ++row)
        out << m_table->valueAt(row, m_table->fieldIndex(kName)).toString();
    return out;
}

bool ReportDesignStore::loadCurrent(QString* error) {
    return LoadReportFromBlobField(m_table, kDesign, &memoryTemplate(m_currentKind), error);
}

QString ReportDesignStore::currentDesignName() const {
    if (!m_table->isOpen() || m_table->recNo() < 0)
        return {};
    return m_table->asString(kName);
}

void ReportDesignStore::appendDesign(const QString& name) {
    // SaveReportToBlobField writes only in insert or edit state, so the blob is set after append
    // opens the record.
    m_table->append();
    m_table->setAsString(kName, name);
    SaveReportToBlobField(m_table, kDesign, memoryTemplate(m_currentKind));
    m_table->setAsString(kKind, m_currentKind);
    m_table->post();
}

void ReportDesignStore::saveCurrentDesign(const QString& name) {
    // The same fields as appendDesign, written over the current record.
    m_table->edit();
    m_table->setAsString(kName, name);
    SaveReportToBlobField(m_table, kDesign, memoryTemplate(m_currentKind));
    m_table->setAsString(kKind, m_currentKind);
    m_table->post();
}

void ReportDesignStore::copyCurrentDesign() {
    if (m_table->recNo() < 0)
        return;
    const QString name = m_table->asString(kName);
    const QByteArray design = m_table->asBlob(kDesign);
    // The copy keeps the kind of the record it copies, which need not be m_currentKind.
    const QString kind = m_table->asString(kKind);
    appendRecord(copyName(name), design, kind);
}

void ReportDesignStore::deleteCurrentDesign() {
    if (m_table->recNo() >= 0)
        m_table->remove();
}

QString ReportDesignStore::copyName(const QString& name) {
    return QStringLiteral("Kopya") + name;
}

void ReportDesignStore::appendRecord(const QString& name, const QByteArray& design,
                                     const QString& kind) {
    m_table->append();
    m_table->setAsString(kName, name);
    m_table->setAsBlob(kDesign, design);
    m_table->setAsString(kKind, kind);
    m_table->post();
}
