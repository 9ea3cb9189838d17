#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
class Table;

// What the stored-design windows ask of the report module: the table of designs, the
// program-wide kind and picker state, and the template of the current kind in memory with
// its designer and preview.
class StoredDesignActions {
public:
    virtual ~StoredDesignActions();

    // The designs table RAPOR, filtered on the current kind by the caller.
    virtual Table* designs() const = 0;
    virtual QString currentKind() const = 0;
    virtual bool pickerMode() const = 0;
    virtual void setPickerMode(bool on) = 0;
    virtual bool picked() const = 0;
    virtual void setPicked() = 0;
    // Reads the current design of the table into the template of the current kind; throws
    // with a Turkish message when the design is damaged (the template stays as it was).
    virtual void loadCurrentDesign() = 0;
    // The template of the current kind in its in-memory state, as kept in the table.
    virtual QByteArray currentTemplateDesign() const = 0;
    // Opens the designer on the template of the current kind (modal).
    virtual void design(QWidget* parent) = 0;
    // Prepares the template of the current kind with the data of the moment and shows it.
    virtual void run(QWidget* parent) = 0;
};
