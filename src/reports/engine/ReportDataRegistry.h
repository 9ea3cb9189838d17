#pragma once

#include "ReportDataSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// The data sets reports may use, by user name ("Sorgu", "Sınav Tanımları"). Names are
// exact, Turkish letters and spaces included.
class ReportDataRegistry {
public:
    // Replaces a source of the same name.
    void add(const QString& userName, std::shared_ptr<ReportDataSource> source);
    void remove(const QString& userName);
    ReportDataSource* find(const QString& userName) const;
    QStringList names() const;
    bool isEmpty() const { return m_sources.isEmpty(); }

private:
    QList<std::pair<QString, std::shared_ptr<ReportDataSource>>> m_sources;
};
