/*
 * Lays out the examination chart and the molar cells, then reacts to keys typed in the code boxes
 * and to the boxes being left. buildBoxes has to run first: it fills the box map that the other
 * methods read with at(), and the reverse map through which an event's object is traced back to
 * its tooth. A typed code moves the focus on; the code check and the first-molar guard then
 * correct the controls at once and hand their notices to tell. A molar's mark and its sealed state
 * have no variable of their own here: the hidden flags of the pictures hold them.
 */
#include "viviroz/ExaminationChart.h"

#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozPictures.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using VivirozShared::remember;

namespace {

void warn(const QString& prompt)
{
    remember(Msg::box(prompt, Msg::OKOnly | Msg::Critical, VivirozShared::warningTitle()));
}

} // namespace

ExaminationChart::ExaminationChart(ExaminationChartControls& controls)
    : m_c(controls)
{
}

void ExaminationChart::buildBoxes(QWidget* frame, QGridLayout* grid, QObject* filter, QWidget* tabAfter)
{
    grid->setHorizontalSpacing(2);
    const QString tip = QStringLiteral("กรณีพบทั้งฟันแท้และน้ำนม ให้วินิจฉัยโดยยึดฟันแท้เป็นหลัก โดยให้กรอกเพียงรหัสเดียวเท่านั้น");
    auto numberLabel = [&](int tooth, int row) {
        auto* l = new QLabel(QString::number(tooth), frame);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row, VivirozWidgets::chartColumn(tooth));
    };
    // Primary teeth outermost, then the permanent numbers, then the boxes.
    for (int tooth : {55, 54, 53, 52, 51, 61, 62, 63, 64, 65})
        numberLabel(tooth, 0);
    for (int tooth : {85, 84, 83, 82, 81, 71, 72, 73, 74, 75})
        numberLabel(tooth, 5);
    // The grid mirrors a mouth: upper teeth use rows 0 to 2 and lower teeth rows 3 to 5, so the
    // two rows of boxes meet in the middle. Tooth 16 is below 30 and gets its number in row 1 and
    // its box in row 2; tooth 46 gets its box in row 3 and its number in row 4.
    for (int tooth : ToothChart::chartOrder()) {
        const bool upper = tooth < 30;
        numberLabel(tooth, upper ? 1 : 4);
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtToothNumber_%1").arg(tooth));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(32);
        box->setToolTip(tip);
        if (ToothChart::isFirstMolar(tooth))
            VivirozWidgets::setBackground(box, 255, 128, 128);
        else
            VivirozWidgets::setBackground(box, 255, 255, 192);
        grid->addWidget(box, upper ? 2 : 3, VivirozWidgets::chartColumn(tooth));
        m_c.txtToothNumber[tooth] = box;
        // The address serves only as a key here and is not dereferenced, so toothOf can be asked
        // about any object.
        m_toothOf[box] = tooth;
        box->installEventFilter(filter);
    }
    // Runs after the loop because setDefaults walks the map that the loop fills.
    setDefaults();
    QWidget* previous = tabAfter;
    for (int tooth : ToothChart::chartOrder()) {
        QWidget::setTabOrder(previous, m_c.txtToothNumber.at(tooth));
        previous = m_c.txtToothNumber.at(tooth);
    }
}

void ExaminationChart::buildLegend(QGroupBox* frame)
{
    frame->setTitle(QStringLiteral("การลงรหัส"));
    frame->setToolTip(QStringLiteral("ฟันน้ำนมใช้รหัสที่เป็นตัวอักษร  ฟันแท้ใช้รหัสที่เป็นตัวเลข"));
    // Letter and digit of one finding on a line: a primary tooth's code
    // means what the permanent tooth's digit means.
    const QString lines[] = {
        QStringLiteral("A  0      ปกติ (Sound)"),
        QStringLiteral("B  1      ผุ (Decayed)"),
        QStringLiteral("C  2      อุดแล้วผุ (Filled,with Decay)"),
        QStringLiteral("D  3      อุดแล้วไม่ผุ (Filled,no Decay)"),
        QStringLiteral("E  4      ถอน(Missing, เนื่องจากผุ)"),
        QStringLiteral("F   5      เคลือบหลุมร่องฟัน (Viviroz)"),
        QStringLiteral("G  6      ผุเริ่มแรก (White Spot caries)"),
        QStringLiteral(" -   8      ฟันยังไม่ขึ้น (Unerupted)"),
        QStringLiteral(" -  9      อื่นๆไม่นับรวม (Excluded)"),
    };
    int number = 0;
    for (const QString& text : lines) {
        auto* line = new QLabel(text, frame);
        line->setObjectName(QStringLiteral("lblLegend_%1").arg(++number));
        // The caller must have given the frame a layout before this call.
        frame->layout()->addWidget(line);
    }
    // Found by its running number, so the tip belongs to the seventh line; reordering the lines
    // means changing this name too.
    frame->findChild<QLabel*>(QStringLiteral("lblLegend_7"))->setToolTip(QStringLiteral("White Spot Initial Caries"));
}

// The three pictures share grid cell (0, 0) and lie on top of each other in the order they are
// created, so the plain molar must come first. Tooth is keyed by pictureIndex, the other maps by
// the molar's tooth number.
QFrame* ExaminationChart::buildMolarCell(int molar, int pictureIndex, QWidget* frame)
{
    auto* cell = new QFrame(frame);
    cell->setObjectName(QStringLiteral("fraMolar_%1").arg(molar));
    cell->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(cell);
    grid->setContentsMargins(2, 2, 2, 2);
    auto picture = [&](const QString& name, int index, const QPixmap& pixmap, Qt::Alignment align) {
        auto* l = new QLabel(cell);
        l->setObjectName(name + QStringLiteral("_%1").arg(index));
        l->setPixmap(pixmap);
        grid->addWidget(l, 0, 0, align);
        return l;
    };
    m_c.Tooth[pictureIndex] = picture(QStringLiteral("Tooth"), pictureIndex, VivirozPictures::molar(), Qt::AlignCenter);
    m_c.toothViviroz[molar]
        = picture(QStringLiteral("toothViviroz"), molar, VivirozPictures::markedMolar(), Qt::AlignCenter);
    m_c.toothCheck[molar]
        = picture(QStringLiteral("toothCheck"), molar, VivirozPictures::tick(), Qt::AlignRight | Qt::AlignTop);
    m_c.toothViviroz[molar]->hide();
    m_c.toothCheck[molar]->hide();
    auto* box = new QCheckBox(QString::number(molar), cell);
    box->setObjectName(QStringLiteral("chkTooth_%1").arg(molar));
    grid->addWidget(box, 1, 0, Qt::AlignCenter);
    m_c.chkTooth[molar] = box;
    return cell;
}

// Continues the chain where buildBoxes ended it. Every molar in the list needs its cell built
// before, as at() throws for a missing one; with an empty list the last chart box leads straight
// to next.
void ExaminationChart::chainMolarBoxes(const QList<int>& molars, QWidget* next)
{
    QWidget* previous = m_c.txtToothNumber.at(ToothChart::chartOrder().last());
    for (int molar : molars) {
        QWidget::setTabOrder(previous, m_c.chkTooth.at(molar));
        previous = m_c.chkTooth.at(molar);
    }
    QWidget::setTabOrder(previous, next);
}

int ExaminationChart::toothOf(const QObject* box) const
{
    const auto it = m_toothOf.find(box);
    return it == m_toothOf.end() ? 0 : it->second;
}

void ExaminationChart::focusNext(int tooth)
{
    // The next box's code is selected, so that the code typed replaces it.
    if (const int next = ToothChart::nextTooth(tooth))
        moveFocusTo(m_c.txtToothNumber.at(next));
}

void ExaminationChart::focusFirst()
{
    moveFocusTo(m_c.txtToothNumber.at(ToothChart::chartOrder().first()));
}

bool ExaminationChart::keyPress(int tooth, QKeyEvent* key)
{
    if (KeyKinds::isEnter(key)) {
        focusNext(tooth);
        // Enter is not consumed, so the box still receives it after the focus has moved.
        return false;
    }
    // Keys that type nothing (arrows, Home, End, Shift, Ctrl+A, Backspace)
    // leave the focus where it is, so that a correction stays in its box.
    if (!KeyKinds::typesCharacter(key))
        return false;
    QLineEdit* box = m_c.txtToothNumber.at(tooth);
    // The character goes in before the focus moves, so whatever runs when the box is left reads
    // the new code. Returning true afterwards keeps the box from inserting the same character
    // again.
    KeyKinds::typeOver(box, key);
    if (!box->text().isEmpty())
        focusNext(tooth);
    return true;
}

void ExaminationChart::checkCode(int tooth)
{
    QLineEdit* box = m_c.txtToothNumber.at(tooth);
    box->setText(box->text().toUpper());
    // An empty box passes here, which lets the user leave a box that was just cleared without a
    // second message; codes still missing are caught by firstProblem at the save.
    const QString code = box->text().trimmed();
    if (!code.isEmpty() && !ToothChart::accepts(tooth, code)) {
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
        tell(ToothChart::wrongCodeMessage(tooth), box);
    }
}

void ExaminationChart::tell(const QString& prompt, QWidget* context)
{
    // The prompt is captured by value because the notice may run after the caller's string is
    // gone.
    VivirozWidgets::afterPress(m_pressed, context, [prompt] { warn(prompt); });
}

void ExaminationChart::guardFirstMolar(int tooth, bool sealed, const QString& loaded, ToothChart::MarkGuard rule)
{
    QLineEdit* box = m_c.txtToothNumber.at(tooth);
    // A sealed molar returns before the mark is looked at, so its mark is left alone whatever code
    // was typed. The comparison ignores outer blanks: loaded "5 " against a typed "5" counts as
    // unchanged.
    if (sealed) {
        // A code left as loaded is no change: nothing to put back or tell.
        if (box->text().trimmed() != loaded.trimmed()) {
            box->setText(loaded);
            tell(ToothChart::sealedMolarMessage(tooth, offersReexam), box);
        }
        return;
    }
    QLabel* mark = m_c.toothViviroz.at(tooth);
    // isHidden tells whether the mark was withdrawn, while isVisible would also be false for a
    // mark on a tab that is not in front. Hiding the picture is what takes the mark out of the
    // entry, since gather reads this same flag; the check box is not changed here.
    if (ToothChart::guardWithdrawsMark(rule, loaded, box->text(), !mark->isHidden())) {
        mark->hide();
        tell(ToothChart::withdrawnMarkMessage(), box);
    }
}

void ExaminationChart::clearCodes()
{
    for (int tooth : {17, 27, 37, 47})
        m_c.txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    for (int quadrant : {1, 2, 3, 4})
        for (int p = 6; p >= 1; --p)
            m_c.txtToothNumber.at(quadrant * 10 + p)->clear();
}

void ExaminationChart::setDefaults()
{
    for (const auto& [tooth, box] : m_c.txtToothNumber)
        box->setText(tooth % 10 >= 7 ? QStringLiteral("8") : QString());
}

// Only enables, never disables. The sealed ticks must already be shown or hidden for the current
// child, because a hidden tick is read as not yet sealed.
void ExaminationChart::enableUnsealedMarks(const QList<int>& molars)
{
    for (int molar : molars)
        if (m_c.toothCheck.at(molar)->isHidden())
            m_c.chkTooth.at(molar)->setEnabled(true);
}
