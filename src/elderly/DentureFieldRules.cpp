/*
 * Answers what a window asks about one typed field at a time: whether a code is acceptable, what
 * number an age text begins with and which field follows on Enter. Everything works on plain texts
 * and one constant table, so no order of calls matters. The age check rests on the number reader;
 * the two messages are the fixed texts for a refused code and a refused age.
 */
#include "elderly/DentureFieldRules.h"

namespace DentureFieldRules {

bool isDentureCodeOrEmpty(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("1") || text == QLatin1String("2")
        || text == QLatin1String("3");
}

QString dentureCodeMessage()
{
    return QStringLiteral("ท่านสามารถกรอกรหัส 0 - 3 ได้เท่านั้น         ");
}

// Measures the sign, digits and one point by hand and converts only that stretch: "  67.5 ปี"
// gives 67.5, "60-65" gives 60, "-" gives 0.
double leadingNumber(const QString& text)
{
    int at = 0;
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    const int start = at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    bool digits = false;
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
        ++at;
        digits = true;
    }
    if (at < text.size() && text.at(at) == u'.') {
        ++at;
        while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
            ++at;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return text.mid(start, at - start).toDouble();
}

bool isProgrammeAge(const QString& ageText)
{
    return leadingNumber(ageText) >= 60;
}

QString underAgeMessage()
{
    return QStringLiteral("ผู้ป่วยอายุไม่ถึง 60 ปี ไม่สามารถเข้าร่วมโครงการได้       ");
}

const QList<EnterMove>& enterTable()
{
    // Built once, at the first call. The chain stops at txtDentureNeed_1, chkOralSurgery and
    // DTPickerTreatmentDate, which lead nowhere from here.
    static const QList<EnterMove> table = {
        {"txtAge", "optGender_0"},
        {"optGender_0", "txtName"},
        {"optGender_1", "txtName"},
        {"txtName", "cmbDisease"},
        {"cmbDisease", "DTPickerExamDate"},
        {"DTPickerExamDate", "txtAddress"},
        {"txtAddress", "txtMoo"},
        {"txtMoo", "txtSoi"},
        {"txtSoi", "txtRoad"},
        {"txtRoad", "txtTambon"},
        {"txtTambon", "txtAmphur"},
        {"txtAmphur", "txtProvince"},
        {"txtProvince", "txtZipCode"},
        {"txtZipCode", "txtArt"},
        {"txtArt", "txtExamName"},
        {"txtExamName", "txtDentureHistory_0"},
        {"txtDentureHistory_0", "txtDentureHistory_1"},
        {"txtDentureHistory_1", "txtDuration"},
        {"txtDuration", "txtDentureNeed_0"},
        {"txtDentureNeed_0", "txtDentureNeed_1"},
        {"chkScaling", "txtPermanentFilling"},
        {"txtPermanentFilling", "txtPermanentExtraction"},
        {"txtPermanentExtraction", "chkOralSurgery"},
        {"chkAdvise", "cmbBudget"},
        {"cmbBudget", "DTPickerImpressionDate"},
        {"DTPickerImpressionDate", "DTPickerInsertDate"},
        {"DTPickerInsertDate", "txtPermitNo"},
        {"txtPermitNo", "txtDentistName"},
        {"txtDentistName", "txtCupCodeInsert"},
        {"txtCupCodeInsert", "cmbClinicName"},
        {"cmbClinicName", "DTPickerTreatmentDate"},
    };
    return table;
}

} // namespace DentureFieldRules
