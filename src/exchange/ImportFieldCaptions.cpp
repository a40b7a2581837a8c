/*
 * Turns a column name of an import reader's table into the caption a user knows from the matching
 * window. The reader's target and table pick one of five window tables; a tooth column is
 * captioned from its own number instead, and what neither covers falls to a shared table of record
 * marks and then to the bare column name. The order matters, since the same column can carry
 * another caption in another window. The tables are constant maps built on first use and handed
 * out by reference, so the lookups change no state.
 */
#include "exchange/ImportFieldCaptions.h"

#include <QHash>
#include <QRegularExpression>

namespace exchange {
namespace {

using Captions = QHash<QString, QString>;

// The school programme's general history: the sealant window's and the
// office's correction window's captions.
const Captions& schoolHistory()
{
    // Keys are matched exactly, case included, so a column has to be spelled here as the reader
    // spells it: "CUP_ID" and "Cup_Code" are separate entries. A misspelled key causes no error;
    // the column then shows the caption from the record marks or its own name. The tooth columns
    // need no entries, because they are captioned before this table is asked.
    static const Captions c{
        {QStringLiteral("PID"), QStringLiteral("หมายเลขบัตรประชาชน")},
        {QStringLiteral("RecordDate"), QStringLiteral("วันที่บันทึกข้อมูล")},
        {QStringLiteral("PatientName"), QStringLiteral("ชื่อ-สกุลผู้มารับบริการ")},
        {QStringLiteral("PatientAge"), QStringLiteral("อายุ")},
        {QStringLiteral("BirthDate"), QStringLiteral("วันเกิด")},
        {QStringLiteral("PatientGender"), QStringLiteral("เพศ")},
        {QStringLiteral("School"), QStringLiteral("ชื่อโรงเรียน")},
        {QStringLiteral("SchoolCode"), QStringLiteral("รหัสโรงเรียน")},
        {QStringLiteral("SchoolClass"), QStringLiteral("ประถมศึกษาปีที่")},
        {QStringLiteral("S_Tel"), QStringLiteral("โทรศัพท์ (โรงเรียน)")},
        {QStringLiteral("P_Address"), QStringLiteral("บ้านเลขที่")},
        {QStringLiteral("P_Moo"), QStringLiteral("หมู่ที่")},
        {QStringLiteral("P_Soi"), QStringLiteral("ซอย")},
        {QStringLiteral("P_Road"), QStringLiteral("ถนน")},
        {QStringLiteral("P_Tambon"), QStringLiteral("ตำบล")},
        {QStringLiteral("P_Amphur"), QStringLiteral("อำเภอ")},
        {QStringLiteral("P_Province"), QStringLiteral("จังหวัด")},
        {QStringLiteral("P_Zip"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("ExamDate"), QStringLiteral("วันที่มารับบริการ")},
        {QStringLiteral("ParentName"), QStringLiteral("ชื่อผู้ปกครอง")},
        {QStringLiteral("PatientPhone"), QStringLiteral("โทรศัพท์ (ผู้ปกครอง)")},
        {QStringLiteral("Scaling"), QStringLiteral("ต้องขูดหินน้ำลาย")},
        {QStringLiteral("Filling"), QStringLiteral("จำนวนฟันแท้ที่ต้องอุด")},
        {QStringLiteral("Extraction"), QStringLiteral("จำนวนฟันแท้ที่ต้องถอน")},
        {QStringLiteral("Exam_Fname"), QStringLiteral("ชื่อผู้ตรวจ")},
        {QStringLiteral("Exam_Lname"), QStringLiteral("นามสกุลผู้ตรวจ")},
        {QStringLiteral("Dent_ID"), QStringLiteral("เลขใบประกอบโรคศิลปผู้ตรวจ")},
        {QStringLiteral("CUP_ID"), QStringLiteral("รหัสหน่วยบริการ")},
        {QStringLiteral("Cup_Code"), QStringLiteral("รหัส CUP")},
        {QStringLiteral("TopicalFluoride"), QStringLiteral("Topical F. Application")},
        {QStringLiteral("Food"), QStringLiteral("อาหารว่าง")},
        {QStringLiteral("CleanTooth"), QStringLiteral("ฝึกทักษะแปรงฟัน")},
        {QStringLiteral("OHI"), QStringLiteral("Oral Hygine Instruction")},
        {QStringLiteral("Modify_Date"), QStringLiteral("วันที่แก้ไขข้อมูล")},
        {QStringLiteral("Modify_By"), QStringLiteral("ผู้แก้ไขข้อมูล")},
    };
    return c;
}

// The sealant tab.
const Captions& sealing()
{
    // ArtID and PermitNo share one caption, so a caption cannot be turned back into its column.
    // "VivirozHistory" is a column here and also the name of the table that selects this map.
    static const Captions c{
        {QStringLiteral("PatientPID"), QStringLiteral("หมายเลขบัตรประชาชน")},
        {QStringLiteral("ArtID"), QStringLiteral("หมายเลขใบประกอบโรคศิลป ท.")},
        {QStringLiteral("ToothNumber"), QStringLiteral("ซี่ฟันที่ให้บริการ")},
        {QStringLiteral("DentistName"), QStringLiteral("ชื่อทันตแพทย์")},
        {QStringLiteral("PermitNo"), QStringLiteral("หมายเลขใบประกอบโรคศิลป ท.")},
        {QStringLiteral("ClinicName"), QStringLiteral("ชื่อคลินิก/สถานบริการ")},
        {QStringLiteral("ClinicCode"), QStringLiteral("เลขใบอนุญาตเปิดสถานพยาบาล")},
        {QStringLiteral("VivirozDate"), QStringLiteral("วันที่ให้บริการ")},
        {QStringLiteral("VivirozHistory"), QStringLiteral("การเคลือบหลุมร่องฟัน (ครั้งแรก/ซ้ำ/ยกเลิก)")},
        {QStringLiteral("PayFlag"), QStringLiteral("การจ่ายเงินชดเชย")},
    };
    return c;
}

// The treatment plan and services tabs.
const Captions& plan()
{
    // Planned and given services sit side by side in one record, so a pair such as Food and
    // Food_History needs two captions; the suffix on the second keeps them apart in a list. PID
    // and ExamDate are not listed and get their captions from the record marks.
    static const Captions c{
        {QStringLiteral("SchoolClass"), QStringLiteral("ประถมศึกษาปีที่")},
        {QStringLiteral("Operate_Date"), QStringLiteral("วันที่ตรวจ")},
        {QStringLiteral("Operator"), QStringLiteral("ผู้บันทึกแผนการรักษา")},
        {QStringLiteral("ToothNumber_Filling"), QStringLiteral("ฟันที่ควรได้รับการอุดฟัน")},
        {QStringLiteral("ToothNumber_Extraction"), QStringLiteral("ฟันที่ควรได้รับการถอนฟัน")},
        {QStringLiteral("Scaling"), QStringLiteral("ควรให้บริการขูดหินน้ำลาย")},
        {QStringLiteral("CompleteCase"), QStringLiteral("Complete Case")},
        {QStringLiteral("CompleteDate"), QStringLiteral("วันที่ให้บริการครบ (Complete Case)")},
        {QStringLiteral("Filling_History"), QStringLiteral("ฟันที่อุด")},
        {QStringLiteral("Extraction_History"), QStringLiteral("ฟันที่ถอน")},
        {QStringLiteral("Scaling_History"), QStringLiteral("ให้บริการขูดหินน้ำลาย")},
        {QStringLiteral("Pulp_Treatment"), QStringLiteral("Pulpo/Pulpectomy")},
        {QStringLiteral("ToothNumber_PulpTreatment"), QStringLiteral("ซี่ฟันที่จะทำ Pulpotomy หรือ Pulpectomy")},
        {QStringLiteral("Pulp_History"), QStringLiteral("Pulpo/Pulpectomy (ให้บริการ)")},
        {QStringLiteral("TopicalFluoride"), QStringLiteral("Topical F. Application")},
        {QStringLiteral("TopicalFluoride_History"), QStringLiteral("Topical F. Application (ให้บริการ)")},
        {QStringLiteral("Food"), QStringLiteral("อาหารว่าง")},
        {QStringLiteral("Food_History"), QStringLiteral("อาหารว่าง (ให้บริการ)")},
        {QStringLiteral("CleanTooth"), QStringLiteral("ฝึกทักษะแปรงฟัน")},
        {QStringLiteral("CleanTooth_History"), QStringLiteral("ฝึกทักษะแปรงฟัน (ให้บริการ)")},
        {QStringLiteral("OHI"), QStringLiteral("Oral Hygine Instruction")},
        {QStringLiteral("OHI_History"), QStringLiteral("Oral Hygine Instruction (ให้บริการ)")},
    };
    return c;
}

// What every record carries besides its window's fields: who saved it, its
// marks, and what the export adds to its line.
const Captions& recordMarks()
{
    // Asked last, after the window's own table. A column listed in both therefore shows the
    // window's wording: ExamDate in the school history has a caption of its own, while in the
    // treatment plan, which lacks it, the one here is used. ExportDate and ExportDay read the same
    // to the user.
    static const Captions c{
        {QStringLiteral("PID"), QStringLiteral("หมายเลขบัตรประชาชน")},
        {QStringLiteral("ExamDate"), QStringLiteral("วันที่ตรวจ")},
        {QStringLiteral("RecordDate"), QStringLiteral("วันที่บันทึกข้อมูล")},
        {QStringLiteral("UserName"), QStringLiteral("ผู้บันทึกข้อมูล")},
        {QStringLiteral("Cup_Code"), QStringLiteral("รหัส CUP")},
        {QStringLiteral("ExportFlag"), QStringLiteral("จำนวนครั้งที่ส่งออก")},
        {QStringLiteral("ExportDate"), QStringLiteral("วันที่ส่งออกข้อมูล")},
        {QStringLiteral("ExportDay"), QStringLiteral("วันที่ส่งออกข้อมูล")},
        {QStringLiteral("ExportStamp"), QStringLiteral("รหัสการส่งออก")},
        {QStringLiteral("FlagDelete"), QStringLiteral("การยกเลิกข้อมูล")},
        {QStringLiteral("DeletePerson"), QStringLiteral("ผู้ยกเลิกข้อมูล")},
        {QStringLiteral("DeleteDate"), QStringLiteral("วันที่ยกเลิกข้อมูล")},
        {QStringLiteral("FlagEdit"), QStringLiteral("สถานะการแก้ไขข้อมูล")},
        {QStringLiteral("EditPerson"), QStringLiteral("ผู้แก้ไขข้อมูล")},
        {QStringLiteral("EditDate"), QStringLiteral("วันที่แก้ไขข้อมูล")},
    };
    return c;
}

// The elderly examination window.
const Captions& elderlyExam()
{
    // The code's key is "CUP_Code" here but "Cup_Code" in the record marks. They are different
    // keys, so a reader using the second spelling gets the record marks' caption instead of this
    // one. DentureType is also captioned differently from the denture window, where it means the
    // denture to be made and not the one already worn.
    static const Captions c{
        {QStringLiteral("PID"), QStringLiteral("หมายเลขบัตรประชาชน")},
        {QStringLiteral("Name"), QStringLiteral("ชื่อ-นามสกุล")},
        {QStringLiteral("Gender"), QStringLiteral("เพศ")},
        {QStringLiteral("Age"), QStringLiteral("อายุ")},
        {QStringLiteral("UpperAnteriorTotal"), QStringLiteral("จำนวนฟันหน้าบน")},
        {QStringLiteral("UpperAnteriorDecay"), QStringLiteral("จำนวนฟันหน้าบน ผุ")},
        {QStringLiteral("UpperAnteriorMobility"), QStringLiteral("จำนวนฟันหน้าบน โยก")},
        {QStringLiteral("LowerAnteriorTotal"), QStringLiteral("จำนวนฟันหน้าล่าง")},
        {QStringLiteral("LowerAnteriorDecay"), QStringLiteral("จำนวนฟันหน้าล่าง ผุ")},
        {QStringLiteral("LowerAnteriorMobility"), QStringLiteral("จำนวนฟันหน้าล่าง โยก")},
        {QStringLiteral("UpperPosteriorTotal"), QStringLiteral("จำนวนฟันหลังบน")},
        {QStringLiteral("UpperPosteriorDecay"), QStringLiteral("จำนวนฟันหลังบน ผุ")},
        {QStringLiteral("UpperPosteriorMobility"), QStringLiteral("จำนวนฟันหลังบน โยก")},
        {QStringLiteral("LowerPosteriorTotal"), QStringLiteral("จำนวนฟันหลังล่าง")},
        {QStringLiteral("LowerPosteriorDecay"), QStringLiteral("จำนวนฟันหลังล่าง ผุ")},
        {QStringLiteral("LowerPosteriorMobility"), QStringLiteral("จำนวนฟันหลังล่าง โยก")},
        {QStringLiteral("ServiceAccessibility"), QStringLiteral("การเข้ารับบริการที่สถานบริการสาธารณสุข")},
        {QStringLiteral("DentureType"), QStringLiteral("กรณีที่มีฟันเทียมถอดได้ เป็นชนิด")},
        {QStringLiteral("UpperTP"), QStringLiteral("บางส่วน ฟันบน (ซี่)")},
        {QStringLiteral("LowerTP"), QStringLiteral("บางส่วน ฟันล่าง (ซี่)")},
        {QStringLiteral("WorkingDuration"), QStringLiteral("ใช้มาแล้ว (ปี)")},
        {QStringLiteral("Functionality"), QStringLiteral("การเคี้ยวอาหาร")},
        {QStringLiteral("Examiner"), QStringLiteral("ผู้ตรวจ")},
        {QStringLiteral("CUP_Code"), QStringLiteral("PCU/CUP/สสจ.")},
        {QStringLiteral("ArtNo"), QStringLiteral("หมายเลขใบประกอบโรคศิลป์")},
        {QStringLiteral("ExamDate"), QStringLiteral("วันที่ตรวจ")},
        {QStringLiteral("FlagDelete"), QStringLiteral("การยกเลิกข้อมูล")},
    };
    return c;
}

// The denture window.
const Captions& dentureFitting()
{
    // Serves the fittings and, as the fallback for the elderly programme, the tooth chart table
    // too. For the chart, PID, ExamDate and RecordDate are found here, while UserName and Cup_Code
    // come from the record marks. Cup_CodeInsert has the same caption as the record marks'
    // Cup_Code, so a fitting that lists both shows two equal names.
    static const Captions c{
        {QStringLiteral("PID"), QStringLiteral("หมายเลขบัตรประชาชน")},
        {QStringLiteral("Name"), QStringLiteral("ชื่อ-สกุลผู้สูงอายุ")},
        {QStringLiteral("Sex"), QStringLiteral("เพศ")},
        {QStringLiteral("Age"), QStringLiteral("อายุ")},
        {QStringLiteral("ExamDate"), QStringLiteral("วันที่ตรวจ")},
        {QStringLiteral("Insert"), QStringLiteral("ใส่ฟัน(Insert) ให้ผู้ป่วยเรียบร้อยแล้ว")},
        {QStringLiteral("Disease"), QStringLiteral("โรคทางระบบ")},
        {QStringLiteral("AddressNo"), QStringLiteral("บ้านเลขที่")},
        {QStringLiteral("Moo"), QStringLiteral("หมู่ที่")},
        {QStringLiteral("Soi"), QStringLiteral("ซอย")},
        {QStringLiteral("Road"), QStringLiteral("ถนน")},
        {QStringLiteral("Amphur"), QStringLiteral("อำเภอ")},
        {QStringLiteral("Tambon"), QStringLiteral("ตำบล")},
        {QStringLiteral("Province"), QStringLiteral("จังหวัด")},
        {QStringLiteral("PostCode"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("DentistName"), QStringLiteral("ชื่อ-สกุลผู้ตรวจ")},
        {QStringLiteral("DentistCode"), QStringLiteral("เลขใบประกอบโรคศิลปผู้ตรวจ")},
        {QStringLiteral("DentureStatusUpper"), QStringLiteral("สภาวะการมีฟันเทียม บน")},
        {QStringLiteral("DentureStatusLower"), QStringLiteral("สภาวะการมีฟันเทียม ล่าง")},
        {QStringLiteral("DentureDuration"), QStringLiteral("ใช้มาแล้ว (ปี)")},
        {QStringLiteral("DentureNeedUpper"), QStringLiteral("ความจำเป็นในการทำฟันเทียม บน")},
        {QStringLiteral("DentureNeedLower"), QStringLiteral("ความจำเป็นในการทำฟันเทียม ล่าง")},
        {QStringLiteral("Scaling"), QStringLiteral("ต้องขูดหินน้ำลายและ/หรือรักษาโรคปริทันต์")},
        {QStringLiteral("Filling"), QStringLiteral("จำนวนฟันแท้ที่ต้องการอุด")},
        {QStringLiteral("Extraction"), QStringLiteral("จำนวนฟันแท้ที่ต้องการถอน")},
        {QStringLiteral("OralSurgery"), QStringLiteral("ต้องทำการเตรียมช่องปากก่อนใส่ฟัน")},
        {QStringLiteral("DentureType"), QStringLiteral("สรุปชนิดของฟันเทียมที่จะทำ")},
        {QStringLiteral("Advise"), QStringLiteral("ให้คำแนะนำในการดูแลฟันแท้และฟันเทียม")},
        {QStringLiteral("Budget"), QStringLiteral("แหล่งงบประมาณ")},
        {QStringLiteral("ImpressionDate"), QStringLiteral("วันที่เริ่มพิมพ์ปาก")},
        {QStringLiteral("InsertDate"), QStringLiteral("วันที่ใส่ฟัน")},
        {QStringLiteral("DentistInsertCode"), QStringLiteral("หมายเลขใบประกอบโรคศิลป (ผู้ใส่ฟัน)")},
        {QStringLiteral("DentistInsertName"), QStringLiteral("ชื่อทันตแพทย์")},
        {QStringLiteral("Cup_CodeInsert"), QStringLiteral("รหัส CUP")},
        {QStringLiteral("ClinicNameInsert"), QStringLiteral("ชื่อคลินิก/สถานบริการ")},
        {QStringLiteral("RecordDate"), QStringLiteral("วันที่บันทึกข้อมูล")},
        {QStringLiteral("RefundType"), QStringLiteral("ประเภทขอเบิก")},
        {QStringLiteral("FlagDelete"), QStringLiteral("การยกเลิกข้อมูล")},
    };
    return c;
}

// A tooth of a chart: the school chart's "16"; the denture chart's "16C"
// (root), "16R" (crown), "16P" (periodontal).
QString toothCaption(const QString& column, bool elderly)
{
    // The anchors make the whole name match, so a column such as "ToothNumber" or one with more
    // digits is not taken for a tooth. The first digit goes up to 8, which lets in the milk teeth
    // quadrants 5 to 8 of the two-digit notation as well. The pattern is static so that it is
    // compiled once and not for each column.
    static const QRegularExpression tooth(QStringLiteral("^([1-8][1-8])([CRP]?)$"));
    const QRegularExpressionMatch m = tooth.match(column);
    if (!m.hasMatch() || (elderly != !m.captured(2).isEmpty()))
        return {};
    // The letter must be present exactly when the chart is the elderly one. "16C" passes with
    // elderly set and "16" without it; the other two pairings have already returned empty, which
    // tells the caller that the column is not a tooth of this programme.
    const QString code = m.captured(2);
    const QString part = code.isEmpty() ? QStringLiteral("ฟัน")
        : code == u"C"                  ? QStringLiteral("รากฟัน")
        : code == u"R"                  ? QStringLiteral("ตัวฟัน")
                                        : QStringLiteral("ปริทันต์");
    // "16C" becomes the word for root followed by the tooth number 16. The last branch above can
    // stand for "P" without a test, because the pattern admits no other letter.
    return part + QStringLiteral("ซี่ ") + m.captured(1);
}

} // namespace

// The result is empty only for an empty column name, so a caller can show it without a check of
// its own.
QString importFieldCaption(const ImportReaderInfo& info, const QString& column)
{
    // The target has to be settled before the table name, as both programmes have a table called
    // GeneralHistory: the school one takes the school history's captions, the elderly one those of
    // the examination window.
    const bool elderly = info.target == ImportReaderInfo::Target::SystemControl;
    // Teeth come first so that the window tables need not list them; a full denture chart alone
    // has 32 teeth with three codes each, 96 columns. An empty answer means no tooth, and the
    // lookup goes on below.
    if (const QString t = toothCaption(column, elderly); !t.isEmpty()) {
        // The general history's molar columns hold the sealing marks.
        if (!elderly && info.table == u"GeneralHistory")
            return QStringLiteral("ฟันที่ต้องเคลือบหลุมร่องฟัน ซี่ ") + column;
        // Reached for the elderly charts and for school tables other than the general history,
        // where a tooth column is captioned simply as that tooth or its part.
        return t;
    }
    // Table names are compared without regard to case, unlike the column names looked up
    // afterwards.
    const auto table = [&info](QStringView name) { return info.table.compare(name, Qt::CaseInsensitive) == 0; };
    // Each programme ends in a default and not in an error: a school table not named here is read
    // with the school history's captions, an elderly one with the denture window's. A new reader
    // whose table has other columns needs its own branch, or a shared column name may show a
    // caption from the wrong window.
    const Captions& captions = !elderly                   ? (table(u"VivirozHistory")    ? sealing()
                                                             : table(u"Filling_History") ? plan()
                                                                                         : schoolHistory())
        : table(u"GeneralHistoryInsert")                  ? dentureFitting()
        : table(u"GeneralHistory")                        ? elderlyExam()
                                                          : dentureFitting();
    // The maps are static, so the reference and the iterator stay valid through the return.
    if (const auto it = captions.constFind(column); it != captions.constEnd())
        return *it;
    // The second argument is the default, so an unknown column comes back under its own name. A
    // missing caption thus shows up as a raw column name in the list and does not drop the field.
    return recordMarks().value(column, column);
}

QStringList importFieldCaptions(const ImportReaderInfo& info, const QStringList& columns)
{
    // One caption is added for each column, unknown and repeated ones included, so the caption at
    // a position belongs to the column at the same position. Equal captions are not merged, and an
    // empty list gives an empty list.
    QStringList out;
    for (const QString& c : columns)
        out << importFieldCaption(info, c);
    return out;
}

} // namespace exchange
