#pragma once
#include "platform/MessageBox.h"

#include <QList>
#include <QPair>
#include <QString>

// Answers every message box from a queue and records it; with the queue
// empty a box whose prompt begins with a text given to answerAlways() gets
// that answer, any other box the answer of its default button. Installed
// for the lifetime of the object.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();

    void queue(int answer) { m_answers.append(answer); }
    // A standing answer to a question asked again and again (a save's
    // confirmation, say); clear() keeps it.
    void answerAlways(const QString& promptStart, int answer) { m_standing.append({promptStart, answer}); }
    const QList<Msg::Call>& calls() const { return m_calls; }
    QStringList prompts() const;
    // The prompt of the last box, or empty.
    QString last() const { return m_calls.isEmpty() ? QString() : m_calls.last().prompt; }
    void clear() { m_calls.clear(); m_answers.clear(); }

private:
    QList<Msg::Call> m_calls;
    QList<int> m_answers;
    QList<QPair<QString, int>> m_standing;
};
