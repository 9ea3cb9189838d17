#include "DesignBandItem.h"
#include "DesignObjectItem.h"
#include "DesignPropertyPanel.h"
#include "MemoryReportSource.h"
#include "QtWarningGuard.h"
#include "ReportDataRegistry.h"
#include "ReportDesignScene.h"
#include "ReportDesigner.h"
#include "ScriptedDialogService.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>
#include <memory>

namespace {

// A page header with a title and a data band with two texts, over "Sorgu".
ReportTemplate smallTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("Liste");
    ReportBand header;
    header.kind = ReportBandKind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = 100;
    header.objects.append(ReportObject::makeText(QStringLiteral("Title"), QRectF(0, 0, 1000, 80),
                                                 QStringLiteral("GENEL DERECE LİSTESİ")));
    ReportBand data;
    data.kind = ReportBandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.dataSet = QStringLiteral("Sorgu");
    data.height = 60;
    data.objects.append(ReportObject::makeText(QStringLiteral("MemoAd"), QRectF(0, 0, 400, 50),
                                               QStringLiteral("[<Sorgu.\"Ad\">]")));
    data.objects.append(ReportObject::makeText(QStringLiteral("MemoNo"), QRectF(500, 0, 200, 50),
                                               QStringLiteral("[<Sorgu.\"OgrNo\">]")));
    t.bands = {header, data};
    return t;
}

} // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void mouseDragSnapsToTheGridAndUndoes();
    void arrowKeysMoveOneStepAndMergeIntoOneUndo_data();
    void arrowKeysMoveOneStepAndMergeIntoOneUndo();
    void objectsStayInsideTheirBand();
    void severalSelectedObjectsMoveTogether();
    void shiftArrowsAndTheCornerHandleResize();
    void textEditWithTheFieldPickerIsOneUndoStep();
    void bandHeightFromThePropertyEditor();
    void addAndDeleteObjectsWithUndo();
    void previewGetsTheTemplateAsEdited();

private:
    QPoint viewPoint(const QString& object, QPointF offset) const;
    const ReportObject& object(const QString& name) const { return *m_report.object(name); }

    ReportTemplate m_report;
    ReportDataRegistry m_data;
    std::unique_ptr<ReportDesigner> m_designer;
};

void TestReportDesigner::init() {
    failOnUnexpectedQtWarnings();
    m_report = smallTemplate();
    auto sorgu = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("Ad"), QStringLiteral("Soyad")});
    m_data.add(QStringLiteral("Sorgu"), sorgu);
    m_designer = std::make_unique<ReportDesigner>(&m_report, &m_data);
    m_designer->resize(1200, 800);
    m_designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
    m_designer->view()->setFocus();
}

void TestReportDesigner::cleanup() {
    m_designer.reset();
}

QPoint TestReportDesigner::viewPoint(const QString& name, QPointF offset) const {
    for (QGraphicsItem* item : m_designer->scene()->items()) {
        auto* o = dynamic_cast<DesignObjectItem*>(item);
        if (o && o->object().name == name) {
            m_designer->view()->ensureVisible(o);
            QCoreApplication::processEvents(); // let the view settle its scroll position
            return m_designer->view()->mapFromScene(o->scenePos() + offset);
        }
    }
    return {};
}

void TestReportDesigner::mouseDragSnapsToTheGridAndUndoes() {
    QWidget* viewport = m_designer->view()->viewport();
    const QPoint start = viewPoint(QStringLiteral("MemoAd"), {100, 25});
    // 10.3 mm to the right at 100 %: the grid of 2.5 mm takes it to 10 mm.
    const double pixelsPerUnit = m_designer->view()->transform().m11();
    const QPoint end = start + QPoint(int(std::lround(103 * pixelsPerUnit)), 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(5, 0));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

    QCOMPARE(object("MemoAd").rect, QRectF(100, 0, 400, 50));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    QCOMPARE(m_designer->undoStack()->undoText(), QStringLiteral("Taşı"));
    m_designer->findChild<QAction*>(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(object("MemoAd").rect, QRectF(0, 0, 400, 50));
    // The canvas follows the template.
    auto* item = m_designer->scene()->objectItem(1, 0);
    QCOMPARE(item->rectInBand(), QRectF(0, 0, 400, 50));
    QAction* redo = m_designer->findChild<QAction*>(QStringLiteral("actRedo"));
    QVERIFY(redo->shortcuts().contains(QKeySequence(QKeySequence::Redo)));
    redo->trigger();
    QCOMPARE(object("MemoAd").rect, QRectF(100, 0, 400, 50));
}

void TestReportDesigner::arrowKeysMoveOneStepAndMergeIntoOneUndo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("right by the grid") << int(Qt::Key_Right) << 0 << 3 << QPointF(575, 0);
    QTest::newRow("left by the grid") << int(Qt::Key_Left) << 0 << 2 << QPointF(450, 0);
    QTest::newRow("down stops at the band's foot")
        << int(Qt::Key_Down) << 0 << 4 << QPointF(500, 10);
    QTest::newRow("ctrl: tenths of a millimetre")
        << int(Qt::Key_Right) << int(Qt::ControlModifier) << 3 << QPointF(503, 0);
}

void TestReportDesigner::arrowKeysMoveOneStepAndMergeIntoOneUndo() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QFETCH(QPointF, expected);
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(m_designer->view()->viewport(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(object("MemoNo").rect.topLeft(), expected);
    QCOMPARE(object("MemoNo").rect.size(), QSizeF(200, 50));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 200, 50));
    // The object stays selected through undo, so the next key moves it again.
    QCOMPARE(m_designer->scene()->selectedObjects().size(), 1);
}

void TestReportDesigner::objectsStayInsideTheirBand() {
    QVERIFY(m_designer->selectObject(QStringLiteral("Title")));
    m_designer->moveSelection(0, -100);
    QCOMPARE(object("Title").rect.top(), 0.0);
    QCOMPARE(m_designer->undoStack()->count(), 0); // nothing moved, nothing to undo
    m_designer->moveSelection(0, 500);
    QCOMPARE(object("Title").rect.top(), 20.0); // band 100 high, text 80
    // Dragging with the mouse far below the band stops at its foot too.
    QWidget* viewport = m_designer->view()->viewport();
    const QPoint start = viewPoint(QStringLiteral("MemoAd"), {100, 25});
    const QPoint end = start + QPoint(0, 300);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(0, 5));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    QCOMPARE(object("MemoAd").rect.top(), 10.0);
    QCOMPARE(m_report.bands[1].objects.size(), 2);
}

void TestReportDesigner::severalSelectedObjectsMoveTogether() {
    QWidget* viewport = m_designer->view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewPoint(QStringLiteral("MemoAd"), {50, 25}));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                      viewPoint(QStringLiteral("MemoNo"), {50, 25}));
    QCOMPARE(m_designer->scene()->selectedObjects().size(), 2);
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down);
    QCOMPARE(object("MemoAd").rect.topLeft(), QPointF(25, 10));
    QCOMPARE(object("MemoNo").rect.topLeft(), QPointF(525, 10));
    QCOMPARE(object("Title").rect.topLeft(), QPointF(0, 0));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoAd").rect.topLeft(), QPointF(0, 0));
    QCOMPARE(object("MemoNo").rect.topLeft(), QPointF(500, 0));
}

void TestReportDesigner::shiftArrowsAndTheCornerHandleResize() {
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 225, 25));
    // The corner handle of the selected object: drag it 5 mm further right.
    QWidget* viewport = m_designer->view()->viewport();
    const double pixelsPerUnit = m_designer->view()->transform().m11();
    const QPoint corner = viewPoint(QStringLiteral("MemoNo"), {224, 24});
    const QPoint end = corner + QPoint(int(std::lround(50 * pixelsPerUnit)), 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
    QTest::mouseMove(viewport, corner + QPoint(3, 0));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 275, 25));
    QCOMPARE(m_designer->undoStack()->undoText(), QStringLiteral("Boyutlandır"));
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 225, 25));
}

void TestReportDesigner::textEditWithTheFieldPickerIsOneUndoStep() {
    DesignPropertyPanel* panel = m_designer->propertyPanel();
    QStringList offered;
    panel->setFieldChooser([&offered](QWidget*) {
        offered << QStringLiteral("asked");
        return QStringLiteral("<Sorgu.\"Soyad\">");
    });
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoAd")));
    QCOMPARE(panel->textEdit()->toPlainText(), QStringLiteral("[<Sorgu.\"Ad\">]"));
    QPlainTextEdit* text = panel->textEdit();
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " ");
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("btnInsertField")), Qt::LeftButton);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(object("MemoAd").text, QStringLiteral("[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    // Other properties stay as designed, even when the font box shows a stand-in for a font
    // this computer lacks.
    QCOMPARE(object("MemoAd").font.family(), QStringLiteral("Arial"));
    QCOMPARE(object("MemoAd").rect, QRectF(0, 0, 400, 50));
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("objectFrame")), Qt::LeftButton);
    QVERIFY(object("MemoAd").frame.any());
    QCOMPARE(object("MemoAd").font.family(), QStringLiteral("Arial"));
    QCOMPARE(m_designer->undoStack()->count(), 2);
    m_designer->undoStack()->undo();
    QVERIFY(!object("MemoAd").frame.any());
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoAd").text, QStringLiteral("[<Sorgu.\"Ad\">]"));
    QCOMPARE(panel->textEdit()->toPlainText(), QStringLiteral("[<Sorgu.\"Ad\">]"));
}

void TestReportDesigner::bandHeightFromThePropertyEditor() {
    m_designer->selectBand(QStringLiteral("MasterData1"));
    QDoubleSpinBox* height = m_designer->propertyPanel()->bandHeightBox();
    QCOMPARE(height->value(), 6.0);
    height->setValue(12.5);
    QCOMPARE(m_report.bands[1].height, 125.0);
    QCOMPARE(m_report.bands[1].objects.size(), 2);
    QCOMPARE(m_designer->scene()->bandItem(1)->body().height(), 125.0);
    m_designer->undoStack()->undo();
    QCOMPARE(m_report.bands[1].height, 60.0);
}

void TestReportDesigner::addAndDeleteObjectsWithUndo() {
    m_designer->selectBand(QStringLiteral("PageHeader1"));
    m_designer->findChild<QAction*>(QStringLiteral("actAddText"))->trigger();
    m_designer->findChild<QAction*>(QStringLiteral("actAddLine"))->trigger();
    QCOMPARE(m_report.bands[0].objects.size(), 3);
    QCOMPARE(m_report.bands[0].objects[1].name, QStringLiteral("Memo1"));
    QCOMPARE(m_report.bands[0].objects[2].name, QStringLiteral("Line1"));
    QCOMPARE(m_report.bands[0].objects[2].kind, ReportObjectKind::Line);
    // The new line is selected: Delete removes it, and only it.
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Delete);
    QCOMPARE(m_report.bands[0].objects.size(), 2);
    QVERIFY(m_report.object(QStringLiteral("Line1")) == nullptr);
    QCOMPARE(m_designer->undoStack()->count(), 3);
    m_designer->undoStack()->undo();
    QVERIFY(m_report.object(QStringLiteral("Line1")) != nullptr);
    m_designer->undoStack()->setIndex(0);
    QCOMPARE(m_report.bands[0].objects.size(), 1);
}

void TestReportDesigner::previewGetsTheTemplateAsEdited() {
    QStringList seen;
    m_designer->setPreviewHook([&seen](const ReportTemplate& t, QWidget*) {
        seen << QString::number(t.object(QStringLiteral("MemoNo"))->rect.left());
    });
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    m_designer->moveSelection(25, 0);
    m_designer->findChild<QAction*>(QStringLiteral("actPreview"))->trigger();
    QCOMPARE(seen, QStringList{"525"});
    // Zoom changes the canvas scale, not the template.
    const double before = m_designer->view()->transform().m11();
    m_designer->setZoomPercent(200);
    QVERIFY(std::abs(m_designer->view()->transform().m11() - 2 * before) < 1e-9);
    QCOMPARE(object("MemoNo").rect.left(), 525.0);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_ReportDesigner.moc"
