#pragma once
#include "exchange/ExportWindowCore.h"
#include "exchange/SchoolExport.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <utility>

// The export button of the two school-programme export windows: the unit's
// send to its office (SchoolExport) and the office's send to the national
// level (NationalExport) differ only in their run and its options.
namespace exchange {

// Said by both windows when their pending list is empty.
inline QString nothingToExportMessage()
{
    return QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปและข้อมูลการตรวจฟันที่จะต้องทำการส่งออก     ");
}

// One press: an empty period box is refused; otherwise the run takes the
// window's period, export date and chosen day, shows the warning once it
// may start, and writes its progress there. A run that completed forgets
// the chosen day, says its summary and closes the window; one that did not
// says why and leaves the window as it was.
template <class Export, class Options>
void pressSchoolExport(ExportWindowCore& core, Options options)
{
    if (core.isRunning() || !core.periodGiven())
        return;
    options.period = core.period();
    options.exportDate = core.exportDate();
    options.chosenDate = core.chosenDate();
    options.programmeYear = ProjectYear;
    options.progress = [&core](const QString& text) { core.sayProgress(text); };

    decltype(std::declval<Export&>().run(options)) result;
    const bool done = core.run([&] {
        Export exporter(Db::connection(SystemConfigConnection), SchoolExport::exportFolder(),
                        SchoolExport::historyFolder());
        exporter.checkCanStart();
        core.showWarning();
        result = exporter.run(options);
    });
    if (!done)
        return;
    core.forgetChosenDate();
    Msg::box(result.summary, Msg::OKOnly | Msg::Information, QStringLiteral("ส่งออกข้อมูล"));
    core.close();
}

} // namespace exchange
