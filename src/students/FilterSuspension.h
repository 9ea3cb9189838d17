#pragma once

class Table;

// Lifts a shared table's filter for the length of a scope and puts it back after. An
// import must find every existing record, not only those a search in another window
// happens to list, or it would add a second record with the same number.
class FilterSuspension {
public:
    explicit FilterSuspension(Table* table);
    ~FilterSuspension();
    FilterSuspension(const FilterSuspension&) = delete;
    FilterSuspension& operator=(const FilterSuspension&) = delete;

private:
    Table* m_table;
    bool m_wasFiltered;
};
