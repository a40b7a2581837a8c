/*
 * Takes a checked claim from the user's confirmation to the stored sealing. The answer No ends it
 * at once; otherwise the ID is read from the box text, tested, and compared with the one the entry
 * was opened for. Only then are the claim's values copied into a service record and saved with the
 * current user, unit and project year.
 */
#include "viviroz/SealantEntrySave.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "viviroz/frmVivirozShared.h"

namespace {

int show(const QString& prompt, int flags, const QString& title = VivirozShared::warningTitle())
{
    const int answer = Msg::box(prompt, flags, title);
    VivirozShared::remember(answer);
    return answer;
}

} // namespace

bool confirmAndSaveSealing(const SealantEntryCheck::Claim& claim, const QString& idMaskText, const QString& openedFor,
                           const SealantRecords::Scope& scope)
{
    // A saved sealing can be neither saved again nor corrected: No is the
    // default, so that one Enter saves nothing unchecked.
    if (show(SealantRecords::confirmation(), Msg::YesNo | Msg::Information | Msg::DefaultButton2) == 7)
        return false;

    // Both ID tests below work on the digits taken from the box text, not on openedFor, so that a
    // change made in the box is noticed.
    const QString id = MaskEdBox::citizenIdDigits(idMaskText);
    if (const auto problem = SealantEntryCheck::idProblem(id, SealantEntryCheck::emptyIdOnSaving())) {
        show(problem->prompt, Msg::OKOnly | problem->icon, problem->title);
        return false;
    }
    // An ID changed since the entry was opened would receive another
    // child's sealings.
    if (id != openedFor) {
        show(SealantRecords::otherChildMessage(), Msg::OKOnly | Msg::Critical);
        return false;
    }

    // From here id equals openedFor. The molars may be in any order, since the save goes through
    // them in its own.
    SealantRecords::Service service;
    service.pid = id;
    service.molars = claim.molars;
    service.permitNo = claim.permitNo;
    service.dentistName = claim.dentistName;
    service.clinicName = claim.clinicText;
    service.clinicCode = claim.clinicCode;
    service.serviceDate = claim.serviceDate;
    // Only Db::Error is turned into a message and false; any other exception goes on to the
    // caller.
    try {
        SealantRecords().save(service, {RecorderName, CupCode, ProjectYear, Clock::today()}, scope);
    } catch (const Db::Error& error) {
        show(QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันไม่สำเร็จ ข้อมูลครั้งนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n")
                 + error.message(),
             Msg::OKOnly | Msg::Critical);
        return false;
    }
    return true;
}
