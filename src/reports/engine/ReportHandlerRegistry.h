#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct ReportBand;
struct ReportObject;
class ReportDataRegistry;

// What a before-print handler may look at and change while the report is prepared.
class ReportPrintContext {
public:
    virtual ~ReportPrintContext() = default;
    // Name of the band or object about to print.
    virtual QString objectName() const = 0;
    // The band being printed (also while its objects print).
    virtual const ReportBand& band() const = 0;
    // The object about to print, a copy the handler may change (text, visibility through
    // setVisible); nullptr when the band itself is about to print.
    virtual ReportObject* object() = 0;
    virtual void setVisible(bool visible) = 0;

    virtual QVariant variable(const QString& name) const = 0;
    virtual void setVariable(const QString& name, const QVariant& value) = 0;
    // Field of a data set at its current row; null when unknown.
    virtual QVariant field(const QString& dataSet, const QString& field) const = 0;
    virtual ReportDataRegistry& data() = 0;
    virtual int line() const = 0;        // [Line]
    virtual int lineThrough() const = 0; // [Line#]
    virtual int page() const = 0;        // [Page#], from 1
    // Rows printed so far by the master band.
    virtual int rowsPrinted() const = 0;
};

using ReportHandler = std::function<void(ReportPrintContext&)>;

// Before-print handlers written in C++ and named, so that a stored design refers to them
// by name and keeps them when it is loaded again.
class ReportHandlerRegistry {
public:
    void add(const QString& name, ReportHandler handler);
    bool contains(const QString& name) const { return m_handlers.contains(name); }
    // Calls the handler; an unknown name does nothing and returns false.
    bool call(const QString& name, ReportPrintContext& context) const;
    QStringList names() const;

private:
    QHash<QString, ReportHandler> m_handlers;
};
