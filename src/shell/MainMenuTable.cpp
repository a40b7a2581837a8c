/*
 * Builds the main menu as one flat, ordered list and hands out a single shared copy of it. Three
 * small builders fill in the fields that differ between ordinary items, items flagged as not
 * stored, and separators; build() then puts them in display order. Nothing here links a parent to
 * its children: nesting follows from the order and the level numbers alone. The keys are the
 * strings that MenuCommands::resolve() compares, so a key changed here needs the same change
 * there, letter for letter.
 */
#include "shell/MainMenuTable.h"

namespace {

// Decodes the literals as UTF-8, which the Thai captions need; read as Latin-1 they would be
// garbled. The item starts out as stored.
MainMenuItem item(int level, const char* key, const char* caption, const char* description = "", bool icon = false)
{
    return MainMenuItem{level, QString::fromUtf8(key), QString::fromUtf8(caption), QString::fromUtf8(description),
                        icon, true};
}

MainMenuItem added(int level, const char* key, const char* caption)
{
    MainMenuItem i = item(level, key, caption);
    // Starts from an ordinary item, so the description stays empty and the icon off; this flag is
    // what sets it apart.
    i.stored = false;
    return i;
}

MainMenuItem separator(bool stored = true)
{
    // The level is fixed at 1, so a separator fits between the entries of a drop-down list, not
    // inside a sub-menu. Its empty key resolves to no action.
    MainMenuItem i = item(1, "", "-");
    i.stored = stored;
    return i;
}

QList<MainMenuItem> build()
{
    const bool icon = true;
    // An entry belongs to the nearest item before it with a lower level, so moving a line can
    // change its parent. keyRandom2 (level 3), for example, sits under keyAdhesive (level 2),
    // which sits under the keyless level 1 head; placed just before keyAdhesive it would fall
    // under keyRandomo instead.
    return {
        item(0, "keyAddItem", "บันทึก   "),
        item(1, "keyInput", "ข้อมูลการเคลือบหลุมร่องฟัน", "ข้อมูลนำส่งเพื่อขอรับค่าพาหนะ", icon),
        separator(),
        item(1, "keyNewUser", "ข้อมูลผู้ใช้งาน", "บันทึกผู้มีสิทธิใช้งานระบบ", icon),
        item(0, "keyReport", "ส่งออก   "),
        item(1, "keyExamination", "ข้อมูลการเคลือบหลุมร่องฟัน", "", icon),
        separator(),
        item(1, "keyReExport", "ส่งออกข้อมูลใหม่ทั้งหมด"),
        item(0, "keyChecko", "ตรวจสอบ   "),
        item(1, "keyCheck", "ข้อมูลการเคลือบหลุมร่องฟัน", "", icon),
        separator(),
        item(1, "keyOperate", "ตรวจสอบผลการปฏิบัติงาน", "", icon),
        separator(),
        item(1, "keyCompare", "เปรียบเทียบข้อมูล", "", icon),
        separator(),
        item(1, "keySchool", "ตรวจสอบผลงานรายโรงเรียน"),
        item(0, "", "วิเคราะห์   "),
        item(1, "keyAnalysisCheck", "ผลการตรวจฟัน"),
        item(0, "keyPassword", "รหัสผ่าน     "),
        item(1, "keyChangePassword", "เปลี่ยนรหัสผ่าน", "เปลี่ยนรหัสผ่านผู้ใช้งานระบบ", icon),
        item(0, "keySystem", "จัดการระบบ       "),
        item(1, "keyInitial", "บันทึกการใช้งานเบื้องต้น", "", icon),
        // The repair tools and the citizen-ID encryption have no stored item.
        separator(false),
        added(1, "keyCompact", "บีบอัดและซ่อมแซมฐานข้อมูล"),
        added(1, "keyDateAdjust", "ปรับวันที่การตรวจฟัน"),
        added(1, "keyEncrypt", "เข้ารหัสเลขบัตรประชาชน"),
        separator(),
        item(1, "keyExit", "ปิดโปรแกรม", "เลิกการทำงานและปิดโปรแกรม", icon),
        item(0, "keyMainCup", "สสจ...      "),
        item(1, "keyImport", "นำเข้าข้อมูลจาก CUP", "", icon),
        separator(),
        item(1, "keyEditData", "แก้ไขข้อมูล", "", icon),
        separator(),
        item(1, "keyChecking", "ตรวจสอบผลงาน", "", icon),
        item(1, "keyGoal", "บันทึกเป้าหมายราย CUP", "", icon),
        separator(),
        item(1, "keyTarget", "ผลงานราย CUP", "", icon),
        separator(),
        item(1, "", "สุ่มตรวจสอบข้อมูล"),
        item(2, "keyRandomo", "สุ่มตรวจสอบข้อมูลการ Viviroz", "", icon),
        item(3, "keyRandom", "สุ่มข้อมูล"),
        item(3, "keyAuditRecord", "บันทึกผลการ Audit", "", icon),
        item(3, "keyAuditResult", "ตรวจสอบผลการ Audit", "", icon),
        added(3, "keyRandomQuanliry", "สุ่มตรวจสอบคุณภาพ(ตรวจสอบการยึดแน่น)"),
        added(3, "keyHeadQuaterRandom", "สุ่มข้อมูลระดับจังหวัด"),
        item(2, "keyAdhesive", "สุ่มตรวจสอบการติดแน่น"),
        item(3, "keyRandom2", "สุ่มข้อมูล"),
        item(3, "keyAdH1", "บันทึกผลการติดแน่น"),
        item(3, "keyAdH2", "ตรวจสอบการติดแน่น"),
        item(1, "keyImportHistory", "ประวัติการนำเข้าข้อมูล", "", icon),
        separator(),
        item(1, "keyMainCupExport", "ส่งออกข้อมูลให้Olvane", "", icon),
        // The provincial windows without a stored item, office-only like
        // the items above them.
        added(1, "keyNationalExport", "ส่งออกข้อมูลให้Olvane (สสจ.)"),
        added(1, "keyEditDataUpdate", "แก้ไขข้อมูล (สสจ.)"),
        added(1, "keyCompareData", "โปรแกรมตรวจสอบความถูกต้องของข้อมูล D1 และ D2"),
        // The payment window, reached before only from the About box.
        added(1, "keyProvincePay", "รายงานการจ่ายเงินชดเชย"),
        // The elderly programme's windows, captioned after the windows.
        added(0, "keyElderly", "ผู้สูงอายุ   "),
        added(1, "keyElderyData", "บันทึกสภาพช่องปากผู้สูงอายุ"),
        added(1, "keyDenture", "การให้บริการใส่ฟันเทียม"),
        added(1, "keyInsertEdit", "แก้ไขข้อมูลการใส่ฟัน"),
        added(1, "keyPatientList", "ผู้ป่วยที่ได้รับการใส่ฟันเทียม"),
        added(1, "keyFollowUP", "บันทึกการ Follow Up"),
        added(1, "keyCheckingDenture", "ตรวจสอบข้อมูลVerdanel (สำหรับ สสจ.)"),
        added(1, "keyElderExamExport", "ส่งออกข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุ(ตรวจเชิงรุก)"),
        added(1, "keyDentureExport", "ส่งออกข้อมูลการใส่ฟัน"),
        added(1, "keyMainDentureExport", "ส่งออกข้อมูลการตรวจเชิงรุกให้Olvane"),
    };
}

} // namespace

const QList<MainMenuItem>& mainMenuItems()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and later calls get the same list.
    static const QList<MainMenuItem> items = build();
    return items;
}
