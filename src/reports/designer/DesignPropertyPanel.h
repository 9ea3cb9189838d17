#pragma once

#include "FieldPickerDialog.h"
#include "ReportTemplate.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

// The property editor of the designer: the properties of the selected object or band.
// Every change goes out at once as an edited copy; the designer turns it into an undoable
// edit of the template. Lengths are shown in millimetres.
class DesignPropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignPropertyPanel(QWidget* parent = nullptr);

    void setDataSets(const FieldPickerDialog::DataSetFields& sets) { m_sets = sets; }
    // Opens the field picker and returns the chosen reference (empty on cancel); tests put a
    // script in its place.
    void setFieldChooser(std::function<QString(QWidget*)> chooser) {
        m_chooser = std::move(chooser);
    }

    void showNothing(const QString& note = {});
    void showObject(const ReportObject& object);
    void showBand(const ReportBand& band, const QStringList& dataSets);
    // The page of the design: paper, orientation and margins.
    void showPage(const ReportTemplate& report);

    QPlainTextEdit* textEdit() const { return m_text; }
    QLineEdit* nameEdit() const { return m_objName; }
    QDoubleSpinBox* geometryBox(int i) const { return m_geometry[i]; }
    QDoubleSpinBox* bandHeightBox() const { return m_bandHeight; }
    QComboBox* paperBox() const { return m_paper; }
    QComboBox* orientationBox() const { return m_orientation; }
    // 0 left, 1 top, 2 right, 3 bottom.
    QDoubleSpinBox* marginBox(int i) const { return m_margins[i]; }
    QDoubleSpinBox* paperSizeBox(int i) const { return m_paperSize[i]; }
    // Puts a field reference into the text at the cursor, as the "Alan" button does.
    void insertField(const QString& reference);

signals:
    void objectEdited(const ReportObject& object, const QString& mergeKey);
    void bandEdited(const ReportBand& band, const QString& mergeKey);
    // The page settings of `page` changed (its bands are left empty).
    void pageEdited(const ReportTemplate& page, const QString& mergeKey);

private:
    QWidget* buildObjectPage();
    QWidget* buildBandPage();
    QWidget* buildPagePage();
    void pageChanged(const QString& what);
    void choosePictureFile();
    void showPaper();
    void objectChanged(const QString& what);
    void bandChanged(const QString& what);
    void chooseField(QLineEdit* target);
    void setRow(QFormLayout* form, QWidget* field, bool visible);

    FieldPickerDialog::DataSetFields m_sets;
    std::function<QString(QWidget*)> m_chooser;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_note = nullptr;
    bool m_loading = false;

    ReportObject m_object;
    QFormLayout* m_objForm = nullptr;
    QLabel* m_objKind = nullptr;
    QLineEdit* m_objName = nullptr;
    QDoubleSpinBox* m_geometry[4] = {};
    QWidget* m_textRow = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_format = nullptr;
    QFontComboBox* m_font = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_wrap = nullptr;
    QCheckBox* m_frame = nullptr;
    QCheckBox* m_stretch = nullptr;
    QCheckBox* m_rotate = nullptr;
    QWidget* m_exprRow = nullptr;
    QLineEdit* m_expr = nullptr;
    QDoubleSpinBox* m_fullValue = nullptr;
    QCheckBox* m_gradient = nullptr;
    QLineEdit* m_category = nullptr;
    QCheckBox* m_legend = nullptr;
    QWidget* m_pictureRow = nullptr;
    QLabel* m_pictureInfo = nullptr;

    ReportBand m_band;
    QFormLayout* m_bandForm = nullptr;
    QLabel* m_bandKind = nullptr;
    QLineEdit* m_bandName = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QComboBox* m_dataSet = nullptr;
    QWidget* m_conditionRow = nullptr;
    QLineEdit* m_condition = nullptr;
    QCheckBox* m_newPage = nullptr;
    QCheckBox* m_reprint = nullptr;
    QCheckBox* m_bandStretch = nullptr;

    ReportTemplate m_page;
    QComboBox* m_paper = nullptr;
    // "Özel" chosen: the size boxes stay open even while they hold a named paper's size.
    bool m_customPaper = false;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_paperSize[2] = {};
    QDoubleSpinBox* m_margins[4] = {};
};
