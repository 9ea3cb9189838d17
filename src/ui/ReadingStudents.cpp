#include "ReadingStudents.h"

#include "TDM.h"
#include "Table.h"

ReadingStudents::ReadingStudents(TDM& dm, QObject* parent)
    : QObject(parent), m_table(new Table(dm.database(), dm.TOgrenci()->definition(), this)) {
    // Compared as the shared table compares them (Turkish letters folded), as before.
    m_table->setFilterCaseInsensitive(dm.TOgrenci()->filterCaseInsensitive());
    // The first student of a number in the shared table's order, as before.
    m_table->setIndexName(dm.TOgrenci()->indexName());
    // The register writes through the shared table; a student it adds must be found by the
    // next sheet without restarting the scan.
    connect(dm.TOgrenci(), &DataSet::rowsChanged, this, [this] {
        if (m_table->isOpen())
            m_table->refresh();
    });
}

Table* ReadingStudents::prepare(const QString& filter) {
    m_table->setFiltered(false);
    m_table->setFilter(filter);
    m_table->setFiltered(!filter.isEmpty());
    if (m_table->isOpen())
        m_table->refresh();
    else
        m_table->open();
    return m_table;
}
