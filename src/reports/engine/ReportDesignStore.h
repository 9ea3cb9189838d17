#pragma once

#include "ReportTemplate.h"

#include <QMap>
#include <QString>
#include <QStringList>

class BuiltInTemplates;
class Table;

// What one reports window remembers of its design: the name shown in its design box
// ("RaporAd") and whether the design of the current kind has been selected.
struct ReportWindowDesign {
    QString designName;
    bool loaded = false;
};

// The stored designs (table RAPOR: REF, AD, DESIGN, FLAG) and the program-wide state
// around them: the current report kind, the picker mode and the "picked" flag, and the
// templates in memory, one per kind, which the designs are loaded into.
//
// The program has one store per data module's RAPOR table (shared()): every reports window
// and the picker work on the same kind printed last, so that a window whose own mark still
// says "loaded" notices that another window has printed another kind since.
class ReportDesignStore {
public:
    explicit ReportDesignStore(Table* rapor, const BuiltInTemplates* builtIns = nullptr);

    // The program-wide store of `rapor` (made on first use, gone with the table).
    static ReportDesignStore& shared(Table* rapor);

    Table* table() const { return m_table; }

    // Reads the design of the current record's blob field into `report`, replacing it.
    // A damaged or unknown design leaves `report` as it was and gives a Turkish message.
    static bool LoadReportFromBlobField(Table* table, const QString& field, ReportTemplate* report,
                                        QString* error = nullptr);
    // Writes `report` into the field only while the table is in edit or insert state;
    // otherwise stores nothing and returns false.
    static bool SaveReportToBlobField(Table* table, const QString& field,
                                      const ReportTemplate& report);

    QString currentKind() const { return m_currentKind; }
    void setCurrentKind(const QString& kind) { m_currentKind = kind; }
    bool pickerMode() const { return m_pickerMode; }
    void setPickerMode(bool on) { m_pickerMode = on; }
    bool picked() const { return m_picked; }
    void setPicked(bool on) { m_picked = on; }

    // The template of a kind as it is in memory (the design last loaded into it); made
    // from the built-in template on first use. An unknown kind gives an empty template.
    ReportTemplate& memoryTemplate(const QString& kind);
    bool hasBuiltIn(const QString& kind) const;

    // Shows only the designs of `kind` (FLAG = kind). switchOffFirst: the filter is
    // switched off before the new one is set.
    void filterKind(const QString& kind, bool switchOffFirst = false);

    // The design selection every print button runs before it prints kind `kind`: seeds the
    // kind from its template when no design of it is stored, loads the current design into
    // the kind's template and shows its name in `window`. Returns the template to print;
    // a design that cannot be read leaves the template as it was and sets `error`.
    ReportTemplate& selectDesign(ReportWindowDesign& window, const QString& kind,
                                 QString* error = nullptr, bool switchOffFirst = false);
    // The same with the seed name and template given by the caller.
    ReportTemplate& selectDesign(ReportWindowDesign& window, const QString& kind,
                                 const QString& seedName, ReportTemplate& report,
                                 QString* error = nullptr, bool switchOffFirst = false);

    // Before the picker opens from a reports window offering `windowKinds`: shows the
    // designs of the current kind when it is one of them, and sets the picker mode.
    void preparePicker(const QStringList& windowKinds);
    // The user picked the current design (double click or Enter in picker mode): it becomes
    // the design of its kind, also for later runs of the program and for print-report.
    void pick();
    // After the picker closed: a picked design's name goes into the window's design box,
    // and it is the design the next print of its kind loads.
    void pickerClosed(ReportWindowDesign& window);

    // Shows the designs of `kind` and makes it the current kind, seeding it from its
    // built-in template when none is stored (so the picker can offer it before any print).
    void chooseKind(const QString& kind);
    // Puts the table on the design of `kind` named `name`; false when there is none.
    bool locateDesign(const QString& kind, const QString& name);
    // Names of the stored designs of `kind`, in table order.
    QStringList designNames(const QString& kind);

    // Loads the current record's design into the template of the current kind.
    bool loadCurrent(QString* error = nullptr);
    QString currentDesignName() const;

    // Picker and naming-window actions on the current kind.
    // "Yeni"/"Kaydet" in mode EKLE: a new record with the template in memory.
    void appendDesign(const QString& name);
    // "Kaydet" in mode "Degiştir": the current record gets the name and the template.
    void saveCurrentDesign(const QString& name);
    // "Kopyala": "Kopya" + name (no space), same design and kind; the copy becomes current.
    void copyCurrentDesign();
    // "Sil" after the confirmation.
    void deleteCurrentDesign();

    static QString copyName(const QString& name);

private:
    void appendRecord(const QString& name, const QByteArray& design, const QString& kind);
    // Filters on `kind` and puts the table on its picked design, else on its first.
    void showKind(const QString& kind, bool switchOffFirst);
    bool currentIsOfKind(const QString& kind) const;

    Table* m_table;
    const BuiltInTemplates* m_builtIns;
    QString m_currentKind;
    bool m_pickerMode = false;
    bool m_picked = false;
    QMap<QString, ReportTemplate> m_templates;
};
