/*
 * Runs the register's statements that touch more than one record on the data module's shared
 * query: a lookup of whether a student number is already used, and the deletion of a student
 * together with his rows in three result tables. Each student's deletion runs in its own
 * transaction guard. The results are removed first, the student row last, and then the commit.
 * Afterwards the result tables' own objects are refreshed, but only those that are open and in
 * browse state.
 */
#include "StudentRegister.h"

#include "Database.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"
#include "WholeNumber.h"

StudentRegister::StudentRegister(TDM* dm) : m_dm(dm) {}

// When WholeNumber::parse accepts the text, its number is bound; otherwise the text itself is
// bound. The query is closed again after counting, so the shared query is left idle for the next
// caller.
bool StudentRegister::numberTaken(const QString& numberText) const {
    Query* q = m_dm->Query1();
    q->close();
    q->clear();
    q->add(QStringLiteral("Select * From Ogrenci Where OgrNo=:OgrNo"));
    const std::optional<int> number = WholeNumber::parse(numberText);
    q->bindValue(QStringLiteral("OgrNo"), number ? QVariant(*number) : QVariant(numberText));
    q->open();
    const bool taken = q->recordCount() > 0;
    q->close();
    return taken;
}

// Only the number is bound. The table name is put into the statement text, and every caller here
// passes one of three fixed names.
void StudentRegister::runDelete(const QString& table, const QVariant& ogrNo) {
    Query* q = m_dm->Query1();
    q->clear();
    q->close();
    q->add(QStringLiteral("Delete From %1 Where(OgrNo =:OgrNo)").arg(table));
    q->bindValue(QStringLiteral("OgrNo"), ogrNo);
    q->execute();
}

void StudentRegister::refreshResults() {
    // The result tables were changed behind their table objects; a table another window
    // is editing is left alone, so its pending change is not posted from here.
    for (Table* table : {m_dm->TSnvSonuc(), m_dm->TYGSSONUC(), m_dm->TYKSSONUC()})
        if (table && table->isOpen() && table->state() == DataSet::State::Browse)
            table->refresh();
}

void StudentRegister::deleteResultsOf(const QVariant& ogrNo) {
    runDelete(QStringLiteral("YGSSONUC"), ogrNo);
    runDelete(QStringLiteral("YKSSONUC"), ogrNo);
    runDelete(QStringLiteral("SnvSonuc"), ogrNo);
}

// An insert that was never posted has nothing stored, so it is only cancelled. A stored student
// loses his results before his own row, and the commit comes after both. The refresh runs after
// the commit.
void StudentRegister::deleteCurrent() {
    Table* students = m_dm->TOgrenci();
    if (students->isEmpty())
        return;
    if (students->state() == DataSet::State::Insert) {
        students->cancel();
        return;
    }
    const QVariant ogrNo = students->value(QStringLiteral("OgrNo"));
    TransactionGuard transaction(*m_dm->database());
    deleteResultsOf(ogrNo);
    students->remove();
    transaction.commit();
    refreshResults();
}

// This always takes the first visible record instead of walking forward, because each remove drops
// the record from the rows the filter shows. Every student gets a transaction of his own. The
// result tables are refreshed once, after the loop ends.
int StudentRegister::deleteListed() {
    Table* students = m_dm->TOgrenci();
    int deleted = 0;
    students->first();
    // A removed record leaves the visible rows, so the list shrinks to nothing.
    while (!students->isEmpty()) {
        students->first();
        const QVariant ogrNo = students->value(QStringLiteral("OgrNo"));
        TransactionGuard transaction(*m_dm->database());
        deleteResultsOf(ogrNo);
        students->remove();
        transaction.commit();
        ++deleted;
    }
    refreshResults();
    return deleted;
}
