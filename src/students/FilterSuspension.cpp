#include "FilterSuspension.h"

#include "Table.h"

FilterSuspension::FilterSuspension(Table* table)
    : m_table(table), m_wasFiltered(table && table->filtered()) {
    if (m_wasFiltered)
        m_table->setFiltered(false);
}

FilterSuspension::~FilterSuspension() {
    if (!m_wasFiltered)
        return;
    try {
        if (m_table->state() != DataSet::State::Browse)
            m_table->cancel();
        m_table->setFiltered(true);
    } catch (...) {
        // A destructor must not throw; the table stays unfiltered, which hides nothing.
    }
}
