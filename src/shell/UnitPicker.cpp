/*
 * Fills a combo box with a province's units and keeps their codes in the shared CupCodes, matched
 * by position alone. A window calls fill first, then turns the user's choice into a position with
 * listIndex and that position into a code with codeAt. Sorting the combo or inserting an item
 * afterwards would break the match.
 */
#include "shell/UnitPicker.h"

#include "platform/Database.h"

#include <QComboBox>

namespace UnitPicker {

QString officeEntryName()
{
    return QStringLiteral("สำนักงานสาธารณสุขจังหวัด");
}

QList<Unit> unitsOf(const QString& provinceCode)
{
    QList<Unit> units;
    const auto rows = Db::rows(Db::connection(SystemConfigConnection),
                               QStringLiteral("SELECT Cup_Code, Cup_Name FROM CupDetail WHERE Province_Code = ? "
                                              "ORDER BY rowid"),
                               {provinceCode});
    for (const auto& row : rows)
        units.append(Unit{row.value(0).toString(), row.value(1).toString()});
    units.append(Unit{provinceCode + QLatin1Char('X'), officeEntryName()});
    return units;
}

QVector<ServicePointEntry> fill(QComboBox* combo, const QString& provinceCode)
{
    combo->clear();
    const QList<Unit> units = unitsOf(provinceCode);
    QVector<ServicePointEntry> codes;
    codes.reserve(units.size());
    for (const Unit& unit : units) {
        combo->addItem(unit.name);
        codes.append(ServicePointEntry{unit.code, QString()});
    }
    CupCodes = codes;
    return codes;
}

QString codeAt(int index)
{
    // Takes the -1 of listIndex too, so no choice gives an empty code.
    if (index < 0 || index >= CupCodes.size())
        return QString();
    return CupCodes.at(index).CupCode;
}

int listIndex(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return -1;
    // Typing over item 2 leaves currentIndex() at 2, so only the text shows that the choice is
    // gone.
    if (combo->isEditable() && combo->currentText() != combo->itemText(index))
        return -1;
    return index;
}

} // namespace UnitPicker
