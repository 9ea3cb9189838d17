#pragma once

#include <QString>
#include <QVariant>

class TDM;

// The register's writes that go beyond one record: the duplicate-number test for a new
// student and the deletion of students together with their KTT, YGS and YKS results.
// Statements run on the data module's shared query with the number bound, never spliced.
class StudentRegister {
public:
    explicit StudentRegister(TDM* dm);

    // True when some student (filtered or not) already has this number.
    bool numberTaken(const QString& numberText) const;

    // Deletes the results of a student in YGSSONUC, YKSSONUC and SnvSonuc, in that order.
    void deleteResultsOf(const QVariant& ogrNo);

    // The current student of the shared table and his results, in one transaction.
    void deleteCurrent();

    // Every student the table lists (under its active filter) and their results;
    // returns how many were deleted.
    int deleteListed();

private:
    void refreshResults();
    void runDelete(const QString& table, const QVariant& ogrNo);

    TDM* m_dm;
};
