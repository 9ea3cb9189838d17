/*
 * Drives ReportDesigner over a small two-band template using mouse, keys, actions and the property
 * panel. It checks that each change reaches the ReportTemplate and the canvas and takes one undo
 * step. Lengths are in tenths of a millimetre and the movement grid is 25 units (2.5 mm). The
 * designer edits m_report through a pointer, so the tests read the template directly.
 * ScriptedDialogService gives file names and answers to the designer's dialogs and records the
 * dialogs it showed. Design files are compared byte for byte with ReportTemplateJson::save().
 */
#include "DesignBandItem.h"
#include "DesignObjectItem.h"
#include "DesignPropertyPanel.h"
#include "MemoryReportSource.h"
#include "QtWarningGuard.h"
#include "ReportDataRegistry.h"
#include "ReportDesignScene.h"
#include "ReportDesigner.h"
#include "ReportEngine.h"
#include "ReportTemplateJson.h"
#include "ScriptedDialogService.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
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
    // Header 100 high with an 80-high title: the title can move down 20 at most.
    header.height = 100;
    header.objects.append(ReportObject::makeText(QStringLiteral("Title"), QRectF(0, 0, 1000, 80),
                                                 QStringLiteral("GENEL DERECE LİSTESİ")));
    ReportBand data;
    data.kind = ReportBandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.dataSet = QStringLiteral("Sorgu");
    // Data band 60 high with 50-high texts: they can move down 10 at most.
    data.height = 60;
    data.objects.append(ReportObject::makeText(QStringLiteral("MemoAd"), QRectF(0, 0, 400, 50),
                                               QStringLiteral("[<Sorgu.\"Ad\">]")));
    data.objects.append(ReportObject::makeText(QStringLiteral("MemoNo"), QRectF(500, 0, 200, 50),
                                               QStringLiteral("[<Sorgu.\"OgrNo\">]")));
    // Band 0 is the page header and band 1 the data band; tests index bands this way.
    t.bands = {header, data};
    return t;
}

} // namespace

// A new designer and template are made for each test and removed in cleanup().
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
    void bandsGoWhereTheyPrint_data();
    void bandsGoWhereTheyPrint();
    void groupFootersCloseTheirHeadersAndLeaveWithThem();
    void paperOrientationAndMarginsFromThePanel();
    void marginsThatLeaveNoRoomAreRefused();
    void designFileRoundTripAndAnotherSchoolsDesign();
    void aFileThatIsNotADesignChangesNothing();
    void logoPageHeaderOnALandscapeList();

private:
    QStringList bandNames() const {
        QStringList names;
        for (const ReportBand& b : m_report.bands)
            names << b.name;
        return names;
    }
    // QVERIFY2 in a helper records the failure and returns from the helper only; the calling test
    // keeps running.
    void trigger(const QString& action) {
        auto* a = m_designer->findChild<QAction*>(action);
        QVERIFY2(a, qPrintable(action));
        a->trigger();
    }

    // Viewport point for an offset in template units from an object's top left.
    QPoint viewPoint(const QString& object, QPointF offset) const;
    // Dereferences without a check, so the object must exist.
    const ReportObject& object(const QString& name) const { return *m_report.object(name); }

    ReportTemplate m_report;
    ReportDataRegistry m_data;
    std::unique_ptr<ReportDesigner> m_designer;
};

void TestReportDesigner::init() {
    failOnUnexpectedQtWarnings();
    m_report = smallTemplate();
    // The data source has columns but no rows; the designer needs the field names only.
    auto sorgu = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("Ad"), QStringLiteral("Soyad")});
    m_data.add(QStringLiteral("Sorgu"), sorgu);
    m_designer = std::make_unique<ReportDesigner>(&m_report, &m_data);
    m_designer->resize(1200, 800);
    m_designer->show();
    // Waits until the window is on screen, so mouse and key events reach real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
    // Focus on the view, so arrow and Delete keys go to the canvas.
    m_designer->view()->setFocus();
}

void TestReportDesigner::cleanup() {
    m_designer.reset();
}

QPoint TestReportDesigner::viewPoint(const QString& name, QPointF offset) const {
    // Finds the canvas item by object name among all scene items.
    for (QGraphicsItem* item : m_designer->scene()->items()) {
        auto* o = dynamic_cast<DesignObjectItem*>(item);
        if (o && o->object().name == name) {
            // Scrolls the item into view first, so the mapped point is inside the viewport.
            m_designer->view()->ensureVisible(o);
            QCoreApplication::processEvents(); // let the view settle its scroll position
            return m_designer->view()->mapFromScene(o->scenePos() + offset);
        }
    }
    // An unknown name gives the point (0, 0).
    return {};
}

void TestReportDesigner::mouseDragSnapsToTheGridAndUndoes() {
    QWidget* viewport = m_designer->view()->viewport();
    const QPoint start = viewPoint(QStringLiteral("MemoAd"), {100, 25});
    // 10.3 mm to the right at 100 %: the grid of 2.5 mm takes it to 10 mm.
    const double pixelsPerUnit = m_designer->view()->transform().m11();
    // m11() is pixels per template unit at the current zoom; 103 units is 10.3 mm.
    const QPoint end = start + QPoint(int(std::lround(103 * pixelsPerUnit)), 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // A short first move starts the drag before the long one, as a real drag does.
    QTest::mouseMove(viewport, start + QPoint(5, 0));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

    // 103 snaps to the nearest multiple of 25, which is 100.
    QCOMPARE(object("MemoAd").rect, QRectF(100, 0, 400, 50));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    QCOMPARE(m_designer->undoStack()->undoText(), QStringLiteral("Taşı"));
    m_designer->findChild<QAction*>(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(object("MemoAd").rect, QRectF(0, 0, 400, 50));
    // The canvas follows the template.
    auto* item = m_designer->scene()->objectItem(1, 0);
    QCOMPARE(item->rectInBand(), QRectF(0, 0, 400, 50));
    QAction* redo = m_designer->findChild<QAction*>(QStringLiteral("actRedo"));
    // The redo action also answers to the platform's standard redo key.
    QVERIFY(redo->shortcuts().contains(QKeySequence(QKeySequence::Redo)));
    redo->trigger();
    QCOMPARE(object("MemoAd").rect, QRectF(100, 0, 400, 50));
}

void TestReportDesigner::arrowKeysMoveOneStepAndMergeIntoOneUndo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QPointF>("expected");
    // From x = 500: three grid steps right is 575, two left is 450.
    QTest::newRow("right by the grid") << int(Qt::Key_Right) << 0 << 3 << QPointF(575, 0);
    QTest::newRow("left by the grid") << int(Qt::Key_Left) << 0 << 2 << QPointF(450, 0);
    // Four steps of 25 down would reach 100, but the band (60) less the text (50) stops it at 10.
    QTest::newRow("down stops at the band's foot")
        << int(Qt::Key_Down) << 0 << 4 << QPointF(500, 10);
    // With Ctrl a step is one unit, a tenth of a millimetre: 500 + 3 = 503.
    QTest::newRow("ctrl: tenths of a millimetre")
        << int(Qt::Key_Right) << int(Qt::ControlModifier) << 3 << QPointF(503, 0);
}

void TestReportDesigner::arrowKeysMoveOneStepAndMergeIntoOneUndo() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QFETCH(QPointF, expected);
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    // Repeated key presses on the same object merge into a single undo entry.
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
    // Moving above the band's top leaves the title at 0 and adds no undo entry.
    m_designer->moveSelection(0, -100);
    QCOMPARE(object("Title").rect.top(), 0.0);
    QCOMPARE(m_designer->undoStack()->count(), 0); // nothing moved, nothing to undo
    // 500 down is cut to 100 - 80 = 20.
    m_designer->moveSelection(0, 500);
    QCOMPARE(object("Title").rect.top(), 20.0); // band 100 high, text 80
    // Dragging with the mouse far below the band stops at its foot too.
    QWidget* viewport = m_designer->view()->viewport();
    const QPoint start = viewPoint(QStringLiteral("MemoAd"), {100, 25});
    // 300 pixels down is well below the band, whatever the zoom.
    const QPoint end = start + QPoint(0, 300);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(0, 5));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    // The drag stops at 60 - 50 = 10.
    QCOMPARE(object("MemoAd").rect.top(), 10.0);
    // The object stays in its own band rather than passing to another.
    QCOMPARE(m_report.bands[1].objects.size(), 2);
}

void TestReportDesigner::severalSelectedObjectsMoveTogether() {
    QWidget* viewport = m_designer->view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewPoint(QStringLiteral("MemoAd"), {50, 25}));
    // Ctrl-click adds to the selection instead of replacing it.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                      viewPoint(QStringLiteral("MemoNo"), {50, 25}));
    QCOMPARE(m_designer->scene()->selectedObjects().size(), 2);
    // One step right (25) and one step down, cut to 10, for both; the two keys make one undo
    // entry.
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down);
    QCOMPARE(object("MemoAd").rect.topLeft(), QPointF(25, 10));
    QCOMPARE(object("MemoNo").rect.topLeft(), QPointF(525, 10));
    // The title was not selected and does not move.
    QCOMPARE(object("Title").rect.topLeft(), QPointF(0, 0));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoAd").rect.topLeft(), QPointF(0, 0));
    QCOMPARE(object("MemoNo").rect.topLeft(), QPointF(500, 0));
}

void TestReportDesigner::shiftArrowsAndTheCornerHandleResize() {
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    // Shift changes size, not position: 200 + 25 = 225 wide, 50 - 25 = 25 high.
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 225, 25));
    // The corner handle of the selected object: drag it 5 mm further right.
    QWidget* viewport = m_designer->view()->viewport();
    const double pixelsPerUnit = m_designer->view()->transform().m11();
    // One unit inside the bottom-right corner of the 225 x 25 rectangle, where the corner handle
    // is.
    const QPoint corner = viewPoint(QStringLiteral("MemoNo"), {224, 24});
    // 50 units is 5 mm at the current zoom.
    const QPoint end = corner + QPoint(int(std::lround(50 * pixelsPerUnit)), 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
    QTest::mouseMove(viewport, corner + QPoint(3, 0));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    // Resizing keeps the top left: width 225 + 50 = 275.
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 275, 25));
    QCOMPARE(m_designer->undoStack()->undoText(), QStringLiteral("Boyutlandır"));
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoNo").rect, QRectF(500, 0, 225, 25));
}

void TestReportDesigner::textEditWithTheFieldPickerIsOneUndoStep() {
    DesignPropertyPanel* panel = m_designer->propertyPanel();
    QStringList offered;
    // Stands in for the field picker dialog: records each call and returns one field.
    panel->setFieldChooser([&offered](QWidget*) {
        offered << QStringLiteral("asked");
        return QStringLiteral("<Sorgu.\"Soyad\">");
    });
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoAd")));
    // Selecting an object fills the panel's text editor with its text.
    QCOMPARE(panel->textEdit()->toPlainText(), QStringLiteral("[<Sorgu.\"Ad\">]"));
    QPlainTextEdit* text = panel->textEdit();
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    // Typing a space, then inserting a field, gives one undo entry for both.
    QTest::keyClicks(text, " ");
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("btnInsertField")), Qt::LeftButton);
    QCOMPARE(offered.size(), 1);
    // The inserted field comes in square brackets after the typed space.
    QCOMPARE(object("MemoAd").text, QStringLiteral("[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    // Other properties stay as designed, even when the font box shows a stand-in for a font
    // this computer lacks.
    QCOMPARE(object("MemoAd").font.family(), QStringLiteral("Arial"));
    QCOMPARE(object("MemoAd").rect, QRectF(0, 0, 400, 50));
    // Turning on the frame adds a second undo entry and keeps the font family.
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("objectFrame")), Qt::LeftButton);
    QVERIFY(object("MemoAd").frame.any());
    QCOMPARE(object("MemoAd").font.family(), QStringLiteral("Arial"));
    QCOMPARE(m_designer->undoStack()->count(), 2);
    m_designer->undoStack()->undo();
    QVERIFY(!object("MemoAd").frame.any());
    // The second undo removes both the typed space and the field, and the editor follows.
    m_designer->undoStack()->undo();
    QCOMPARE(object("MemoAd").text, QStringLiteral("[<Sorgu.\"Ad\">]"));
    QCOMPARE(panel->textEdit()->toPlainText(), QStringLiteral("[<Sorgu.\"Ad\">]"));
}

void TestReportDesigner::bandHeightFromThePropertyEditor() {
    m_designer->selectBand(QStringLiteral("MasterData1"));
    QDoubleSpinBox* height = m_designer->propertyPanel()->bandHeightBox();
    // The box shows millimetres: 60 units is 6.0.
    QCOMPARE(height->value(), 6.0);
    // 12.5 mm is stored as 125.
    height->setValue(12.5);
    QCOMPARE(m_report.bands[1].height, 125.0);
    QCOMPARE(m_report.bands[1].objects.size(), 2);
    // The canvas band takes the new height.
    QCOMPARE(m_designer->scene()->bandItem(1)->body().height(), 125.0);
    m_designer->undoStack()->undo();
    QCOMPARE(m_report.bands[1].height, 60.0);
}

void TestReportDesigner::addAndDeleteObjectsWithUndo() {
    m_designer->selectBand(QStringLiteral("PageHeader1"));
    m_designer->findChild<QAction*>(QStringLiteral("actAddText"))->trigger();
    m_designer->findChild<QAction*>(QStringLiteral("actAddLine"))->trigger();
    // The text and the line are added to the selected page header, after the title.
    QCOMPARE(m_report.bands[0].objects.size(), 3);
    // New objects are named after their kind and numbered from 1.
    QCOMPARE(m_report.bands[0].objects[1].name, QStringLiteral("Memo1"));
    QCOMPARE(m_report.bands[0].objects[2].name, QStringLiteral("Line1"));
    QCOMPARE(m_report.bands[0].objects[2].kind, ReportObjectKind::Line);
    // The new line is selected: Delete removes it, and only it.
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Delete);
    QCOMPARE(m_report.bands[0].objects.size(), 2);
    QVERIFY(m_report.object(QStringLiteral("Line1")) == nullptr);
    // Two additions and a deletion.
    QCOMPARE(m_designer->undoStack()->count(), 3);
    m_designer->undoStack()->undo();
    QVERIFY(m_report.object(QStringLiteral("Line1")) != nullptr);
    // Undoing everything leaves only the title.
    m_designer->undoStack()->setIndex(0);
    QCOMPARE(m_report.bands[0].objects.size(), 1);
}

void TestReportDesigner::previewGetsTheTemplateAsEdited() {
    QStringList seen;
    // Records MemoNo's left edge in the template the preview gets.
    m_designer->setPreviewHook([&seen](const ReportTemplate& t, QWidget*) {
        seen << QString::number(t.object(QStringLiteral("MemoNo"))->rect.left());
    });
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    m_designer->moveSelection(25, 0);
    m_designer->findChild<QAction*>(QStringLiteral("actPreview"))->trigger();
    // 500 + 25: the preview gets the template with the move.
    QCOMPARE(seen, QStringList{"525"});
    // Zoom changes the canvas scale, not the template.
    const double before = m_designer->view()->transform().m11();
    // 200 % doubles the scale of 100 %.
    m_designer->setZoomPercent(200);
    QVERIFY(std::abs(m_designer->view()->transform().m11() - 2 * before) < 1e-9);
    QCOMPARE(object("MemoNo").rect.left(), 525.0);
}

void TestReportDesigner::bandsGoWhereTheyPrint_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selected");
    // An empty list means the band is refused with one warning.
    QTest::addColumn<QStringList>("expected"); // empty: refused
    // The bands of smallTemplate() before anything is added.
    const QString h = QStringLiteral("PageHeader1"), d = QStringLiteral("MasterData1");
    // Where each kind lands: title first, group header before the data, summary after it, page
    // footer last.
    QTest::newRow("report title first")
        << int(ReportBandKind::ReportTitle) << QString() << QStringList{"ReportTitle1", h, d};
    QTest::newRow("group header before the data")
        << int(ReportBandKind::GroupHeader) << QString() << QStringList{h, "GroupHeader1", d};
    QTest::newRow("summary after the data")
        << int(ReportBandKind::ReportSummary) << QString() << QStringList{h, d, "ReportSummary1"};
    QTest::newRow("page footer last")
        << int(ReportBandKind::PageFooter) << QString() << QStringList{h, d, "PageFooter1"};
    // A child band goes right under the selected band and becomes its child.
    QTest::newRow("child under the selected band")
        << int(ReportBandKind::Child) << h << QStringList{h, "Child1", d};
    // A second page header or data band, a group footer with no group header, and a child with no
    // band selected are refused.
    QTest::newRow("a second page header would never print")
        << int(ReportBandKind::PageHeader) << QString() << QStringList();
    QTest::newRow("a second data band would never print")
        << int(ReportBandKind::MasterData) << QString() << QStringList();
    QTest::newRow("group footer without a group header")
        << int(ReportBandKind::GroupFooter) << QString() << QStringList();
    QTest::newRow("child band with no band selected")
        << int(ReportBandKind::Child) << QString() << QStringList();
}

// With no band named, the page settings are shown so no band is selected.
void TestReportDesigner::bandsGoWhereTheyPrint() {
    QFETCH(int, kind);
    QFETCH(QString, selected);
    QFETCH(QStringList, expected);
    ScriptedDialogService dialogs;
    const QStringList before = bandNames();
    if (!selected.isEmpty())
        m_designer->selectBand(selected);
    else
        m_designer->showPageSettings();
    // Action names end in the name ReportBand::kindName() gives the kind.
    trigger(QStringLiteral("actAddBand_") + ReportBand::kindName(ReportBandKind(kind)));
    // A refused band warns once, changes no band and adds no undo entry.
    if (expected.isEmpty()) {
        QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Warning), 1);
        QCOMPARE(bandNames(), before);
        QCOMPARE(m_designer->undoStack()->count(), 0);
        return;
    }
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Warning), 0);
    QCOMPARE(bandNames(), expected);
    // The new band is selected, on the canvas, and its properties are shown.
    int added = -1;
    // The added band is the one name in expected that was not there before.
    for (int i = 0; i < expected.size(); ++i)
        if (!before.contains(expected[i]))
            added = i;
    QCOMPARE(m_designer->scene()->selectedBand(), added);
    QVERIFY(m_designer->scene()->bandItem(int(expected.size()) - 1) != nullptr);
    QVERIFY(m_designer->propertyPanel()->bandHeightBox()->isVisible());
    // The selected band names the new child.
    if (ReportBandKind(kind) == ReportBandKind::Child)
        QCOMPARE(m_report.band(selected)->child, QStringLiteral("Child1"));
    QCOMPARE(m_designer->undoStack()->count(), 1);
    m_designer->undoStack()->undo();
    QCOMPARE(bandNames(), before);
    // Undo takes the child link away along with the band.
    QVERIFY(m_report.band(QStringLiteral("PageHeader1"))->child.isEmpty());
    m_designer->undoStack()->redo();
    QCOMPARE(bandNames(), expected);
}

void TestReportDesigner::groupFootersCloseTheirHeadersAndLeaveWithThem() {
    // With no band selected, group headers go before the data band, each after the one before it.
    trigger(QStringLiteral("actAddBand_groupHeader"));
    trigger(QStringLiteral("actAddBand_groupHeader"));
    QCOMPARE(bandNames(),
             (QStringList{"PageHeader1", "GroupHeader1", "GroupHeader2", "MasterData1"}));
    // The footer of the selected (outer) group, then the one of the inner group: footers
    // close from the innermost outwards.
    m_designer->selectBand(QStringLiteral("GroupHeader1"));
    // The footer of the selected header goes after the data band.
    trigger(QStringLiteral("actAddBand_groupFooter"));
    QCOMPARE(m_report.band(QStringLiteral("GroupFooter1"))->group, QStringLiteral("GroupHeader1"));
    // The second footer belongs to the other header and goes before the first footer.
    trigger(QStringLiteral("actAddBand_groupFooter"));
    QCOMPARE(m_report.band(QStringLiteral("GroupFooter2"))->group, QStringLiteral("GroupHeader2"));
    const QStringList full{"PageHeader1", "GroupHeader1", "GroupHeader2",
                           "MasterData1", "GroupFooter2", "GroupFooter1"};
    QCOMPARE(bandNames(), full);

    // Removing a group header takes its footer along, in one undo step.
    m_designer->selectBand(QStringLiteral("GroupHeader1"));
    // Deleting GroupHeader1 takes GroupFooter1 with it.
    trigger(QStringLiteral("actDeleteBand"));
    QCOMPARE(bandNames(),
             (QStringList{"PageHeader1", "GroupHeader2", "MasterData1", "GroupFooter2"}));
    // Delete on a selected band (no object selected) removes the band.
    m_designer->selectBand(QStringLiteral("GroupHeader2"));
    // GroupHeader2 and its footer go the same way, leaving two bands.
    QTest::keyClick(m_designer->view()->viewport(), Qt::Key_Delete);
    QCOMPARE(bandNames(), (QStringList{"PageHeader1", "MasterData1"}));
    // The canvas has no third band either.
    QCOMPARE(m_designer->scene()->bandItem(2), nullptr);
    // One undo per deletion brings back all six bands.
    m_designer->undoStack()->undo();
    m_designer->undoStack()->undo();
    QCOMPARE(bandNames(), full);
    // The data band's objects come back intact.
    QCOMPARE(m_report.band(QStringLiteral("MasterData1"))->objects.size(), 2);
}

void TestReportDesigner::paperOrientationAndMarginsFromThePanel() {
    DesignPropertyPanel* panel = m_designer->propertyPanel();
    // A click on the desk beside the page clears the selection: the page settings show.
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoAd")));
    // Scene point (-60, 150) lies left of the page, on the desk.
    QTest::mouseClick(m_designer->view()->viewport(), Qt::LeftButton, {},
                      m_designer->view()->mapFromScene(QPointF(-60, 150)));
    QVERIFY(m_designer->scene()->selectedObjects().isEmpty());
    QVERIFY(panel->orientationBox()->isVisible());
    QCOMPARE(panel->paperBox()->currentIndex(), 0); // A4

    // The key picks the next entry: landscape, 2970 x 2100.
    QTest::keyClick(panel->orientationBox(), Qt::Key_Down);
    QCOMPARE(m_report.orientation, QPageLayout::Landscape);
    QCOMPARE(m_report.pageSize(), QSizeF(2970, 2100));
    QCOMPARE(m_designer->scene()->pageRect().width(), 2970.0);
    // The wider page can be scrolled to its right edge.
    QCoreApplication::processEvents();
    // Events are processed first, so the scroll bar has its new range.
    QVERIFY(m_designer->view()->horizontalScrollBar()->maximum() > 0);
    // The next paper is A3, still landscape: 4200 x 2970.
    QTest::keyClick(panel->paperBox(), Qt::Key_Down); // A3
    QCOMPARE(m_report.pageSize(), QSizeF(4200, 2970));
    QCOMPARE(panel->paperSizeBox(1)->value(), 420.0);
    // Margin boxes 0 and 1 are left and top, in millimetres: 20 and 15 are stored as 200 and 150.
    panel->marginBox(0)->setValue(20);
    panel->marginBox(1)->setValue(15);
    QCOMPARE(m_report.marginLeft, 200.0);
    QCOMPARE(m_report.marginTop, 150.0);
    // The bands start inside the new margin.
    QCOMPARE(m_designer->scene()->bandItem(0)->body().left(), 200.0);
    // Orientation, paper and the two margins are four undo entries.
    QCOMPARE(m_designer->undoStack()->count(), 4);

    // Index 0 undoes all four: portrait A4 with the starting 10 mm margins.
    m_designer->undoStack()->setIndex(0);
    QCOMPARE(m_report.pageSize(), QSizeF(2100, 2970));
    QCOMPARE(m_report.marginLeft, 100.0);
    QCOMPARE(m_report.marginTop, 100.0);
    // The panel follows the undo.
    QCOMPARE(panel->orientationBox()->currentIndex(), 0);
    QCOMPARE(panel->paperBox()->currentIndex(), 0);
    QCOMPARE(panel->marginBox(0)->value(), 10.0);
    // A paper of its own size.
    QTest::keyClick(panel->paperBox(), Qt::Key_End);
    // The last paper entry is a size of one's own, so its size boxes can be edited.
    QVERIFY(panel->paperSizeBox(0)->isEnabled());
    // Only picking that entry adds nothing to undo.
    QCOMPARE(m_designer->undoStack()->index(), 0); // nothing changed yet
    // 240 mm wide is stored as 2400; the height stays 2970.
    panel->paperSizeBox(0)->setValue(240);
    QCOMPARE(m_report.pageSize(), QSizeF(2400, 2970));
    // The paper box stays on the entry for a size of one's own.
    QCOMPARE(panel->paperBox()->currentIndex(), panel->paperBox()->count() - 1);
}

void TestReportDesigner::marginsThatLeaveNoRoomAreRefused() {
    ScriptedDialogService dialogs;
    m_designer->showPageSettings();
    DesignPropertyPanel* panel = m_designer->propertyPanel();
    // A left margin of 100 mm is allowed: 210 - 100 leaves 110 mm.
    panel->marginBox(0)->setValue(100);
    QCOMPARE(m_report.marginLeft, 1000.0);
    // Box 2 is the right margin.
    panel->marginBox(2)->setValue(100); // 210 - 100 - 100 leaves 1 cm
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Warning), 1);
    // The refused right margin stays 10 mm in the template and in its box.
    QCOMPARE(m_report.marginRight, 100.0);
    QCOMPARE(panel->marginBox(2)->value(), 10.0);
    // Only the left margin took an undo entry.
    QCOMPARE(m_designer->undoStack()->count(), 1);
}

void TestReportDesigner::designFileRoundTripAndAnotherSchoolsDesign() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    const QString file = dir.filePath(QStringLiteral("liste.fr3"));
    QVERIFY(m_designer->selectObject(QStringLiteral("MemoNo")));
    // Moved 50 so the saved file differs from smallTemplate().
    m_designer->moveSelection(50, 0);
    // The next file dialog returns this name.
    dialogs.queueFileName(file);
    trigger(QStringLiteral("actSaveDesignFile"));
    QCOMPARE(dialogs.shown().last().kind, ScriptedDialogService::Kind::SaveFile);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is the design as the designs table stores it.
    const QByteArray bytes = saved.readAll();
    // The file holds exactly what ReportTemplateJson::save() gives for the current template.
    QCOMPARE(bytes, ReportTemplateJson::save(m_report));

    // Changed since, then the file opened again: the same design, one undo step away from
    // the change.
    trigger(QStringLiteral("actAddBand_reportSummary"));
    m_designer->showPageSettings();
    QTest::keyClick(m_designer->propertyPanel()->orientationBox(), Qt::Key_Down);
    // The template with a summary band and landscape, before the file is opened again.
    const QByteArray changed = ReportTemplateJson::save(m_report);
    dialogs.queueFileName(file);
    // Opening replaces the whole template with the file's design.
    trigger(QStringLiteral("actOpenDesignFile"));
    QCOMPARE(ReportTemplateJson::save(m_report), bytes);
    // The summary band is gone from the canvas too.
    QCOMPARE(m_designer->scene()->bandItem(2), nullptr);
    m_designer->undoStack()->undo();
    // A single undo brings back the template as it was before opening.
    QCOMPARE(ReportTemplateJson::save(m_report), changed);

    // At another school: a designer on a report of another name asks first.
    ReportTemplate other;
    // A template of another name with no bands.
    other.name = QStringLiteral("RKarne");
    ReportDesigner there(&other, &m_data);
    // Answering no to the question about the other name: nothing is loaded and there is nothing to
    // undo.
    dialogs.queueAnswer(false);
    dialogs.queueFileName(file);
    there.findChild<QAction*>(QStringLiteral("actOpenDesignFile"))->trigger();
    // The question names the design found in the file.
    QVERIFY(dialogs.lastMessage().contains(QStringLiteral("\"Liste\"")));
    QVERIFY(other.bands.isEmpty());
    QCOMPARE(there.undoStack()->count(), 0);
    // Answering yes loads the file.
    dialogs.queueAnswer(true);
    dialogs.queueFileName(file);
    there.findChild<QAction*>(QStringLiteral("actOpenDesignFile"))->trigger();
    // The loaded design keeps the name of the report being designed.
    QCOMPARE(other.name, QStringLiteral("RKarne")); // still the report it designs
    // Once the name is set back, the bytes match the file, so everything else was loaded.
    other.name = QStringLiteral("Liste");
    QCOMPARE(ReportTemplateJson::save(other), bytes);
    // No error dialog in either case.
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
}

void TestReportDesigner::aFileThatIsNotADesignChangesNothing() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    const QString file = dir.filePath(QStringLiteral("eski.fr3"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // An XML document, not a design.
    f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.0\"/>");
    f.close();
    // Snapshot of the template before both failed opens.
    const QByteArray before = ReportTemplateJson::save(m_report);
    dialogs.queueFileName(file);
    trigger(QStringLiteral("actOpenDesignFile"));
    // A file that does not exist.
    dialogs.queueFileName(dir.filePath(QStringLiteral("yok.fr3")));
    trigger(QStringLiteral("actOpenDesignFile"));
    // Each failed open shows an error; the template and the undo stack are untouched.
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 2);
    QCOMPARE(ReportTemplateJson::save(m_report), before);
    QCOMPARE(m_designer->undoStack()->count(), 0);
    // Saving where no file can be made is reported, not taken for done.
    dialogs.queueFileName(dir.filePath(QStringLiteral("yok/liste.fr3")));
    // The folder yok does not exist, so the file cannot be created.
    trigger(QStringLiteral("actSaveDesignFile"));
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 3);
}

void TestReportDesigner::logoPageHeaderOnALandscapeList() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    // A list without a page header, as a school might start from.
    m_designer->selectBand(QStringLiteral("PageHeader1"));
    // Leaves only the data band.
    trigger(QStringLiteral("actDeleteBand"));
    QCOMPARE(bandNames(), QStringList{"MasterData1"});

    // The new page header goes first, and the new picture goes into it.
    trigger(QStringLiteral("actAddBand_pageHeader"));
    trigger(QStringLiteral("actAddPicture"));
    QCOMPARE(m_report.bands[0].kind, ReportBandKind::PageHeader);
    QCOMPARE(m_report.bands[0].objects.size(), 1);
    QCOMPARE(m_report.bands[0].objects[0].name, QStringLiteral("Picture1"));
    // The school logo button sets the picture to take its image from the ayar source's Logo field.
    QTest::mouseClick(
        m_designer->propertyPanel()->findChild<QWidget*>(QStringLiteral("btnSchoolLogo")),
        Qt::LeftButton);
    QCOMPARE(m_report.bands[0].objects[0].blobExpression, QStringLiteral("<ayar.\"Logo\">"));
    auto* expression =
        m_designer->propertyPanel()->findChild<QLineEdit*>(QStringLiteral("objectExpression"));
    QCOMPARE(expression->text(), QStringLiteral("<ayar.\"Logo\">"));
    // A picture of its own, embedded from a file, travels inside the design.
    QImage stamp(40, 20, QImage::Format_RGB32);
    // A 40 x 20 image saved as a PNG file for the picture file button.
    stamp.fill(QColor(0x20, 0x60, 0xa0));
    const QString stampFile = dir.filePath(QStringLiteral("muhur.png"));
    QVERIFY(stamp.save(stampFile));
    // Selecting the band makes the second picture go into the page header.
    m_designer->selectBand(QStringLiteral("PageHeader1"));
    trigger(QStringLiteral("actAddPicture"));
    // The next file dialog returns the PNG.
    dialogs.queueFileName(stampFile);
    QTest::mouseClick(
        m_designer->propertyPanel()->findChild<QWidget*>(QStringLiteral("btnPictureFile")),
        Qt::LeftButton);
    // The image is embedded in the template's object.
    QCOMPARE(m_report.object(QStringLiteral("Picture2"))->image.size(), QSize(40, 20));
    ReportTemplate stored;
    // Saved and loaded again, the embedded image keeps its size; a null error pointer is accepted.
    QVERIFY(ReportTemplateJson::load(ReportTemplateJson::save(m_report), &stored, nullptr));
    QCOMPARE(stored.object(QStringLiteral("Picture2"))->image.size(), QSize(40, 20));

    m_designer->showPageSettings();
    // Landscape, as on the desk.
    QTest::keyClick(m_designer->propertyPanel()->orientationBox(), Qt::Key_Down);

    // Printed: every landscape page carries the logo in its header.
    std::optional<ReportTemplate> shown;
    // Copies the template the preview gets, so it can be prepared below.
    m_designer->setPreviewHook([&shown](const ReportTemplate& t, QWidget*) { shown = t; });
    trigger(QStringLiteral("actPreview"));
    QVERIFY(shown.has_value());
    // A 60 x 30 red logo, stored as PNG bytes in ayar's only row.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray logoBytes;
    QBuffer buffer(&logoBytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    ReportDataRegistry data;
    auto sorgu = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("Ad"), QStringLiteral("Soyad")});
    // 60 students, so the list runs over more than one page.
    for (int i = 1; i <= 60; ++i)
        sorgu->addRow({i, QStringLiteral("Öğrenci %1").arg(i), QStringLiteral("Şahin")});
    data.add(QStringLiteral("Sorgu"), sorgu);
    auto ayar = std::make_shared<MemoryReportSource>(QStringList{QStringLiteral("Logo")});
    ayar->addRow({logoBytes});
    data.add(QStringLiteral("ayar"), ayar);
    // Prepared with the template as the designer would preview it.
    const PreparedReport prepared = ReportEngine::prepare(*shown, data);
    QVERIFY2(prepared.errors.isEmpty(), qPrintable(prepared.errors.join(QLatin1Char('\n'))));
    QVERIFY(prepared.pageCount() >= 2);
    // Every page is landscape A4 and carries Picture1 once in its page header, at the logo's 60 x
    // 30 size; p.band indexes the page's bands.
    for (const PreparedPage& page : prepared.pages) {
        QCOMPARE(page.size, QSizeF(2970, 2100));
        int logos = 0;
        for (const ReportPrimitive& p : page.primitives)
            if (p.kind == ReportPrimitive::Kind::Image &&
                p.objectName == QLatin1String("Picture1") &&
                page.bands[p.band].kind == ReportBandKind::PageHeader &&
                p.image.size() == logo.size())
                ++logos;
        // Exactly one logo on each page, not none and not more.
        QCOMPARE(logos, 1);
    }
}

QTEST_MAIN(TestReportDesigner)
#include "tst_ReportDesigner.moc"
