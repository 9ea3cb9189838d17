#pragma once

#include <QObject>

class Table;
class TDM;

// The student table a reading window looks its sheets up in: a cursor of the window's own on
// "Ogrenci". The class and branch being read filter this cursor only, so the register and
// every other window keep their own view of the students while a reading window scans, and a
// search typed in the register never hides a student from the reading window. Students added
// or changed through the shared table are seen at once.
class ReadingStudents : public QObject {
    Q_OBJECT
public:
    ReadingStudents(TDM& dm, QObject* parent);

    // The window's cursor with `filter` on (every student when it is empty), opened or read
    // afresh.
    Table* prepare(const QString& filter);
    Table* table() const { return m_table; }

private:
    Table* m_table;
};
