/*
 * Carries out a correction or a deletion for the child in hand, reporting each stop through the
 * local show() and handing the window a result to act on. Both commands run their checks before
 * they call the store, and both turn a Db::Error into a message instead of letting it reach the
 * window. A correction lets its helper class judge the entry and then store it. A deletion reads
 * which tables hold the child, asks, and passes that same list on to the deletion and to the
 * closing notices.
 */
#include "viviroz/LoadedChildCommands.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "viviroz/frmVivirozShared.h"

namespace LoadedChildCommands {

namespace {

int show(const QString& prompt, int flags, const QString& title = VivirozShared::warningTitle())
{
    // The answer goes to VivirozShared::remember before it is returned, so messages shown here
    // should go through this function and not straight to Msg::box.
    const int answer = Msg::box(prompt, flags, title);
    VivirozShared::remember(answer);
    return answer;
}

void failed(const QString& what, const Db::Error& error)
{
    show(what + QStringLiteral("\r\n") + error.message(), Msg::OKOnly | Msg::Critical);
}

} // namespace

std::optional<VivirozCorrection::Outcome> correct(const ExaminationEntry& e, const QString& pid,
                                                  const VivirozCorrection::Scope& scope,
                                                  const std::function<void()>& restoreLoadedId)
{
    if (const auto problem = VivirozCorrection::firstProblem(e, pid, scope.birthDateBeforeExam)) {
        show(problem->message.prompt, problem->message.flags, problem->message.title);
        // The loaded ID goes back only after the message has been answered, and only for a problem
        // that concerns the ID; for others the window's fields stay as typed.
        if (problem->idChanged)
            restoreLoadedId();
        return std::nullopt;
    }
    VivirozCorrection::Outcome outcome;
    try {
        outcome = VivirozCorrection().correct(e, pid, VivirozCorrection::Stamp{RecorderName, ProjectYear, Clock::today()},
                                              scope);
    } catch (const Db::Error& error) {
        failed(QStringLiteral("บันทึกการแก้ไขไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังเป็นข้อมูลเดิม กรุณาลองใหม่อีกครั้ง"), error);
        return std::nullopt;
    }
    // The store can end without an exception and still have found no child to correct, so this
    // outcome gets its own message and becomes an empty result like the failures above.
    if (outcome == VivirozCorrection::Outcome::NoGeneralHistory) {
        show(QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน = ") + e.idMaskText
                 + QStringLiteral(" ในฐานข้อมูล ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     "),
             Msg::OKOnly | Msg::Critical);
        return std::nullopt;
    }
    return outcome;
}

Deletion deleteChild(const QString& pid, const QString& idMaskText, const VivirozDeletion& deletion)
{
    if (pid.trimmed().isEmpty()) {
        show(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           "), Msg::OKOnly | Msg::Information);
        return Deletion::NoChild;
    }
    if (pid.trimmed().size() < 13) {
        show(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), Msg::OKOnly | Msg::Critical);
        return Deletion::IdIncomplete;
    }
    // The question names the ID in the box: it must be the child whose rows go.
    if (MaskEdBox::citizenIdDigits(idMaskText) != pid) {
        show(VivirozCorrection::idChangedMessage(), Msg::OKOnly | Msg::Critical);
        return Deletion::IdChanged;
    }

    // Both reads come before the question because its wording depends on passedOn and because an
    // empty list makes asking pointless.
    QList<VivirozDeletion::Table> found;
    bool passedOn = false;
    try {
        found = deletion.tablesFound(pid);
        passedOn = deletion.passedOn(pid);
    } catch (const Db::Error& error) {
        failed(QStringLiteral("ไม่สามารถอ่านข้อมูลของนักเรียนรายนี้ได้ ระบบยังไม่ได้ลบข้อมูล"), error);
        return Deletion::ReadFailed;
    }
    if (found.isEmpty())
        return Deletion::Deleted;
    // No is the default: one Enter deletes nothing.
    if (show(VivirozDeletion::question(idMaskText, passedOn), Msg::YesNo | Msg::Critical | Msg::DefaultButton2) != 6)
        return Deletion::Declined;
    // Reached only with the answer 6, Yes; any other answer has already returned Declined.
    try {
        deletion.deleteChild(pid, found);
    } catch (const Db::Error& error) {
        failed(QStringLiteral("ลบข้อมูลไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังอยู่ครบ กรุณาลองใหม่อีกครั้ง"), error);
        return Deletion::Failed;
    }
    // One notice for each table in the list read before the deletion: a child found in two tables
    // gives two messages.
    for (VivirozDeletion::Table table : found)
        show(VivirozDeletion::label(table) + idMaskText + QStringLiteral(" เรียบร้อยแล้ว "), Msg::OKOnly | Msg::Information);
    return Deletion::Deleted;
}

} // namespace LoadedChildCommands
