#pragma once
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <QString>

// What the sealant window's source files share.
namespace VivirozShared {

inline const QString& warningTitle()
{
    static const QString title = QStringLiteral("คำเตือน");
    return title;
}

// Keeps a message box's answer as the program keeps every answer.
inline void remember(int answer)
{
    MsgResult = QString::number(answer);
}

} // namespace VivirozShared
