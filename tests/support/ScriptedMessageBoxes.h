#pragma once
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

// Answers every message box from a queue and records it; with the queue
// empty a box gets the answer of its default button. Installed for the
// lifetime of the object.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();

    void queue(int answer) { m_answers.append(answer); }
    const QList<Msg::Call>& calls() const { return m_calls; }
    QStringList prompts() const;
    // The prompt of the last box, or empty.
    QString last() const { return m_calls.isEmpty() ? QString() : m_calls.last().prompt; }
    void clear() { m_calls.clear(); m_answers.clear(); }

private:
    QList<Msg::Call> m_calls;
    QList<int> m_answers;
};
