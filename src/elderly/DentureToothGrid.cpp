#include "elderly/DentureToothGrid.h"

#include "elderly/LeaveChecks.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "shell/ProgramState.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DentureToothCodes;

using KeyKinds::isEnter;

namespace {

constexpr int kBoxWidth = 28;
// Grid rows from the top: upper headings, upper root, crown and
// periodontal rows, the line between the jaws, lower periodontal, crown and
// root rows, lower headings.
constexpr int kUpperHeadings = 0;
constexpr int kMiddleLine = 4;
constexpr int kLowerHeadings = 8;
// The column of the vertical line between the left and right halves.
constexpr int kMidlineColumn = 8;

int gridRow(Row row, bool upper)
{
    const int fromEdge = static_cast<int>(row); // root outermost
    return upper ? 1 + fromEdge : 7 - fromEdge;
}

int gridColumn(int tooth)
{
    const QList<int>& columns = tooth < 30 ? upperColumns() : lowerColumns();
    const int at = columns.indexOf(tooth);
    return at < 8 ? at : at + 1;
}

QString background(Row row)
{
    switch (row) {
    case Row::Root:
        return QStringLiteral("background-color: rgb(255, 255, 192);");
    case Row::Crown:
        return QStringLiteral("background-color: rgb(192, 255, 192);");
    case Row::Perio:
        return QStringLiteral("background-color: rgb(255, 224, 192);");
    }
    return {};
}

// A grid box: however the focus comes in (Tab, Enter, the move on), nothing
// is selected and the caret stands after the code, where Backspace deletes
// it. A selected code would be replaced by the next key of a row typed
// straight through.
class CodeBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        end(false);
    }
};

} // namespace

DentureToothGrid::DentureToothGrid(QWidget* parent)
    : QWidget(parent)
    , m_leaving(new LeaveChecks(this))
{
    setObjectName(QStringLiteral("DentureToothGrid"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chart = new QWidget(this);
    chart->setObjectName(QStringLiteral("fraToothGrid"));
    layout->addWidget(chart);
    layout->addWidget(buildLegend());
    layout->addStretch();
    buildBoxes();
}

DentureToothGrid::~DentureToothGrid()
{
    // No check may run on boxes that are being destroyed.
    delete m_leaving;
}

void DentureToothGrid::buildBoxes()
{
    auto* chart = findChild<QWidget*>(QStringLiteral("fraToothGrid"));
    auto* grid = new QGridLayout(chart);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    auto heading = [&](int tooth, int gridRowIndex) {
        auto* label = new QLabel(QString::number(tooth), chart);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, gridRowIndex, gridColumn(tooth));
    };
    for (int tooth : upperColumns())
        heading(tooth, kUpperHeadings);
    for (int tooth : lowerColumns())
        heading(tooth, kLowerHeadings);

    // Lines between the quadrants.
    auto* across = new QFrame(chart);
    across->setFrameShape(QFrame::HLine);
    grid->addWidget(across, kMiddleLine, 0, 1, 17);
    auto* down = new QFrame(chart);
    down->setFrameShape(QFrame::VLine);
    grid->addWidget(down, kUpperHeadings + 1, kMidlineColumn, 7, 1);
    grid->setColumnMinimumWidth(kMidlineColumn, 10);

    for (Row row : allRows) {
        for (int tooth : gridOrder()) {
            auto* box = new CodeBox(chart);
            box->setObjectName(QStringLiteral("%1_%2").arg(arrayName(row)).arg(tooth));
            box->setMaxLength(maxLength(row, tooth));
            box->setAlignment(Qt::AlignCenter);
            box->setFixedWidth(kBoxWidth);
            box->setStyleSheet(background(row));
            grid->addWidget(box, gridRow(row, tooth < 30), gridColumn(tooth));
            m_boxes[static_cast<int>(row)][tooth] = box;
            m_placeOf.insert(box, Place{row, tooth});
            box->installEventFilter(this);
            m_leaving->watch(box, [this, row, tooth] { Box_LostFocus(row, tooth); });
        }
    }

    // Tab follows the grid order, row after row.
    QWidget* previous = nullptr;
    for (QWidget* box : boxesInTabOrder()) {
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
}

QWidget* DentureToothGrid::buildLegend()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("รหัสการตรวจวินิจฉัย:"), side);
    caption->setObjectName(QStringLiteral("lblDescribe"));
    column->addWidget(caption);

    SSTabDescribe = new QTabWidget(side);
    SSTabDescribe->setObjectName(QStringLiteral("SSTabDescribe"));
    // The legend only shows; the keyboard stays in the grid.
    SSTabDescribe->setFocusPolicy(Qt::NoFocus);
    SSTabDescribe->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (Row row : allRows) {
        auto* page = new QWidget(SSTabDescribe);
        auto* lines = new QVBoxLayout(page);
        lines->setSpacing(1);
        const QStringList texts = legendLines(row);
        for (int i = 0; i < texts.size(); ++i) {
            auto* line = new QLabel(texts.at(i), page);
            line->setObjectName(QStringLiteral("lblLegend%1_%2").arg(static_cast<int>(row)).arg(i));
            lines->addWidget(line);
        }
        lines->addStretch();
        SSTabDescribe->addTab(page, legendCaption(row));
    }
    column->addWidget(SSTabDescribe);
    return side;
}

QLineEdit* DentureToothGrid::box(Row row, int tooth) const
{
    const auto& boxes = m_boxes[static_cast<int>(row)];
    const auto it = boxes.find(tooth);
    return it == boxes.end() ? nullptr : it->second;
}

const std::map<int, QLineEdit*>& DentureToothGrid::boxes(Row row) const
{
    return m_boxes[static_cast<int>(row)];
}

QList<QWidget*> DentureToothGrid::boxesInTabOrder() const
{
    QList<QWidget*> order;
    for (Row row : allRows)
        for (int tooth : gridOrder())
            order.append(box(row, tooth));
    return order;
}

void DentureToothGrid::focusBox(Row row, int tooth)
{
    QLineEdit* target = box(row, tooth);
    moveFocusTo(target);
    // A box that had the focus already (a turning tab page gave it) gets no
    // new focus, and may hold a selection of the user's.
    if (target->hasFocus())
        target->end(false);
}

void DentureToothGrid::clear()
{
    for (const auto& row : m_boxes)
        for (const auto& [tooth, box] : row)
            box->clear();
}

void DentureToothGrid::setSingleCharacterBoxes()
{
    for (const auto& row : m_boxes)
        for (const auto& [tooth, box] : row)
            box->setMaxLength(1);
}

bool DentureToothGrid::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = m_placeOf.constFind(watched);
    if (it == m_placeOf.constEnd())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        Box_GotFocus(it->row);
    else if (event->type() == QEvent::KeyPress)
        return Box_KeyPress(it->row, it->tooth, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void DentureToothGrid::Box_GotFocus(Row row)
{
    SSTabDescribe->setCurrentIndex(static_cast<int>(row));
}

bool DentureToothGrid::Box_KeyPress(Row row, int tooth, QKeyEvent* key)
{
    if (isEnter(key)) {
        moveOn(row, tooth, true);
        return true;
    }
    const QString typed = key->text();
    // Caret, selection, deletion and shortcut keys stay with the box.
    if (typed.isEmpty() || !typed.at(0).isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A held key types one code, not one per box.
    if (key->isAutoRepeat())
        return true;

    // A box that holds a code takes no character: the key only moves on,
    // so that the codes of a row typed straight through stay in step with
    // their boxes. Otherwise the box takes the character first and moves on
    // at this press, so that the next key of a fast typist lands in the
    // next box however the presses and releases overlap.
    QLineEdit* current = box(row, tooth);
    if (current->text().isEmpty())
        current->event(key);
    if (!current->text().isEmpty())
        moveOn(row, tooth, false);
    return true;
}

void DentureToothGrid::moveOn(Row row, int tooth, bool byEnter)
{
    const Step step = next(row, tooth, byEnter);
    if (step.kind == Step::Box)
        focusBox(step.row, step.tooth);
    else if (step.kind == Step::AfterGrid && m_afterGrid)
        moveFocusTo(m_afterGrid);
}

void DentureToothGrid::Box_LostFocus(Row row, int tooth)
{
    QLineEdit* left = box(row, tooth);
    if (row == Row::Perio && left->text() == QLatin1String("x"))
        left->setText(QStringLiteral("X"));
    if (left->text().trimmed().isEmpty())
        return;
    if (!accepts(row, left->text())) {
        left->clear();
        left->setFocus(Qt::OtherFocusReason);
        MsgResult = QString::number(Msg::box(refusalMessage(row), Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน")));
        LeaveChecks::keepInView(left);
        return;
    }
    if (row == Row::Root && isExtractedRoot(left->text())) {
        box(Row::Crown, tooth)->setText(extractedCrownCode());
        box(Row::Perio, tooth)->setText(extractedPerioCode());
    }
}
