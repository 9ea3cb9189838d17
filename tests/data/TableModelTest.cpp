#include "TableModel.h"

#include "DataFixture.h"
#include "Query.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

namespace {

class TableModelTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        m_t = makeTable(studentDef());
        m_t->setIndexName(QStringLiteral("IDXNo"));
        for (int i = 1; i <= 5; ++i)
            addStudent(m_t, QStringLiteral("9"), i % 2 ? QStringLiteral("A") : QStringLiteral("B"),
                       i, QStringLiteral("Öğrenci %1").arg(i));
        m_t->first();
    }
    Table* m_t = nullptr;
};

// Two windows on one table: both grids follow the shared current record and filter.
TEST_F(TableModelTest, TwoGridsFollowOneTable) {
    TableModel a(m_t);
    TableModel b(m_t);
    a.setColumns({QStringLiteral("OgrNo"), QStringLiteral("Ad")});
    a.setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("Numara"));
    EXPECT_EQ(a.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Numara"));
    EXPECT_EQ(a.columnCount(), 2);
    EXPECT_EQ(b.columnCount(), 8);
    EXPECT_EQ(a.rowCount(), 5);

    // A click in grid A moves the table, and grid B shows the same row.
    a.selectionModel()->setCurrentIndex(a.index(3, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(m_t->recNo(), 3);
    EXPECT_EQ(b.selectionModel()->currentIndex().row(), 3);
    EXPECT_EQ(a.data(a.index(3, 0)).toString(), QStringLiteral("4"));

    // The program moves the table: both grids follow.
    m_t->first();
    EXPECT_EQ(a.currentRow(), 0);
    EXPECT_EQ(b.selectionModel()->currentIndex().row(), 0);

    // An edit in progress is visible in both grids.
    QSignalSpy changed(&b, &QAbstractItemModel::dataChanged);
    m_t->edit();
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("Yeni"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(b.data(b.index(0, 3)).toString(), QStringLiteral("Yeni"));
    m_t->post();

    // A filter set by one window is seen by the other.
    QSignalSpy reset(&b, &QAbstractItemModel::modelReset);
    m_t->setFilter(QStringLiteral("Sube = 'B'"));
    m_t->setFiltered(true);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(a.rowCount(), 2);
    EXPECT_EQ(b.rowCount(), 2);
    EXPECT_EQ(b.data(b.index(1, 2)).toString(), QStringLiteral("4"));

    // A model made later (a window opened afterwards) sees the filter too.
    TableModel c(m_t);
    EXPECT_EQ(c.rowCount(), 2);
}

TEST_F(TableModelTest, AppendedRowAppearsInPlaceAndBecomesCurrent) {
    TableModel a(m_t);
    QSignalSpy rows(&a, &TableModel::currentRowChanged);
    m_t->moveTo(2);
    m_t->append();
    // The grid keeps showing the stored rows while the new one is being typed.
    EXPECT_EQ(a.data(a.index(2, 3)).toString(), QString::fromUtf8("Öğrenci 3"));
    EXPECT_EQ(a.rowCount(), 5);
    m_t->setValue(QStringLiteral("OgrNo"), 3);
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("Araya"));
    m_t->post();
    EXPECT_EQ(a.rowCount(), 6);
    EXPECT_EQ(m_t->recNo(), 3); // ordered by number, after the other 3
    EXPECT_EQ(a.selectionModel()->currentIndex().row(), 3);
    EXPECT_EQ(a.data(a.index(3, 3)).toString(), QStringLiteral("Araya"));
}

TEST_F(TableModelTest, ShowsAQueryResult) {
    Query q(m_db.get());
    q.setText(QStringLiteral("select Sube, count(*) n from Ogr group by Sube order by Sube"));
    TableModel m(&q);
    EXPECT_EQ(m.rowCount(), 0);
    q.open();
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("3"));
    m.setCurrentRow(1);
    EXPECT_EQ(q.recNo(), 1);
}

} // namespace
